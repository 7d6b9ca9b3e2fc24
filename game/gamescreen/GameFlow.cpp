/*
 * Runs one game as a state machine stepped once per frame. Step dispatches on state_, and most
 * states return early until the step timer expires, then act and move on, usually through GoTo,
 * which arms that timer. A game runs deal, round start, play, round over and bonus count; the
 * round flow's decision then leads back to dealing, to the prize offer, to payment, or to the game
 * end, which leads to the exit wait, through the no-high-score notice when no place is won.
 * PrepareGameStart must come before StartGame, which resets the flags and all five timers. The
 * card table reports play through the TableEvents overrides, which feed points and qualification
 * checks back in during play.
 */
#include "game/gamescreen/GameFlow.h"

#include "game/cards/CardRules.h"

namespace wyndale {
namespace {

constexpr uint32_t kHintChoices = 4;          // hints: 1 + Random(4)
constexpr int kHighScoreRows = 10;            // places 0..9 of the table
constexpr float kDealPause = 2.25F;           // from the round's start to the first step of play
// The first idle hint of a round can come 7.25 seconds after the round starts, which is the
// 2.25-second deal pause plus 5.
constexpr float kIdleAfterStart = kDealPause + 5;
constexpr float kIdleAfterPlay = 10;          // after a play, a stock turn or a hint
constexpr float kDeckOfferSeconds = 7.5F;     // the deck is taken by itself after this
constexpr float kRejectedDeckSeconds = 8;     // more time after each rejected deal
constexpr float kMessageSeconds = 2;          // a round-end message stands this long
constexpr float kBonusStepSeconds = 0.4F;
constexpr float kOfferTickSeconds = 1;
constexpr int kOfferTicks = 10;
constexpr int kLastHintWaste = 49;            // below 50 the waste card stands in for an empty hint

// Maps the round flow's ending onto the outcome the recall records. A value outside the enum falls
// to GameOver.
RoundOutcome OutcomeOf(RoundFlow::RoundEnd end) {
    switch (end) {
        case RoundFlow::RoundEnd::TryAgain: return RoundOutcome::TryAgain;
        case RoundFlow::RoundEnd::GameOver: return RoundOutcome::GameOver;
        case RoundFlow::RoundEnd::NextRound: return RoundOutcome::NextRound;
        case RoundFlow::RoundEnd::OfferPrize: return RoundOutcome::OfferPrize;
        case RoundFlow::RoundEnd::PayPrize: return RoundOutcome::PayPrize;
    }
    return RoundOutcome::GameOver;
}

}  // namespace

// The parts are held by reference and must outlive this object, while flushInput is copied. All
// five timers read the same clock.
GameFlow::GameFlow(const Parts& parts)
    : flow_(parts.flow),
      table_(parts.table),
      dealer_(parts.dealer),
      money_(parts.money),
      view_(parts.view),
      recall_(parts.recall),
      highScores_(parts.highScores),
      saved_(parts.saved),
      random_(parts.random),
      flushInput_(parts.flushInput),
      step_(parts.clock),
      game_(parts.clock),
      idle_(parts.clock),
      startDelay_(parts.clock),
      deckTimer_(parts.clock) {}

void GameFlow::PrepareGameStart() {
    flow_.StartGame(saved_.recordRun);
    // StartGame passes hints_ > 1 to the view, so this must run first.
    hints_ = 1 + static_cast<int>(random_.Next(kHintChoices));
}

void GameFlow::StartGame() {
    view_.EnterGame(hints_ > 1);
    recall_.GameStarted(flow_.Level(), flow_.Target(), money_.PriceOfPlay());
    state_ = State::DealRound;
    // Every per-game flag and timer is cleared, so a second game on the same object starts from
    // the first deal.
    exit_ = leave_ = false;
    deckOffer_ = false;
    firstRound_ = true;
    highScoreRank_ = -1;
    pendingPoints_ = 0;
    for (tavn::Timer* timer : {&step_, &game_, &idle_, &startDelay_, &deckTimer_}) timer->Reset();
}

// The frame's touch is kept in touch_ for the state steps and their helpers to read. The camera
// and ambience step every frame whatever the state, and ExitWait checks cameraMoving_ from this
// frame on the next frame.
bool GameFlow::Step(const Touch& touch) {
    touch_ = touch;
    switch (state_) {
        case State::DealRound: DealRound(); break;
        case State::StartRound: StartRound(); break;
        case State::Play: Play(); break;
        case State::GameEnd: GameEnd(); break;
        case State::RoundOver: RoundOver(); break;
        case State::CountBonus: CountBonus(); break;
        case State::OfferPrize: OfferPrize(); break;
        case State::NoHighScore: NoHighScore(); break;
        case State::ExitWait: ExitWait(); break;
        case State::PayPrize: PayPrize(); break;
    }
    cameraMoving_ = view_.StepCamera();
    view_.Ambience();
    return !leave_;
}

// The new state's step waits stepSeconds before acting. For example, GoTo(RoundOver, 2) keeps the
// round-end message up for 2 seconds.
void GameFlow::GoTo(State state, float stepSeconds) {
    state_ = state;
    step_.Set(stepSeconds, 0, true);
}

// --- Dealing and starting a round ---

void GameFlow::DealRound() {
    if (!step_.Expired()) return;
    // Round() is read before the round flow deals, so the qualify labels are shown only when the
    // count was 0, which is the game's first deal.
    const bool firstDeal = flow_.Round() == 0;
    flow_.DealRound();
    if (firstDeal) view_.ShowTargetLabels(QualifyLabels());
    view_.ShowDeal(flow_.Round(), table_);
    RecordDeal();
    // Touches made during the deal are dropped before the deck offer opens.
    if (flushInput_) flushInput_();
    deckOffer_ = true;
    step_.Reset();
    state_ = State::StartRound;
}

void GameFlow::RecordDeal() {
    Deal deal{};
    // Each of the kDealCards table values is recorded as a byte. The notes line is empty when the
    // dealer has no last deck.
    for (int position = 0; position < kDealCards; ++position) deal[position] = static_cast<uint8_t>(table_.Value(position));
    const DeckFile* deck = dealer_.LastDeck();
    recall_.Dealt(flow_.Round(), dealer_.LastDeckNumber(), dealer_.LastDealIndex(), deal,
                  deck != nullptr ? deck->NotesLine(dealer_.LastDealIndex()) : std::string_view{});
}

void GameFlow::StartRound() {
    // The step waits for the step timer and also for the view's card animations.
    if (!step_.Expired() || view_.CardsBusy()) return;
    flow_.StartRound();
    view_.ShowRoundStart(firstRound_, flow_.TokenVisible(), money_.CashpotActive());
    ShowScorePanel();
    // The round clock repeats kGameTicks times with a period set by the level. It is set without
    // running, and StartClockOnce restarts it when Play first finds it paused.
    game_.Set(static_cast<float>(TickPeriod(flow_.Level())), kGameTicks, false);
    if (flushInput_) flushInput_();
    // The start delay and the deck timer both run 7.5 seconds, and the deck is taken by itself
    // only once both have run out. A rejection rearms only the deck timer, so the start delay
    // still holds the clock back for the first 7.5 seconds either way.
    startDelay_.Set(kDeckOfferSeconds, 0, true);
    deckTimer_.Set(kDeckOfferSeconds, 0, true);
    idle_.Set(kIdleAfterStart, 0, true);
    GoTo(State::Play, kDealPause);
}

// --- Play ---

void GameFlow::Play() {
    if (!step_.Expired() || exit_) return;
    StartClockOnce();
    HintWhenAsked();
    // A time-out ends play here, so the deck and the touch are not handled in that frame.
    if (CountTick()) return;
    // If nobody answers the offer in time, the deck is taken by itself.
    if (deckOffer_ && startDelay_.Expired() && deckTimer_.Expired()) AcceptDeck();
    if (deckOffer_) view_.ShowDeckOffer();
    if (touch_.pressed) HandleTouch();
}

void GameFlow::StartClockOnce() {
    if (!game_.Paused()) return;
    game_.Restart();
    view_.StartClock(game_.Period());
}

void GameFlow::HintWhenAsked() {
    if (hints_ <= 0) return;
    // A touch on the hint area is not used up here. It still reaches HandleTouch in the same
    // frame.
    const bool asked = touch_.pressed && kHintArea.Contains(touch_.x, touch_.y);
    if (!asked && !idle_.Expired()) return;
    std::vector<int> cards = table_.PlayableCards();
    if (cards.empty() && table_.WasteIndex() <= kLastHintWaste) cards.push_back(table_.WasteIndex());
    // Each hint rearms the idle timer for 10 seconds. The view is told when this was the last
    // hint, which is when hints_ reaches 0.
    idle_.Set(kIdleAfterPlay, 0, true);
    --hints_;
    view_.ShowHint(cards, hints_ == 0);
    recall_.HintShown(hints_);
}

bool GameFlow::CountTick() {
    // The clock waits while a deal is still offered, also when rejections outlast the start delay.
    if (deckOffer_ || !startDelay_.Expired() || !game_.Expired()) return false;
    // The view shows every tick. Only at 0 ticks left does the round end as TimedOut, and
    // returning true stops Play's step for this frame.
    const int ticksLeft = game_.RemainingRepeats();
    view_.ShowTick(ticksLeft, game_.Period());
    if (ticksLeft > 0) return false;
    flow_.TimedOut();
    view_.ShowTimeOut();
    EndPlay(RoundEnding::TimedOut);
    return true;
}

// While the deck offer is open, a touch can only answer it. Otherwise one touch tries a card, then
// the stock, and then the round end is checked, all in the same frame.
void GameFlow::HandleTouch() {
    if (deckOffer_) {
        AnswerDeckOffer();
        return;
    }
    TouchCard();
    TouchStock();
    CheckRoundEnd();
}

void GameFlow::AnswerDeckOffer() {
    // A touch outside both answers is ignored.
    if (view_.Touches(Answer::Accept, touch_.x, touch_.y)) {
        AcceptDeck();
    } else if (view_.Touches(Answer::Reject, touch_.x, touch_.y)) {
        RejectDeck();
    }
}

void GameFlow::AcceptDeck() {
    // Closing the offer stops CountTick waiting on deckOffer_, and the score panel below is
    // refreshed with the offer shown closed.
    deckOffer_ = false;
    table_.TurnTableauFaceDown();
    view_.ShowDeckAccepted(table_);
    deckTimer_.Reset();
    startDelay_.Reset();
    ShowScorePanel();
    recall_.DealAnswered(true);
}

void GameFlow::RejectDeck() {
    // The offer stays open. The round flow handles the rejection, the deck timer gets 8 more
    // seconds, and the table's values are recorded again.
    flow_.RejectDeal();
    view_.ShowDeckRejected(table_);
    deckTimer_.Set(kRejectedDeckSeconds, 0, true);
    recall_.DealAnswered(false);
    RecordDeal();
}

void GameFlow::TouchCard() {
    const int position = table_.HitTableau(touch_.x, touch_.y);
    if (position < 0) return;
    const int value = table_.Value(position);
    const bool played = table_.TouchCard(position) == CardTable::Touch::Played;
    // Only a played card rearms the idle timer, so wrong touches do not put off the next idle
    // hint.
    if (played) idle_.Set(kIdleAfterPlay, 0, true);
    recall_.CardTouched(position, value, played, table_.Score());
}

void GameFlow::TouchStock() {
    // The stock turns only when the table allows it, the touch is in the stock area and the view
    // is not still animating the current waste card. The playable cards are read before the turn.
    if (!table_.CanTurn() || !kStockArea.Contains(touch_.x, touch_.y) || view_.WasteCardBusy(table_.WasteIndex())) return;
    view_.ShowStockTouched(table_.PlayableCards());
    table_.TurnCard();
    idle_.Set(kIdleAfterPlay, 0, true);
    view_.ShowStockTurned(table_);
    ShowScorePanel();
    recall_.StockTurned(table_.WasteValue(), table_.Score());
}

void GameFlow::CheckRoundEnd() {
    switch (flow_.CheckTouch()) {
        case RoundFlow::AfterTouch::Play: return;
        // CashpotHit skips the round-end message and the bonus count. It records the round with no
        // bonus and switches to PayPrize without arming the step timer.
        case RoundFlow::AfterTouch::CashpotHit:
            recall_.RoundEnded(RoundEnding::CashpotHit, 0, table_.Score(), RoundOutcome::PayPrize, flow_.Target());
            state_ = State::PayPrize;
            return;
        case RoundFlow::AfterTouch::Cleared:
            view_.ShowRoundEnd(Message::Cleared);
            EndPlay(RoundEnding::Cleared);
            return;
        case RoundFlow::AfterTouch::NoMorePlays:
            view_.ShowRoundEnd(Message::NoMorePlays);
            EndPlay(RoundEnding::NoMorePlays);
            return;
    }
}

void GameFlow::EndPlay(RoundEnding ending) {
    // The ending is kept for DecideRound to record.
    ending_ = ending;
    GoTo(State::RoundOver, kMessageSeconds);
}

void GameFlow::PointsScored(int position, uint32_t points) {
    // The card table calls this during play, so every score change also checks qualification.
    ShowScorePanel();
    view_.PointsScored(position, points);
    CheckQualification();
}

void GameFlow::WrongTouch(int position) {
    ShowScorePanel();
    view_.WrongTouch(position);
}

// --- The bonus count and the round's outcome ---

void GameFlow::RoundOver() {
    if (!step_.Expired()) return;
    const bool cleared = table_.Cleared();
    view_.ShowBonusStart(cleared);
    // Time and card bonuses count only on a cleared table. The card bonus starts counting at the
    // current waste index.
    ticksLeft_ = cleared ? game_.RemainingRepeats() : 0;
    cardsLeft_ = cleared ? table_.CardsLeft() : 0;
    countedWaste_ = table_.WasteIndex();
    // roundBonus_ comes from the round flow given the ticks left and is used only for the record.
    roundBonus_ = flow_.RoundBonus(ticksLeft_);
    pendingPoints_ = 0;
    if (cleared) step_.Set(0.5F, 0, true);
    state_ = State::CountBonus;
    // From here on, ShowRoundStart tells the view that this is not the first round.
    firstRound_ = false;
}

void GameFlow::CountBonus() {
    if (!step_.Expired()) return;
    // A step's points are shown first and added to the score on the next step, after the
    // 0.4-second pause. For example, with 2 cards left, step one and step two each count a card,
    // and step three adds the last points and, with nothing left, decides the round. The score
    // therefore holds the whole bonus before DecideRound reads it.
    if (pendingPoints_ > 0) {
        table_.AddPoints(pendingPoints_);
        pendingPoints_ = 0;
        view_.ShowPointsAdded(table_.Score());
        CheckQualification();
    }
    const bool timeCounted = CountTimeStep();
    const bool cardCounted = CountCardStep();
    if (!timeCounted && !cardCounted) DecideRound();
}

bool GameFlow::CountTimeStep() {
    if (ticksLeft_ <= 0) return false;
    const int ticks = BonusTicksStep(ticksLeft_);
    ticksLeft_ -= ticks;
    // The step's points are kPointsPerTickLeft times the ticks BonusTicksStep takes in that step.
    const uint32_t points = kPointsPerTickLeft * static_cast<uint32_t>(ticks);
    pendingPoints_ += points;
    view_.ShowTimeBonusStep(ticksLeft_, points);
    step_.Set(kBonusStepSeconds, 0, true);
    return true;
}

bool GameFlow::CountCardStep() {
    if (cardsLeft_ <= 0) return false;
    --cardsLeft_;
    pendingPoints_ += kPointsPerCardLeft;
    view_.ShowCardBonusStep(cardsLeft_, countedWaste_, kPointsPerCardLeft);
    // countedWaste_ moves one place for each counted card, so each card bonus shows at the next
    // waste position.
    ++countedWaste_;
    step_.Set(kBonusStepSeconds, 0, true);
    return true;
}

void GameFlow::DecideRound() {
    view_.EndBonusCount();
    const uint32_t score = table_.Score();
    const RoundFlow::RoundEnd end = flow_.EndRound();
    // Every outcome is recorded first, and then the view and the next state follow it.
    recall_.RoundEnded(ending_, roundBonus_, score, OutcomeOf(end), flow_.Target());
    switch (end) {
        case RoundFlow::RoundEnd::TryAgain:
            view_.ShowTryAgain();
            GoTo(State::DealRound, kMessageSeconds);
            return;
        case RoundFlow::RoundEnd::GameOver:
            view_.ShowGameOver(score, table_.BestRun());
            GoTo(State::GameEnd, 1);
            return;
        case RoundFlow::RoundEnd::NextRound:
            view_.ShowTargetPassed();
            // After the qualify target is passed, the labels show the money rules' prize for step
            // 0.
            view_.ShowTargetLabels(PrizeTargetLabels(money_.PrizeForStep(0)));
            ShowScorePanel();
            view_.PulseTarget();
            GoTo(State::DealRound, kMessageSeconds);
            return;
        case RoundFlow::RoundEnd::OfferPrize:
            view_.ShowTargetPassed();
            view_.DimForOffer();
            // The game timer is reused as the offer's countdown of 10 one-second ticks. OfferPrize
            // finds it paused on its first step, and SetUpOffer restarts it.
            game_.Set(kOfferTickSeconds, kOfferTicks, false);
            recall_.PrizeOffered(flow_.PrizeStep(), flow_.Prize());
            GoTo(State::OfferPrize, kMessageSeconds);
            return;
        case RoundFlow::RoundEnd::PayPrize:
            view_.ShowTargetPassed();
            GoTo(State::PayPrize, kMessageSeconds);
            return;
    }
}

void GameFlow::CheckQualification() {
    // The qualified labels are shown whenever the round flow reports qualification.
    if (!flow_.CheckQualified()) return;
    view_.ShowQualified(QualifiedLabels(flow_.PrizeMode(), flow_.Prize()));
}

// --- The prize offer, the payment and the game's end ---

void GameFlow::OfferPrize() {
    if (!step_.Expired()) return;
    if (game_.Paused()) SetUpOffer();
    if (game_.Expired()) {
        const int ticksLeft = game_.RemainingRepeats();
        // The selection flips on every tick and is never reset, so it carries over between offers.
        selectionHigh_ = !selectionHigh_;
        view_.ShowOfferTick(ticksLeft, selectionHigh_);
        // When the countdown reaches 0, the prize is collected by itself.
        if (ticksLeft == 0) {
            Collect();
            return;
        }
    }
    // A Yes touch collects and a No touch gambles. Any other frame, including one with a touch
    // elsewhere, only blinks the answers.
    if (touch_.pressed && view_.Touches(Answer::Yes, touch_.x, touch_.y)) {
        Collect();
    } else if (touch_.pressed && view_.Touches(Answer::No, touch_.x, touch_.y)) {
        Gamble();
    } else {
        view_.BlinkAnswers();
    }
}

void GameFlow::SetUpOffer() {
    view_.ShowPrizeOffer(flow_.Prize());
    if (flushInput_) flushInput_();
    // touch_ is cleared, so the touch of the frame that opens the offer cannot answer it.
    touch_ = {};
    game_.Restart();
}

void GameFlow::Collect() {
    view_.ShowCollected();
    recall_.PrizeAnswered(true);
    GoTo(State::PayPrize, 1);
}

void GameFlow::Gamble() {
    recall_.PrizeAnswered(false);
    flow_.Gamble();
    view_.ShowGambled();
    view_.ShowTargetLabels(PrizeTargetLabels(flow_.Prize()));
    ShowScorePanel();
    // A gamble deals a new round after 1 second, aiming at the gambled prize's target.
    GoTo(State::DealRound, 1);
}

void GameFlow::PayPrize() {
    if (!step_.Expired()) return;
    // The round flow works out the payment, and its amount, tickets and cashpot all go to the
    // record.
    const RoundFlow::Payment payment = flow_.PayWinnings();
    view_.ShowPayment(payment.amount);
    recall_.Paid(payment.amount, payment.tickets, payment.cashpot);
    GoTo(State::GameEnd, 1);
}

void GameFlow::GameEnd() {
    if (!step_.Expired()) return;
    flow_.EndGame();
    // The record run is copied into the save data so it outlives the game.
    saved_.recordRun = table_.RecordRun();
    view_.ShowGameEnd();
    recall_.GameEnded(table_.Score(), flow_.Round());
    const int position = highScores_.PositionForScore(static_cast<int32_t>(table_.Score()));
    // Only positions 0 to 9 are a place. Anything else, including -1, gives the no-high-score
    // notice after 3 seconds.
    highScoreRank_ = position >= 0 && position < kHighScoreRows ? position : -1;
    if (highScoreRank_ < 0) {
        GoTo(State::NoHighScore, 3);
    } else {
        view_.StopCamera();
        GoTo(State::ExitWait, 3);
    }
    // exit_ lets ExitWait release the game objects once the camera has stopped.
    exit_ = true;
}

void GameFlow::NoHighScore() {
    if (!step_.Expired()) return;
    view_.ShowNoHighScore();
    // The state switches without arming the step timer again.
    state_ = State::ExitWait;
}

void GameFlow::ExitWait() {
    // Step returns false from the frame after the game objects are released.
    if (!exit_ || cameraMoving_ || !step_.Expired()) return;
    view_.ReleaseGameObjects();
    leave_ = true;
}

void GameFlow::ShowScorePanel() {
    // Rebuilds the whole panel from the table and the round flow, plus whether the offer is open.
    // It is called after every change to those values.
    view_.ShowScorePanel({table_.RecordRun(), table_.CurrentRun(), table_.BestRun(), table_.Score(), flow_.Target(),
                          table_.WasteIndex(), deckOffer_});
}

}  // namespace wyndale
