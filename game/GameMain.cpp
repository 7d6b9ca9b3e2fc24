/*
 * Sets up and runs one game process: it asks the devices for Wyndale's environment and stops at
 * once if that is refused, then picks the second media archive when its file exists. It applies
 * the price-of-play setting and the archive password, opens the high-score table, and sets a
 * variable when the platform's extended reply switches the golden ticket on. The session loop runs
 * between the launch and exit counts in the journal.
 */
#include "game/GameMain.h"

#include "app/ProcessObjects.h"
#include "core/EngineDevices.h"
#include "game/SessionLoop.h"
#include "game/money/MoneyRules.h"
#include "game/scene/SceneNames.h"
#include "text/TextUtilities.h"

namespace wyndale {
namespace {

// For example, the reply "XINI,a,b,1" splits into four items and item 3 is "1", so the switch is
// on; a reply with fewer than four items leaves it off.
constexpr size_t kGoldenTicketItem = 3;        // counting the leading "XINI" as item 0
constexpr std::string_view kReplyBlanks = " \r\t\n";

void ChooseArchive(tavn::ProcessObjects& objects) {
    const bool second = tavn::FileExists(kSecondArchive);
    objects.archive.secondArchive = second;
    objects.archive.SetArchiveName(second ? kSecondArchive : kFirstArchive);
}

void OpenHighScoreTable(tavn::ProcessObjects& objects) {
    objects.highScores.Load();
    objects.highScores.SetSize(kHighScoreTableSize);
    const uint32_t now = objects.services.Clock().TickCount();
    tavn::SaveData& saved = objects.services.Saved();
    // Once the tick count has passed the saved deadline, the table is cut back, the next deadline
    // is set seven days on, and both the save data and the table are written at once.
    if (now > saved.resetDeadline) {
        objects.highScores.Reset(kHighScoresKeptAtReset, 0);
        saved.resetDeadline = now + kHighScoreResetPeriodMs;
        objects.services.WriteSaveData();
        objects.highScores.Save();
    }
}

void ReadGoldenTicketSwitch(tavn::ProcessObjects& objects) {
    if (objects.platform.ExtendedInit() && GoldenTicketSwitchedOn(objects.platform.GetReply())) {
        objects.services.Variables().SetVariable("GoldenTicketGame-Game", "yes");
    }
}

}  // namespace

tavn::EngineCreationParameters WyndaleCreationParameters() {
    tavn::EngineCreationParameters parameters{};
    parameters.DriverType = 4;
    parameters.DesignWidth = parameters.WindowWidth = kDesignWidth;
    parameters.DesignHeight = parameters.WindowHeight = kDesignHeight;
    parameters.ColourBits = 32;
    parameters.FrameRate = 20;
    parameters.AudioDevice = 1;
    return parameters;
}

bool GoldenTicketSwitchedOn(const std::string& extendedReply) {
    const auto items = tavn::SplitText(',', tavn::Trim(extendedReply, kReplyBlanks));
    // A reply that cannot be split, or has no item at that index, counts as off.
    if (!items || items->size() <= kGoldenTicketItem) return false;
    const std::string& item = (*items)[kGoldenTicketItem];
    // The item counts as on if it is "1" itself or any text that ReadLong reads as 1.
    return item == "1" || tavn::ReadLong(item) == 1;
}

void RunGameMain(tavn::ProcessObjects& objects, tavn::EngineDevices& devices, GameScreens& screens) {
    // If the environment cannot be created, nothing after this line runs, including the launch and
    // exit counts.
    if (!devices.CreateEnvironment(WyndaleCreationParameters())) return;
    ChooseArchive(objects);
    ApplyPriceOfPlaySetting(objects.settings.Lookup(kPriceOfPlaySetting, tavn::SettingsStore::Kind::Text),
                            objects.gameSettings);
    objects.archive.SetPassword(objects.config.archivePassword);
    OpenHighScoreTable(objects);
    ReadGoldenTicketSwitch(objects);
    objects.journal.Add("Game Launches", 1);
    objects.services.Startup().Mark("high scores");
    SessionLoop(objects, screens);
    objects.journal.Add("Game Exits", 1);
}

}  // namespace wyndale
