// Named scene lights: added once in groups, switched on and off, moved, read, and faded from one
// colour to another by the light animator, one step per drawn frame. Every operation acts only
// while a 3D device is open; otherwise it changes nothing and answers false, zero or black.
//
// Switching, moving and reading match lights case-blind by prefix: a light matches when the given
// group (and name) begins with the light's own; none given matches every light. Fades match the
// group, and the name when given, exactly. Main thread only.
#pragma once

#include "core/Environment.h"
#include "scene/LightAnimator.h"

namespace tavn {

class Lights {
public:
    static constexpr int kLightTypes = 3;  // 0 point, 1 spot, 2 directional

    Lights(LightAnimator& animator, Environment& environment);

    // Adds a shown, shadow-casting light of the type (0 to 2) with the colour as its diffuse
    // colour; false when a light of the group and name exists, or group or name is none.
    bool AddLight(const char* group, const char* name, const irr::core::vector3df& position,
                  const irr::video::SColorf& colour, float radius, int type);
    bool LightOn(const char* group, const char* name) { return ShowLights(group, name, true); }    // some light matched
    bool LightOff(const char* group, const char* name) { return ShowLights(group, name, false); }  // some light matched
    bool SetLightPosition(const char* group, const char* name, const irr::core::vector3df& position);
    // The diffuse colour of the first matching light; (0, 0, 0, 0) when none matches.
    irr::video::SColorf GetLightColour(const char* group, const char* name);
    // Shows `from` at once and fades every light of the group (and name, when given) to `to` over
    // `duration` seconds, stopping a fade already running; the number of lights faded.
    int FadeLight(const char* group, const char* name, const irr::video::SColorf& from,
                  const irr::video::SColorf& to, float duration);

private:
    bool Has3D() const { return environment_.Device().Has3D(); }
    bool ShowLights(const char* group, const char* name, bool shown);
    // Calls `change` with every record that matches by prefix and has a light; the count.
    template <typename Change>
    int ForEachMatching(const char* group, const char* name, Change&& change);
    void StartFade(LightRecord& record, const irr::video::SColorf& from, const irr::video::SColorf& to, float duration);

    LightAnimator& animator_;    // owns the records and plays the fades
    Environment& environment_;   // the device and the frame-rate cap
};

}  // namespace tavn
