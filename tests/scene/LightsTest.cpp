// Scene lights: adding in groups, switching, moving and reading by case-blind prefix, fades that
// show their first colour at once and step once per drawn frame to exactly their last, and a lit
// model that takes the light's colour on screen. The windowed cases are skipped without a display.
#include "core/EnvironmentRig.h"
#include "scene/Lights.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <cstdlib>
#include <memory>
#include <thread>

namespace tavn {
namespace {

using test::DisplayGuard;
using test::EnvironmentRig;

// Gives a frame period of 1000 / 20 = 50 ms in DrawFrame.
constexpr int32_t kFrameRate = 20;  // the game's frame-rate cap
const irr::video::SColorf kBlack(0, 0, 0, 1);

// Waits until the animator has completed two more passes, one of them wholly after the call.
void WaitForPasses(const LightAnimator& animator) {
    // Two passes, because the first may have begun before the call.
    const uint64_t target = animator.Passes() + 2;
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    while (animator.Passes() < target) {
        ASSERT_LT(std::chrono::steady_clock::now(), deadline) << "the animator stopped passing";
        std::this_thread::yield();
    }
}

bool SameColour(const irr::video::SColorf& a, const irr::video::SColorf& b) {
    // Compares exactly: the colours checked are ones the tests set, or fade steps that land on
    // exact binary values.
    return a.r == b.r && a.g == b.g && a.b == b.b && a.a == b.a;
}

// The rig's environment with the animator as its device companion, a device opened on demand.
class LightsTest : public ::testing::Test {
protected:
    // The animator reads the environment's frame counter and is registered as a device companion
    // before any device opens; Lights is built over both.
    void SetUp() override {
        rig = std::make_unique<EnvironmentRig>();
        animator = std::make_unique<LightAnimator>(clock, rig->environment.Tables(),
                                                   [this] { return rig->environment.FrameCounter(); });
        rig->environment.AddDeviceCompanion(animator.get());
        lights = std::make_unique<Lights>(*animator, rig->environment);
    }

    // The fixture's members then go in reverse order, lights, animator, rig, so the animator's
    // counter lambda cannot outlive the rig it reads.
    void TearDown() override {
        if (rig) {
            rig->environment.TeardownEnvironment();
            rig->environment.RemoveDeviceCompanion(animator.get());
        }
    }

    void OpenDevice() {
        // Marks the test skipped and leaves this helper; called from SetUp, it keeps the test body
        // from running.
        if (!DisplayGuard::Available()) GTEST_SKIP() << "no display";
        guard = std::make_unique<DisplayGuard>();
        EngineCreationParameters record{};
        record.DriverType = 9;
        record.WindowWidth = 320;
        record.WindowHeight = 240;
        record.FrameRate = kFrameRate;
        ASSERT_TRUE(rig->environment.CreateEnvironment(record));
    }

    // Draws one frame, moves time on by a frame period and lets the animator see it.
    void DrawFrame() {
        // One whole frame, then the clock moves by the 50 ms period, and the wait makes sure the
        // animator has seen both.
        rig->environment.BeginFrame();
        rig->environment.EndFrame();
        clock.tick.fetch_add(1000 / kFrameRate);
        WaitForPasses(*animator);
    }

    irr::scene::ILightSceneNode* OnlyLight() {
        irr::core::array<irr::scene::ISceneNode*> found;
        rig->environment.Device().SceneManager()->getSceneNodesFromType(irr::scene::ESNT_LIGHT, found);
        // Null unless exactly one light node is in the scene.
        return found.size() == 1 ? static_cast<irr::scene::ILightSceneNode*>(found[0]) : nullptr;
    }

    std::unique_ptr<DisplayGuard> guard;
    std::unique_ptr<EnvironmentRig> rig;
    test::SharedClock clock;
    std::unique_ptr<LightAnimator> animator;
    std::unique_ptr<Lights> lights;
};

// With a 2D device open, adding and fading do nothing and no track is made.
TEST_F(LightsTest, OnA2DDeviceNothingHappens) {
    if (!DisplayGuard::Available()) GTEST_SKIP() << "no display";
    guard = std::make_unique<DisplayGuard>();
    ASSERT_TRUE(rig->OpenDevice(1, 320, 240));
    ASSERT_TRUE(rig->environment.Device().Has2D());
    EXPECT_FALSE(lights->AddLight("Game", "Cards", {0, 0, 0}, kBlack, 100, 1));
    EXPECT_EQ(lights->FadeLight("Game", nullptr, kBlack, irr::video::SColorf(1, 1, 1, 1), 1), 0);
    EXPECT_EQ(animator->Tracks().Count(), 0);
}

// The same with a device open; skipped without a display.
class LightsWindowedTest : public LightsTest {
protected:
    void SetUp() override {
        LightsTest::SetUp();
        OpenDevice();
    }
};

// With no device at all, every call fails; the colour read is all zeros, alpha too, unlike kBlack,
// whose alpha is 1.
TEST_F(LightsTest, WithoutA3DDeviceNothingHappens) {
    EXPECT_FALSE(lights->AddLight("Game", "Cards", {0, 0, 0}, kBlack, 100, 1));
    EXPECT_FALSE(lights->LightOn(nullptr, nullptr));
    EXPECT_FALSE(lights->LightOff("Game", nullptr));
    EXPECT_FALSE(lights->SetLightPosition("Game", "Cards", {1, 2, 3}));
    EXPECT_TRUE(SameColour(lights->GetLightColour("Game", "Cards"), irr::video::SColorf(0, 0, 0, 0)));
    EXPECT_EQ(lights->FadeLight("Game", nullptr, kBlack, irr::video::SColorf(1, 1, 1, 1), 1), 0);
    EXPECT_EQ(animator->Tracks().Count(), 0);
}

// Type 2 makes a directional light under the scene root with ID -1, shadow casting, shown, radius
// 150 and the given diffuse colour.
TEST_F(LightsWindowedTest, AddedLightIsAShownShadowCastingNodeOfItsType) {
    const irr::video::SColorf colour(0.25f, 0.5f, 0.75f, 1);
    ASSERT_TRUE(lights->AddLight("Game", "Enter Highscore", {1, 2, 3}, colour, 150, 2));
    irr::scene::ILightSceneNode* light = OnlyLight();
    ASSERT_NE(light, nullptr);
    EXPECT_EQ(light->getParent(), rig->environment.Device().SceneManager()->getRootSceneNode());
    EXPECT_EQ(light->getPosition(), irr::core::vector3df(1, 2, 3));
    EXPECT_EQ(light->getID(), -1);
    EXPECT_EQ(light->getLightType(), irr::video::ELT_DIRECTIONAL);
    EXPECT_TRUE(light->getCastShadow());
    EXPECT_TRUE(light->isVisible());
    EXPECT_EQ(light->getRadius(), 150.0f);
    EXPECT_TRUE(SameColour(light->getLightData().DiffuseColor, colour));
    EXPECT_TRUE(SameColour(lights->GetLightColour("Game", "Enter Highscore"), colour));
}

// Adding compares only as many characters as the existing light's names have, ignoring case:
// "Games"/"Cards in hand" begins with "Game"/"Cards" and is refused, while "Card" is shorter and
// is added.
TEST_F(LightsWindowedTest, NamesMatchCaseBlindByTheLightsOwnLength) {
    ASSERT_TRUE(lights->AddLight("Game", "Cards", {}, kBlack, 100, 1));
    struct Case {
        const char* group;
        const char* name;
        int type;
        bool added;
    };
    // Types 3 and -1 are refused, as is a null group or name; only "Card" and "Options" join
    // "Cards".
    const Case cases[] = {
        {"Game", "Cards", 1, false},        // the same light
        {"GAME", "cards", 1, false},        // case does not count
        {"Games", "Cards in hand", 1, false},  // the given names begin with the light's
        {"Game", "Card", 1, true},          // shorter than the light's name
        {"Game", "Options", 1, true},
        {"Game", "General", 3, false},      // no such light type
        {"Game", "General", -1, false},
        {nullptr, "General", 1, false},
        {"Game", nullptr, 1, false},
    };
    for (const Case& add : cases) {
        SCOPED_TRACE(testing::Message() << (add.group ? add.group : "none") << "/" << (add.name ? add.name : "none"));
        EXPECT_EQ(lights->AddLight(add.group, add.name, {}, kBlack, 100, add.type), add.added);
    }
    // Three tracks, one for each added light.
    EXPECT_EQ(animator->Tracks().Count(), 3);
}

// A null group or name matches any; the node list keeps the order the lights were added in, shown
// as one digit each.
TEST_F(LightsWindowedTest, SwitchingAndMovingReachEveryMatchingLight) {
    ASSERT_TRUE(lights->AddLight("Game", "Cards", {}, irr::video::SColorf(0.1f, 0.1f, 0.1f, 1), 100, 1));
    ASSERT_TRUE(lights->AddLight("Game", "Options", {}, irr::video::SColorf(0.2f, 0.2f, 0.2f, 1), 100, 1));
    ASSERT_TRUE(lights->AddLight("Menu", "Options", {}, irr::video::SColorf(0.3f, 0.3f, 0.3f, 1), 100, 1));
    irr::core::array<irr::scene::ISceneNode*> nodes;
    rig->environment.Device().SceneManager()->getSceneNodesFromType(irr::scene::ESNT_LIGHT, nodes);
    ASSERT_EQ(nodes.size(), 3u);
    auto shown = [&] {
        std::string flags;
        for (irr::u32 i = 0; i < nodes.size(); ++i) flags += nodes[i]->isVisible() ? '1' : '0';
        return flags;
    };
    // "001": both Game lights off, the Menu one still on.
    EXPECT_TRUE(lights->LightOff("Game", nullptr));
    EXPECT_EQ(shown(), "001");
    // "011": "options" matches Options in both groups, ignoring case.
    EXPECT_TRUE(lights->LightOn(nullptr, "options"));
    EXPECT_EQ(shown(), "011");
    EXPECT_TRUE(lights->LightOff(nullptr, nullptr));
    EXPECT_EQ(shown(), "000");
    // No light of group Other matches, so the call fails and nothing changes.
    EXPECT_FALSE(lights->LightOn("Other", nullptr));
    EXPECT_EQ(shown(), "000");

    // Moves the two Options lights; Cards stays at the origin.
    EXPECT_TRUE(lights->SetLightPosition(nullptr, "Options", {4, 5, 6}));
    EXPECT_EQ(nodes[0]->getPosition(), irr::core::vector3df(0, 0, 0));
    EXPECT_EQ(nodes[1]->getPosition(), irr::core::vector3df(4, 5, 6));
    EXPECT_EQ(nodes[2]->getPosition(), irr::core::vector3df(4, 5, 6));
    EXPECT_FALSE(lights->SetLightPosition("Game", "Lamp", {}));

    // Reads the first light in add order that matches, here Game/Options.
    EXPECT_EQ(lights->GetLightColour(nullptr, "Options").r, 0.2f) << "the first matching light";
    EXPECT_EQ(lights->GetLightColour("menu", "OPTIONS").r, 0.3f);
    EXPECT_TRUE(SameColour(lights->GetLightColour("Game", "Lamp"), irr::video::SColorf(0, 0, 0, 0)));
}

// Fading, unlike adding, needs the group and name exactly, case and all.
TEST_F(LightsWindowedTest, FadeShowsItsFirstColourAtOnceAndStepsOncePerFrameToItsLast) {
    ASSERT_TRUE(lights->AddLight("Game", "Cards", {}, irr::video::SColorf(0.9f, 0.9f, 0.9f, 1), 100, 1));
    const irr::video::SColorf from(0, 0, 0.3f, 1);
    const irr::video::SColorf to(1, 0.5f, 0.3f, 0);
    EXPECT_EQ(lights->FadeLight("game", nullptr, from, to, 0.2f), 0) << "fades match the group exactly";
    EXPECT_EQ(lights->FadeLight("Game", "Card", from, to, 0.2f), 0) << "and the name exactly";
    // 0.2 s at 20 frames per second: four steps of red and of green; blue does not change.
    ASSERT_EQ(lights->FadeLight("Game", "Cards", from, to, 0.2f), 1);
    EXPECT_TRUE(SameColour(lights->GetLightColour("Game", "Cards"), from));
    struct Step {
        float red;
        float green;
    };
    // Expected after each frame: the first loop frame still shows the start colour, then red
    // climbs 0.25, 0.5 and lands exactly on 1, green on 0.5, and both hold; blue stays 0.3 and
    // alpha stays 1.
    const Step steps[] = {{0, 0}, {0.25f, 0.125f}, {0.5f, 0.25f}, {1, 0.5f}, {1, 0.5f}, {1, 0.5f}};
    // A first frame, drawn before the loop checks anything.
    DrawFrame();
    for (const Step& step : steps) {
        DrawFrame();
        const irr::video::SColorf colour = lights->GetLightColour("Game", "Cards");
        EXPECT_EQ(colour.r, step.red);
        EXPECT_EQ(colour.g, step.green);
        EXPECT_EQ(colour.b, 0.3f);
        EXPECT_EQ(colour.a, 1.0f) << "the final alpha is not used";
    }
    const bool active = animator->Tracks().WithRecords([](LightTrackList::Records& records) { return records[0]->colourActive; });
    EXPECT_FALSE(active);
}

// Two Game lights fade from black to white over 10 s; three frames in, red has risen above zero.
TEST_F(LightsWindowedTest, ANewFadeReplacesARunningOneAndEqualColoursEndAtOnce) {
    ASSERT_TRUE(lights->AddLight("Game", "General", {}, kBlack, 100, 1));
    ASSERT_TRUE(lights->AddLight("Game", "Options", {}, kBlack, 100, 1));
    ASSERT_EQ(lights->FadeLight("Game", nullptr, kBlack, irr::video::SColorf(1, 1, 1, 1), 10), 2);
    DrawFrame();
    DrawFrame();
    DrawFrame();
    EXPECT_GT(lights->GetLightColour("Game", "General").r, 0.0f);

    const irr::video::SColorf grey(0.5f, 0.5f, 0.5f, 1);
    // The grey fade replaces General's running fade, shows grey at once and stays grey.
    ASSERT_EQ(lights->FadeLight("Game", "General", grey, grey, 1), 1);
    EXPECT_TRUE(SameColour(lights->GetLightColour("Game", "General"), grey));
    DrawFrame();
    DrawFrame();
    EXPECT_TRUE(SameColour(lights->GetLightColour("Game", "General"), grey));
    // Records are in add order: General is first, Options second.
    const auto playing = animator->Tracks().WithRecords([](LightTrackList::Records& records) {
        return std::make_pair(records[0]->colourActive, records[1]->colourActive);
    });
    EXPECT_FALSE(playing.first) << "a track of unchanged steps ends on its first look";
    EXPECT_TRUE(playing.second) << "the other light's long fade goes on";
}

TEST_F(LightsWindowedTest, ALitModelTakesTheFadedColourOnScreen) {
    irr::scene::ISceneManager* scene = rig->environment.Device().SceneManager();
    // The camera looks from z = -30 at a 10-unit cube at the origin.
    scene->getActiveCamera()->setPosition({0, 0, -30});
    scene->getActiveCamera()->setTarget({0, 0, 0});
    irr::scene::IMeshSceneNode* cube = scene->addCubeSceneNode(10);
    cube->setMaterialFlag(irr::video::EMF_LIGHTING, true);
    // Black ambient, white diffuse: only the light's diffuse colour can colour the cube.
    cube->getMaterial(0).AmbientColor = irr::video::SColor(255, 0, 0, 0);
    cube->getMaterial(0).DiffuseColor = irr::video::SColor(255, 255, 255, 255);
    // Type 0 light at z = -40, behind the camera, with radius 1000 so the cube lies well inside
    // its reach.
    ASSERT_TRUE(lights->AddLight("Game", "Cards", {0, 0, -40}, kBlack, 1000, 0));
    // Black to red over 0.1 s, two frames at 20 per second; four drawn frames carry it to full
    // red.
    ASSERT_EQ(lights->FadeLight("Game", "Cards", kBlack, irr::video::SColorf(1, 0, 0, 1), 0.1f), 1);
    for (int frame = 0; frame < 4; ++frame) DrawFrame();
    // Pixel 160, 120 is the centre of the 320 by 240 window.
    const uint32_t centre = rig->environment.Device().CaptureFrame().At(160, 120);
    // Red is taken from bits 16 to 23 and must be strong; green (bits 8 to 15) and blue (bits 0 to
    // 7) must stay low.
    EXPECT_GT((centre >> 16) & 0xFF, 0x80u) << std::hex << centre;
    EXPECT_LT((centre >> 8) & 0xFF, 0x20u) << std::hex << centre;
    EXPECT_LT(centre & 0xFF, 0x20u) << std::hex << centre;
}

}  // namespace
}  // namespace tavn
