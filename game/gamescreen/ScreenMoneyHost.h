// The money rules' host on the game screen: payments and saves as on the terminal, and the
// cashpot texts and the golden ticket token shown on the scene.
#pragma once

#include "game/gamescreen/SceneItems.h"
#include "game/money/PlatformMoneyHost.h"

namespace wyndale {

class ScreenMoneyHost final : public PlatformMoneyHost {
public:
    explicit ScreenMoneyHost(GameScene& scene);

    void CashpotShown(uint32_t value, uint32_t prize) override;
    void CashpotHidden() override;
    void CashpotFlashed() override;
    void TicketWon() override;

private:
    SceneItems items_;
};

}  // namespace wyndale
