/*
 * Sends a message to each item of a named group. SendGroupMessage walks the group through the
 * services' group registry and hands each non-null item to HandleGroupMessage. That function
 * switches the item's image visibility, its node visibility or its node scale. An item that lacks
 * the part a message is for is left untouched.
 */
#include "game/scene/SceneGroups.h"

#include "base/SystemServices.h"
#include "media/MediaItem.h"
#include "render/CImage2D.h"
#include "scene/CNode3D.h"

namespace wyndale {

namespace {

void HandleGroupMessage(tavn::MediaItem& item, GroupMessage message, float value) {
    tavn::CImage2D* image = item.Image();
    tavn::CNode3D* node = item.Node();
    switch (message) {
        case GroupMessage::HideImage:
        case GroupMessage::ShowImage:
            if (image != nullptr) image->visible = message == GroupMessage::ShowImage;
            break;
        case GroupMessage::HideNode:
        case GroupMessage::ShowNode:
            if (node != nullptr) node->SetVisible(message == GroupMessage::ShowNode);
            break;
        case GroupMessage::ScaleNode:
            // Only ScaleNode reads the value; every other message ignores it.
            if (node != nullptr) node->SetUniformScale(value);
            break;
    }
}

}  // namespace

void SendGroupMessage(tavn::SystemServices& services, const char* group, GroupMessage message, float value) {
    services.Groups().ForEachInGroup(group, [&](tavn::MediaItem* item) {
        if (item != nullptr) HandleGroupMessage(*item, message, value);
    });
}

}  // namespace wyndale
