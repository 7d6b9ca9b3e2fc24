// Named groups of media items. The items are owned by the media library; a group only refers to
// them, and the group names are the callers' texts.
#pragma once

#include <functional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace tavn {

class MediaItem;

class ItemGroups {
public:
    // Creates the group with the items; false when a group of that name (any letter case) exists.
    bool AddGroup(std::string_view name, std::span<MediaItem* const> items);

    // Moves the item to the end of the group of exactly that name; false when there is none.
    bool AddToGroup(std::string_view name, MediaItem* item);

    // Takes the item out of every group, as it is freed.
    void RemoveItem(const MediaItem* item);

    // Calls the action for every item, in order, of every group of exactly that name.
    void ForEachInGroup(std::string_view name, const std::function<void(MediaItem*)>& action) const;

private:
    struct Group {
        std::string name;               // the group's name
        std::vector<MediaItem*> items;  // the members, in order
    };
    std::vector<Group> groups_;  // in creation order
};

}  // namespace tavn
