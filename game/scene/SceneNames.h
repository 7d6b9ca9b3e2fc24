// The names and numbers the scene build and the screens share: the screen the game is designed
// for, the fonts the scene registers, the display layers the screens draw on, the text items more than one screen shows, the game's
// lights and the name-entry drum keys.
#pragma once

#include "core/FrameTables.h"

namespace wyndale {

// The screen the game is designed for, in pixels; the window opens at this size.
constexpr int kDesignWidth = 800;
constexpr int kDesignHeight = 600;

// Fonts, registered under these names as the scene is built.
constexpr const char* kGameFont = "Game Font";
constexpr const char* kEdmundsFont = "Edmunds Font";
constexpr const char* kCardScoreFont = "CardScore Font";
constexpr const char* kHighScoreFont = "HighScore Font";
constexpr const char* kOverlayFont = "Large overlay font";
constexpr const char* kOptionsFont = "Options Font";

// Display layers.
constexpr int kGameLayer = 0;
constexpr int kMenuLayer = 2;
constexpr int kOverlayLayer = tavn::FrameTables::kFirstOverlayLayer;  // drawn on every screen

// Text items more than one screen shows.
constexpr const char* kOverlayMessage = "Large overlay message";       // the game's big messages
constexpr const char* kTouchScreenMessage = "Touch screen message";   // the front-end's exit prompt

// The lights of the game's scene: one group, each light switched off as the scene is built.
constexpr const char* kGameLights = "Game";
constexpr const char* kOptionsLight = "Options";
constexpr const char* kCardsLight = "Cards";
constexpr const char* kGeneralLight = "General";
constexpr const char* kEntryLight = "Enter Highscore";

// The name-entry keyboard: the drum models and their labels, one copy of each a key.
constexpr const char* kDrumKeyItem = "Drum keys";
constexpr const char* kDrumKeyLabelItem = "Drum keys letter";
constexpr int kDrumKeys = 28;
constexpr int kLetterKeys = 26;  // keys 0 to 25: "A" to "Z"
constexpr int kDeleteKey = 26;
constexpr int kEnterKey = 27;

}  // namespace wyndale
