// The game's small models: the card (a thin rounded card with its face material textured
// "Card-1.png", a back and an edge), the three menu drums standing on their rims with labelled
// heads, the keyboard drum lying with its head up, and the tomahawk that spins under the timer.
// Each is built around its own centre, sized for the places and scales the screens give it.
#pragma once

#include "models/Mesh.h"

#include <string>

namespace wyndale::mediakit {

class PropModels {
public:
    static constexpr float kCardWidth = 3.1f;    // at the table's scale 0.775 a card covers its touch rectangle
    static constexpr float kCardHeight = 4.35f;
    static constexpr float kKeyDrumRadius = 2.9f;  // keys stand 0.75 apart at scale 0.125

    static Mesh Card();
    // A menu drum of the radius (its centre's height above the ground) with the head picture.
    static Mesh MenuDrum(float radius, const std::string& headPicture);
    static Mesh KeyDrum();
    static Mesh Tomahawk();
};

}  // namespace wyndale::mediakit
