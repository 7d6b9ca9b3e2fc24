// The backdrop of every screen: a night camp in the hills. Ground, two ringed camp fires where
// the fire effects burn, tents and totem poles behind the menu drums, four hill ranges
// ("Mount-1.png" to "Mount-4.png") and the starry sky ("Sky-Back.jpg") behind them.
#pragma once

#include "models/Mesh.h"

namespace wyndale::mediakit {

class BackdropModel {
public:
    static Mesh Build();
};

}  // namespace wyndale::mediakit
