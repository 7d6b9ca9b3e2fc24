// The full-screen pictures: the loading picture shown while the game's media load
// ("loading.jpg") and the rules of the game with the disclaimer ("rules.tga", with transparent
// corners, shown over the tilted camp view).
#pragma once

#include "art/Picture.h"

#include <memory>
#include <string>
#include <vector>

namespace wyndale::mediakit {

class ScreenPainter {
public:
    static constexpr int kRulesWidth = 780;   // shown centred at (400, 315) on the 800 by 600 screen
    static constexpr int kRulesHeight = 570;

    static std::unique_ptr<Picture> Loading();
    static std::unique_ptr<Picture> Rules();
    // The rules as the picture lists them, one paragraph each.
    static const std::vector<std::string>& RuleTexts();
    static const char* Disclaimer();
};

}  // namespace wyndale::mediakit
