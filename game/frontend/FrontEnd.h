// The front-end: the camp-fire scene the terminal shows between games, with the menu, info and
// play drums, the credit and bank displays, the disclaimer, the golden ticket panel, the rules and
// the high-score table. It runs until a game is paid for or the terminal is to leave the game,
// polling the credit every frame so that money inserted shows at once, and touches itself when
// left idle.
#pragma once

#include "base/Timer.h"
#include "core/IrrlichtApi.h"
#include "game/frontend/FrontEndItems.h"

#include <cstdint>

namespace tavn {
struct CameraMove;
struct ProcessObjects;
}  // namespace tavn

namespace wyndale {

struct GameScene;
struct MoneyDisplay;
class MoneyRules;

class FrontEnd {
public:
    FrontEnd(GameScene& scene, MoneyRules& money);

    // Runs the screen: true when a game was paid for, false when the terminal is to leave the game
    // (or the QuitRequest was raised). The last game's score is booked as it returns.
    bool Run(uint32_t lastGameScore);
    // Takes the price of play through the platform; the stake reply's golden ticket items are kept
    // for the coming game and the money displays show the accounts after it. False when the stake
    // was not taken. The platform refuses a stake that the accounts it read last do not cover, so
    // a caller that has not run the screen reads the bank and the credit first.
    bool TakeStake();

private:
    enum class State { Menu, Rules };

    // What one run of the screen holds.
    struct RunValues {
        explicit RunValues(const tavn::sys::TimeSource& clock) : idle(clock), smoke(clock), voice(clock) {}
        State state = State::Menu;
        bool leaving = false;                  // an exit was chosen; touches are ignored
        bool done = false;                     // the exit's animations are over
        bool result = false;                   // a game was paid for
        tavn::CameraMove* cameraMove = nullptr;  // the running camera move, or none
        tavn::Timer idle;                      // touches the screen when it runs out
        tavn::Timer smoke;                     // smoke puffs at most once a second
        tavn::Timer voice;                     // a voice at most every three seconds
        int savedLayer = 0;                    // the display layer current at entry
    };

    void Enter();
    void PlaceCameraAndLight();
    void ShowTicketPanel();
    void DressPlayDrum();
    bool Frame();
    void TouchWhenIdle();
    void HandleTouch(int x, int y);
    void AddMoneyOnTouch(int x, int y);
    void PuffSmoke(int x, int y);
    void LeaveGame();
    void ShowRules();
    void StartGame();
    void ShowHighScoreTable();
    void BackToMenu();
    void EndOfFrame();
    void PollCredit();
    void Leave(uint32_t lastGameScore);

    bool Affordable() const;
    void FlashCreditIfShort();
    void WriteAmount(const MoneyDisplay& display, int32_t pence);
    void KeepOnScreen(const MoneyDisplay& display);
    void ShowDisclaimer(float fadeSeconds);
    void HideDisclaimer();
    void CameraHome();
    void MoveCameraTo(const irr::core::vector3df& position, const irr::core::vector3df& target, float seconds);
    void ArmIdle(float seconds);
    bool DrumHit(const char* drum, int x, int y) const;
    template <typename Action>
    void ForEachMoneyDisplay(Action&& action);

    GameScene& scene_;
    tavn::ProcessObjects& objects_;
    MoneyRules& money_;
    FrontEndItems items_;
    RunValues run_;
    int32_t bank_ = 0;                        // bank read at entry and when a game is bought
    int32_t credit_ = 0;                      // credit read at entry and every frame
    // Kept from run to run.
    int32_t shownCredit_ = -1;                // credit last written to the credit display; -1: none yet
    const tavn::CAnimation* creditPulse_ = nullptr;  // the credit display's last pulse
    bool firstEntry_ = true;                  // the screen has not returned yet
    bool ticketLatch_ = false;                // the trail count has been read once
    int shownTrailCount_ = 0;                 // trail count of the panel when last drawn
};

}  // namespace wyndale
