/*
 * Keeps named groups as a vector of names with item-pointer lists, searched linearly by name.
 */
#include "text/ItemGroups.h"

#include "text/TextUtilities.h"

#include <algorithm>

namespace tavn {

bool ItemGroups::AddGroup(std::string_view name, std::span<MediaItem* const> items) {
    // Names are compared ignoring case only here; the lookups below match them exactly.
    if (std::ranges::any_of(groups_, [&](const Group& group) { return EqualsIgnoringCase(group.name, name); })) {
        return false;
    }
    groups_.push_back({std::string(name), {items.begin(), items.end()}});
    return true;
}

bool ItemGroups::AddToGroup(std::string_view name, MediaItem* item) {
    const auto group = std::ranges::find_if(groups_, [&](const Group& g) { return g.name == name; });
    if (group == groups_.end()) return false;
    // Erasing first leaves the item in this group exactly once, at its end, even if it was already
    // there.
    std::erase(group->items, item);
    group->items.push_back(item);
    return true;
}

void ItemGroups::RemoveItem(const MediaItem* item) {
    // Every copy of the pointer is removed from every group.
    for (Group& group : groups_) std::erase(group.items, item);
}

void ItemGroups::ForEachInGroup(std::string_view name, const std::function<void(MediaItem*)>& action) const {
    for (const Group& group : groups_) {
        if (group.name != name) continue;
        for (MediaItem* item : group.items) action(item);
    }
}

}  // namespace tavn
