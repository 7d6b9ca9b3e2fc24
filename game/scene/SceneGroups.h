// Messages to the item groups of the game's scene: every member of the group is shown, hidden or
// scaled by what it is (a 2D image or a scene node); members of another kind ignore the message.
#pragma once

#include <cstdint>

namespace tavn { class SystemServices; }

namespace wyndale {

enum class GroupMessage : uint32_t {
    HideImage = 0,
    ShowImage = 1,
    HideNode = 0x1000000,
    ShowNode = 0x1000001,
    ScaleNode = 0x1000002,  // uniform scale of the value sent with it
};

// Delivers the message to every member of the group, in order.
void SendGroupMessage(tavn::SystemServices& services, const char* group, GroupMessage message, float value = 0);

}  // namespace wyndale
