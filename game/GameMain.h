// The game main routine: creates the environment for Wyndale, chooses the media archive, applies
// the price-of-play rule, opens the high-score table with its weekly reset, reads the golden
// ticket switch from the platform, and runs the session between counting the launch and the exit.
#pragma once

#include "core/EngineCreationParameters.h"

#include <string>

namespace tavn {
struct ProcessObjects;
class EngineDevices;
}  // namespace tavn

namespace wyndale {

class GameScreens;

constexpr const char* kFirstArchive = "data.fsp";
constexpr const char* kSecondArchive = "data.2.fsp";
constexpr uint32_t kHighScoreResetPeriodMs = 604'800'000;  // seven days
constexpr int kHighScoreTableSize = 10;
constexpr int kHighScoresKeptAtReset = 3;

// The environment Wyndale asks for: automatic 3D driver, 800 by 600, 32 bits, 20 frames per second.
tavn::EngineCreationParameters WyndaleCreationParameters();

// True when the extended handshake's reply switches the golden ticket game on.
bool GoldenTicketSwitchedOn(const std::string& extendedReply);

void RunGameMain(tavn::ProcessObjects& objects, tavn::EngineDevices& devices, GameScreens& screens);

}  // namespace wyndale
