/*
 * Keeps each scene light as a record in the light animator's track list, and does every lookup and
 * change while that list's lock is held. The worker's fade steps therefore never see a record half
 * made or half changed. Fades are set up here; the worker steps them and ApplyToScene shows them.
 */
#include "scene/Lights.h"

#include "scene/LightFadeTrack.h"
#include "text/TextUtilities.h"

#include <utility>

namespace tavn {
namespace {

constexpr int kMillisecondsPerSecond = 1000;

// A record's text matches the given text when that begins with it; none given matches all.
bool PrefixMatches(const std::string& own, const char* given) { return given == nullptr || StartsWithIgnoringCase(given, own); }

}  // namespace

Lights::Lights(LightAnimator& animator, Environment& environment) : animator_(animator), environment_(environment) {}

template <typename Change>
int Lights::ForEachMatching(const char* group, const char* name, Change&& change) {
    if (!Has3D()) return 0;
    return animator_.Tracks().WithRecords([&](LightTrackList::Records& records) {
        int matched = 0;
        for (const auto& record : records) {
            // A record without a light node is skipped and not counted.
            if (!record->light || !PrefixMatches(record->group, group) || !PrefixMatches(record->name, name)) continue;
            change(*record);
            ++matched;
        }
        return matched;
    });
}

bool Lights::AddLight(const char* group, const char* name, const irr::core::vector3df& position,
                      const irr::video::SColorf& colour, float radius, int type) {
    if (!Has3D() || group == nullptr || name == nullptr || type < 0 || type >= kLightTypes) return false;
    // Any existing light that matches by prefix blocks the add: with group "A" and name "L"
    // present, group "AB" with name "L" is refused too.
    if (ForEachMatching(group, name, [](LightRecord&) {}) > 0) return false;
    irr::scene::ILightSceneNode* light = environment_.Device().SceneManager()->addLightSceneNode(nullptr, position, colour, radius, -1);
    if (light == nullptr) return false;
    light->setLightType(static_cast<irr::video::E_LIGHT_TYPE>(type));
    light->enableCastShadow(true);
    light->setVisible(true);
    auto record = std::make_unique<LightRecord>();
    record->group = group;
    record->name = name;
    record->light = IrrlichtRef<irr::scene::ILightSceneNode>(light);
    record->colour = colour;
    // The record is filled in before it enters the list under the lock, so the worker only ever
    // sees it whole.
    animator_.Tracks().WithRecords([&](LightTrackList::Records& records) { records.push_back(std::move(record)); });
    return true;
}

bool Lights::ShowLights(const char* group, const char* name, bool shown) {
    return ForEachMatching(group, name, [shown](LightRecord& record) { record.light->setVisible(shown); }) > 0;
}

bool Lights::SetLightPosition(const char* group, const char* name, const irr::core::vector3df& position) {
    return ForEachMatching(group, name, [&position](LightRecord& record) { record.light->setPosition(position); }) > 0;
}

irr::video::SColorf Lights::GetLightColour(const char* group, const char* name) {
    irr::video::SColorf colour(0, 0, 0, 0);
    bool found = false;
    ForEachMatching(group, name, [&](LightRecord& record) {
        // std::exchange yields the old flag, so only the first match's colour is kept. It is read
        // from the node, so a worked colour not yet applied is not seen.
        if (!std::exchange(found, true)) colour = record.light->getLightData().DiffuseColor;
    });
    return colour;
}

int Lights::FadeLight(const char* group, const char* name, const irr::video::SColorf& from,
                      const irr::video::SColorf& to, float duration) {
    if (!Has3D() || group == nullptr) return 0;
    return animator_.Tracks().WithRecords([&](LightTrackList::Records& records) {
        int faded = 0;
        for (const auto& record : records) {
            // Unlike ForEachMatching, the group and name compare exactly and case-sensitively; a
            // null name takes every light of the group.
            if (!record->light || record->group != group || (name != nullptr && record->name != name)) continue;
            StartFade(*record, from, to, duration);
            ++faded;
        }
        return faded;
    });
}

void Lights::StartFade(LightRecord& record, const irr::video::SColorf& from, const irr::video::SColorf& to, float duration) {
    int32_t cap = environment_.Pacer().Cap();
    // A cap of 0 or less falls back to FramePacer::kDefaultCap, which also keeps the interval's
    // division off zero.
    if (cap <= 0) cap = FramePacer::kDefaultCap;
    // The fade's length in frames at the cap: at 60 and 2 seconds, 120.
    record.colourTrack = FadeTrack(from, to, static_cast<float>(cap) * duration);
    record.colourDueTime = animator_.Clock().TickCount();
    // One step per frame at the cap, with the fraction dropped: 1000 / 60 gives 16 ms.
    record.colourInterval = kMillisecondsPerSecond / cap;
    record.colour = from;
    record.colourPending = false;
    // Shows the start colour at once, on the main thread, and drops any colour still pending from
    // an earlier fade.
    record.light->getLightData().DiffuseColor = from;
    // Recording the current frame makes the first step wait for the next drawn frame.
    record.lastFrame = animator_.FrameCounter();
    record.colourStep = 0;
    record.colourActive = true;
}

}  // namespace tavn
