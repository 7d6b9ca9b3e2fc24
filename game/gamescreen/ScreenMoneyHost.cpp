/*
 * Shows the money rules' cashpot and golden-ticket events on the scene, while payments and saves
 * come from PlatformMoneyHost, built from the scene's shared objects. Every scene change goes
 * through one SceneItems helper, which looks items up by name on each call. Cashpot texts are
 * printed, hidden or set blinking by item name, and the ticket token is enlarged, spun and flown
 * off.
 */
#include "game/gamescreen/ScreenMoneyHost.h"

#include "app/ProcessObjects.h"
#include "game/scene/SceneNames.h"
#include "text/TextUtilities.h"

namespace wyndale {
namespace {

using tavn::AnimationKind;

constexpr int kCashpotTextHeight = 48;
constexpr float kCashpotFlash = 0.25F;
constexpr float kTokenScale = 5.0F;
const Vector3 kTokenFlightEnd{40.438F, 8.3F, -104.038F};  // towards the camera

}  // namespace

ScreenMoneyHost::ScreenMoneyHost(GameScene& scene)
    : PlatformMoneyHost(scene.objects.platform, scene.objects.gameSettings, scene.objects.journal,
                        scene.objects.services),
      items_(scene) {}

void ScreenMoneyHost::CashpotShown(uint32_t value, uint32_t prize) {
    // Colours are set before each print so that each text takes its own colour.
    items_.SetColours(kEdmundsFont, kGreen, kGreen);
    items_.PrintFit(kEdmundsFont, "Cashpot Value", 0, -1, kCashpotTextHeight, tavn::FormatThousands(static_cast<int32_t>(value)));
    items_.SetColours(kEdmundsFont, kYellow, kYellow);
    items_.PrintFit(kEdmundsFont, "Cashpot Prize", 0, -1, kCashpotTextHeight, tavn::FormatMoney("for %s", static_cast<int32_t>(prize)));
}

void ScreenMoneyHost::CashpotHidden() {
    for (const char* name : {"Cashpot Title", "Cashpot Value", "Cashpot Prize"}) items_.HideAll(name);
}

void ScreenMoneyHost::CashpotFlashed() {
    for (const char* name : {"Cashpot Title", "Cashpot Value", "Cashpot Prize"}) {
        // CountMedia gives the number of copies of the name; copies that hold no image are passed
        // over.
        const int copies = items_.objects.media.CountMedia(name);
        for (int index = 0; index < copies; ++index) {
            if (tavn::CImage2D* item = items_.Image(name, index)) item->blinkInterval = kCashpotFlash;
        }
    }
}

void ScreenMoneyHost::TicketWon() {
    tavn::CNode3D* token = items_.Node("GoldenTicket#InGameToken");
    if (token == nullptr) return;
    token->ClearAnimations();
    token->SetUniformScale(kTokenScale);
    // Per the header, Animate clears the list first unless keep is set, then animates. The list is
    // a full turn about z over 1.25 seconds, a move over 1.5 seconds from the token's place at
    // call time to kTokenFlightEnd, and then a hide.
    items_.Animate(*token, {{AnimationKind::Rotation, {0, 0, 0}, {0, 0, 359}, 1.25F, false, false, true},
                            {AnimationKind::Move, token->GetPosition(), kTokenFlightEnd, 1.5F, true},
                            Timed(AnimationKind::Hide)});
}

}  // namespace wyndale
