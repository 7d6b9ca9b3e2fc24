// The game scene as the game starts: built from the build's own media archives on the OpenGL
// driver in a window, it holds every font, text item, card, light, fire and drum the screens use,
// in the places and looks they are given, and a media table that yields nothing stops the game.
#include "app/ProcessObjects.h"
#include "core/EnvironmentRig.h"
#include "game/GameMain.h"
#include "game/GameSettingsDefinition.h"
#include "game/highscores/HighScoreTexts.h"
#include "game/scene/GameScene.h"
#include "game/scene/NamedMedia.h"
#include "render/CImage2D.h"
#include "render/CText2D.h"
#include "scene/CNode3D.h"
#include "support/TestFolder.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstddef>
#include <memory>
#include <optional>
#include <string>

namespace wyndale {
namespace {

using tavn::CImage2D;
using tavn::CNode3D;
using tavn::CText2D;
using tavn::test::DisplayGuard;
using tavn::test::TestFolder;

// The driver type is written into the creation parameters to open the window on OpenGL. The layer
// numbers are the table layers the tests expect the scene's items in.
constexpr int32_t kOpenGlDriver = 7;
constexpr int kGameLayer = 0;
constexpr int kMenuLayer = 2;
constexpr int kOverlayLayer = 30;

// Which terminal the scene is built for.
struct Terminal {
    // Prepare writes this into the game settings as the price in slot 0.
    int32_t priceOfPlay = 100;
    // Prepare copies this into the archive selection before the scene is initialised.
    bool secondArchive = false;
    // When this is set, Prepare stores "yes" in the GoldenTicketGame-Game variable.
    bool goldenTicketGame = false;
};

// Each test starts with a fresh window and an empty GameScene. Only the drum test closes and
// reopens it within one test.
class GameSceneTest : public ::testing::Test {
protected:
    void SetUp() override {
        // Without a display the test is skipped before anything is built, and TearDown then finds
        // objects null and does nothing.
        if (!DisplayGuard::Available()) GTEST_SKIP() << "no display";
        guard = std::make_unique<DisplayGuard>();
        // Links the first archive and the sound archive into the test folder so that loading media
        // can read them.
        folder.LinkRunFiles({kFirstArchive, "Sounds.fsp"});
        OpenScene();
    }

    void TearDown() override { CloseScene(); }

    // The process's objects with the window open on the OpenGL driver, and an empty scene.
    void OpenScene() {
        // The settings come from the terminal build. The archive gets its name and the config's
        // password before high scores load and the environment is created.
        objects = std::make_unique<tavn::ProcessObjects>(tavn::ProcessConfig::FromTerminalBuild(MakeGameSettingsDefinition({})));
        objects->archive.SetArchiveName(kFirstArchive);
        objects->archive.SetPassword(objects->config.archivePassword);
        objects->highScores.Load();
        objects->environment.SetOptions({false, "Wyndale", "scene test"});
        tavn::EngineCreationParameters record = WyndaleCreationParameters();
        // Only the driver differs from the game's own creation parameters.
        record.DriverType = kOpenGlDriver;
        // If this assertion fails, OpenScene returns early and scene stays null.
        ASSERT_TRUE(objects->environment.CreateEnvironment(record));
        scene = std::make_unique<GameScene>(*objects);
    }

    void CloseScene() {
        // Does nothing when no scene was opened or it was already closed, so TearDown after the
        // drum test's own CloseScene is a no-op.
        if (!objects) return;
        // The scene is built on *objects, so it is released first. Media go while the environment
        // still exists, then the environment is torn down and the objects freed.
        scene.reset();
        objects->ReleaseMedia();
        objects->environment.TeardownEnvironment();
        objects.reset();
    }

    // Called between OpenScene and InitialiseGameScene so that initialisation sees the terminal's
    // settings.
    void Prepare(const Terminal& terminal) {
        objects->gameSettings.SetPriceOfPlay(0, terminal.priceOfPlay);
        objects->archive.secondArchive = terminal.secondArchive;
        if (terminal.goldenTicketGame) objects->services.Variables().SetVariable("GoldenTicketGame-Game", "yes");
    }

    template <class T>
    T* Item(const char* name, int index = 0) {
        // FindNamed gives null for a missing name or an item of another kind, so callers can
        // assert not-null rather than receive the library's last found item.
        return FindNamed<T>(objects->media, name, index);
    }

    // The strongest blue of the text's opaque pixels: what its gradient's bottom colour shows.
    static int StrongestBlue(CImage2D& text) {
        // Returns -1 when the pixels cannot be locked. Otherwise it reads four bytes per pixel and
        // steps rows by Pitch, which may exceed 4 * Width.
        const uint8_t* pixels = text.LockPixels();
        if (pixels == nullptr) return -1;
        int strongest = 0;
        for (int y = 0; y < text.Height(); ++y) {
            for (int x = 0; x < text.Width(); ++x) {
                const uint8_t* pixel = pixels + static_cast<ptrdiff_t>(y) * text.Pitch() + 4 * x;  // blue, green, red, alpha
                // Only fully opaque pixels count, so partly transparent edges do not affect the
                // result.
                if (pixel[3] == 0xFF) strongest = std::max<int>(strongest, pixel[0]);
            }
        }
        text.UnlockPixels();
        return strongest;
    }

    // Contains takes a non-const pointer, hence the cast.
    bool InLayer(const CImage2D* image, int layer) { return objects->environment.Tables().Layer(layer).Contains(const_cast<CImage2D*>(image)); }

    // Whether a light of the game's group exists and whether it shines.
    std::optional<bool> LightShines(const std::string& name) {
        // Gives nullopt when no record of kGameLights has this name and a light. Otherwise it
        // gives that light's visibility, and the first match wins.
        return objects->lightAnimator.Tracks().WithRecords([&](auto& records) -> std::optional<bool> {
            for (const auto& record : records) {
                if (record->group == kGameLights && record->name == name && record->light) return record->light->isVisible();
            }
            return std::nullopt;
        });
    }

    // The members are destroyed in reverse order: the scene before the objects, the objects before
    // the display guard, and the folder last.
    TestFolder folder;
    std::unique_ptr<DisplayGuard> guard;
    std::unique_ptr<tavn::ProcessObjects> objects;
    std::unique_ptr<GameScene> scene;
};

TEST_F(GameSceneTest, FontsTextsCardsAndLightsAreReadyForTheScreens) {
    // The frame count is read before initialising to show that the loading picture is drawn
    // exactly once.
    const int32_t framesBefore = objects->environment.FrameCounter();
    ASSERT_TRUE(InitialiseGameScene(*scene));
    EXPECT_EQ(objects->environment.FrameCounter() - framesBefore, 1) << "the loading picture shows for one frame";
    // No overlay image may still have "loading" in its name.
    objects->environment.Tables().Layer(kOverlayLayer).ForEach([](tavn::LayerItem* item, const auto&) {
        const auto* image = dynamic_cast<CImage2D*>(item);
        EXPECT_TRUE(image == nullptr || image->Name().find("loading") == std::string::npos) << "the loading picture is gone";
    });

    struct FontCase {
        const char* name;
        int size;
        uint32_t top, bottom;
        int shadowOffset;
    };
    // Each font needs outline, gradient and shadow on, gradient direction 4, and the given size,
    // top and bottom colours and shadow offset. The colours are written alpha first.
    for (const FontCase& expected : {FontCase{"Game Font", 38, 0xFFFF0000, 0xFFFFFF00, 3},
                                     FontCase{"Edmunds Font", 52, 0xFFFF0000, 0xFFFFFFFF, 2},  // its top turned red for the cashpot
                                     FontCase{"CardScore Font", 52, 0xFFFF0000, 0xFFFFFFFF, 1},
                                     FontCase{"HighScore Font", 42, 0xFFFFFF00, 0xFFFFFFFF, 2},
                                     FontCase{"Large overlay font", 208, 0xFFFFFF00, 0xFFFF0000, 8},
                                     FontCase{"Options Font", 64, 0xFFFFFF00, 0xFFFF0000, 5}}) {
        const CText2D* font = scene->Font(expected.name);
        ASSERT_NE(font, nullptr) << expected.name;
        EXPECT_EQ(font->size, expected.size) << expected.name;
        EXPECT_TRUE(font->outlineOn && font->gradientOn && font->shadowOn) << expected.name;
        EXPECT_EQ(font->gradientColour1, expected.top) << expected.name;
        EXPECT_EQ(font->gradientColour2, expected.bottom) << expected.name;
        EXPECT_EQ(font->gradientDirection, 4) << expected.name;
        EXPECT_EQ(font->shadowX, expected.shadowOffset) << expected.name;
    }
    // A name that is not a font gives null.
    EXPECT_EQ(scene->Font("Mood Music"), nullptr);

    struct TextCase {
        const char* name;
        int index;
        int layer;
        float x, y;
        int alignX;
        bool shown;
    };
    // The panel's labels: each value prints under its label in play.
    for (const TextCase& expected : {TextCase{"Score", 1, kGameLayer, 790, 95, tavn::AlignRight, false},
                                     TextCase{"Target Score", 0, kGameLayer, 790, 63, tavn::AlignRight, false},
                                     TextCase{"Bank", 0, kMenuLayer, 100, 50, tavn::AlignCentre, true},
                                     TextCase{"Credit", 0, kMenuLayer, 700, 50, tavn::AlignCentre, true},
                                     TextCase{"Game Timer", 1, kGameLayer, 400, 25, tavn::AlignCentre, false},
                                     TextCase{"Disclaimer", 0, kOverlayLayer, 440, 585, tavn::AlignCentre, false},
                                     TextCase{"Current Runs", 1, kGameLayer, 10, 22, tavn::AlignLeft, false},
                                     TextCase{"Best Runs", 1, kGameLayer, 10, 95, tavn::AlignLeft, false},
                                     TextCase{"Cashpot Title", 0, kGameLayer, 100, 500, tavn::AlignCentre, false},
                                     TextCase{"HighScore Title", 0, kGameLayer, 400, 50, tavn::AlignCentre, false},
                                     TextCase{"HighScore Name", 2, kGameLayer, 200, 125 + 2 * 42, tavn::AlignCentre, false},
                                     TextCase{"HighScore Score", 3, kGameLayer, 400, 125 + 3 * 42 + 16, tavn::AlignCentre, false},
                                     TextCase{"HighScore Date", 9, kGameLayer, 600, 125 + 9 * 42 + 16, tavn::AlignCentre, false}}) {
        // The index is the copy index. High-score rows sit 42 apart from y 125, with score and
        // date 16 lower than the name, so row 3's score sits at 125 + 126 + 16 = 267.
        const CImage2D* text = Item<CImage2D>(expected.name, expected.index);
        ASSERT_NE(text, nullptr) << expected.name;
        EXPECT_TRUE(InLayer(text, expected.layer)) << expected.name;
        // A width above 1 shows that the text was rendered into the image.
        EXPECT_GT(text->Width(), 1) << expected.name << " holds its text";
        EXPECT_FLOAT_EQ(text->x, expected.x) << expected.name;
        EXPECT_FLOAT_EQ(text->y, expected.y) << expected.name;
        EXPECT_EQ(text->alignX, expected.alignX) << expected.name;
        EXPECT_EQ(text->visible, expected.shown) << expected.name;
    }
    // Fitted texts take the size of their limit (their margins for outline and shadow aside),
    // where the font's own size would make them far larger.
    struct FitCase {
        const char* name;
        int index;
        int width, height;  // the limit, one of them
    };
    for (const FitCase& expected : {FitCase{"YES", 0, 200, 0}, FitCase{"Collect", 0, 0, 150}, FitCase{"TakeDeck:Message", 0, 500, 0},
                                    FitCase{"Drum keys letter", 0, 0, 64}, FitCase{"Drum keys letter", 27, 0, 40}}) {
        const CImage2D* text = Item<CImage2D>(expected.name, expected.index);
        ASSERT_NE(text, nullptr) << expected.name;
        // Only the nonzero limit is checked, within a tenth of it. A width limit of 200 accepts
        // 180 to 220.
        const int size = expected.width > 0 ? text->Width() : text->Height();
        const int limit = expected.width > 0 ? expected.width : expected.height;
        EXPECT_NEAR(size, limit, limit / 10) << expected.name << " " << expected.index;
    }
    // The accept message lives in the overlay layer, above the game.
    EXPECT_TRUE(InLayer(Item<CImage2D>("Accept:Message"), kOverlayLayer));

    // The scene holds 24 letter images, all in the overlay layer and all hidden.
    ASSERT_EQ(scene->letters.size(), 24u);
    for (const CImage2D* letter : scene->letters) EXPECT_TRUE(InLayer(letter, kOverlayLayer) && !letter->visible);

    // faceMaterial indexes the material that carries the card face. It must be found for the
    // per-card checks to mean anything.
    ASSERT_GE(scene->faceMaterial, 0);
    for (int value = 0; value < kCardObjects; ++value) {
        const CNode3D* card = scene->cards[value];
        ASSERT_NE(card, nullptr) << value;
        ASSERT_NE(scene->faceTextures[value], nullptr) << value;
        // Each card's texture must differ from the previous value's. For value 0 the comparison is
        // with null, which the assertion above already rules out.
        EXPECT_NE(value > 0 ? scene->faceTextures[value - 1] : nullptr, scene->faceTextures[value]) << value;
        EXPECT_EQ(card->SceneNode()->getMaterial(scene->faceMaterial).getTexture(0), scene->faceTextures[value]) << value;
        // Each card is scaled to 0.775 on X.
        EXPECT_FLOAT_EQ(card->Scale().X, 0.775f) << value;
    }

    // false means the light was found and is dark. A missing light gives nullopt and fails too.
    for (const char* light : {"Options", "Cards", "General", "Enter Highscore"}) EXPECT_EQ(LightShines(light), false) << light;
    // The backdrop and the play drum are shown from the start.
    const CNode3D* backdrop = Item<CNode3D>("Game Scene");
    ASSERT_NE(backdrop, nullptr);
    EXPECT_TRUE(backdrop->IsVisible());
    EXPECT_TRUE(Item<CNode3D>("Play Drum")->IsVisible());
}

TEST_F(GameSceneTest, TheHighScoreRowsBelowTheTopThreeAreGreyAndTheHighlightedNameBlinks) {
    ASSERT_TRUE(InitialiseGameScene(*scene));
    // Names run from yellow at the top to the row's bottom colour: white, or grey below the top three.
    EXPECT_GT(StrongestBlue(*Item<CImage2D>(kHighScoreNameItem, 2)), 160);
    EXPECT_LT(StrongestBlue(*Item<CImage2D>(kHighScoreNameItem, 3)), 100);

    constexpr int kTableLayer = 1;
    constexpr int kHighlighted = 4;
    // The texts are rendered into the current layer, so switching to layer 1 first shows that
    // every row's texts move out of the game layer.
    objects->environment.Tables().SetCurrentLayer(kTableLayer);
    RenderHighScoreTexts(*scene, kHighlighted);
    for (int row = 0; row < kHighScoreRows; ++row) {
        for (const char* column : {kHighScoreNameItem, kHighScoreScoreItem, kHighScoreDateItem}) {
            const CImage2D* text = Item<CImage2D>(column, row);
            EXPECT_TRUE(InLayer(text, kTableLayer) && !InLayer(text, kGameLayer)) << column << " " << row;
        }
        // Only the highlighted row's name blinks, at kHighlightBlinkSeconds; every other name has
        // interval 0.
        EXPECT_FLOAT_EQ(Item<CImage2D>(kHighScoreNameItem, row)->blinkInterval, row == kHighlighted ? kHighlightBlinkSeconds : 0) << row;
    }
    EXPECT_TRUE(InLayer(Item<CImage2D>(kHighScoreTitleItem), kTableLayer));
}

TEST_F(GameSceneTest, TheTerminalDecidesTheDrumLabelTheFiresAndTheGoldenTicketArtwork) {
    struct Case {
        Terminal terminal;
        const char* playDrumLabel;
        bool fires;
        bool goldenTicketArtwork;
    };
    // There are two terminals: price 100 with plain settings, and price 50 with the second archive
    // and the golden ticket set.
    for (const Case& expected : {Case{{100, false, false}, "DrumT.png", true, false}, Case{{50, true, true}, "DrumT_50p.png", false, true}}) {
        SCOPED_TRACE(expected.terminal.priceOfPlay);
        // The first pass uses the scene SetUp opened. CloseScene at the end of each pass nulls it,
        // so the next pass opens anew.
        if (!scene) OpenScene();
        Prepare(expected.terminal);
        ASSERT_TRUE(InitialiseGameScene(*scene));

        const CNode3D* playDrum = Item<CNode3D>("Play Drum");
        ASSERT_NE(playDrum, nullptr);
        // FindMaterial gives -1 when the drum holds no material with that texture name, so the
        // other label must be absent.
        EXPECT_GE(playDrum->FindMaterial(expected.playDrumLabel, 0), 0);
        EXPECT_EQ(playDrum->FindMaterial(expected.terminal.priceOfPlay == 50 ? "DrumT.png" : "DrumT_50p.png", 0), -1);

        // Both fires exist only for the first terminal, both as scene members and as objects in
        // their media items.
        EXPECT_EQ(scene->optionsFire.has_value(), expected.fires);
        EXPECT_EQ(scene->gameplayFire.has_value(), expected.fires);
        for (const char* fire : {"Options fire", "Gameplay fire"}) EXPECT_EQ(objects->media.FindItem(fire, 0)->HasObject(), expected.fires) << fire;

        for (int ticket = 0; ticket < 3; ++ticket) {
            const CNode3D* node = Item<CNode3D>("GoldenTicket#Tickets", ticket);
            ASSERT_NE(node, nullptr);
            // All three ticket copies exist as nodes, but hold a scene node only with the artwork,
            // and stay hidden either way.
            EXPECT_EQ(node->SceneNode() != nullptr, expected.goldenTicketArtwork) << ticket;
            EXPECT_FALSE(node->IsVisible()) << ticket;
        }
        // The panel becomes a rectangle node with the artwork and a model node without it.
        EXPECT_EQ(Item<CNode3D>("GoldenTicket#Panel")->Kind(), expected.goldenTicketArtwork ? tavn::kRectangleNode : tavn::kModelNode);
        // Closing here leaves TearDown nothing to do after the last pass.
        CloseScene();
    }
}

TEST_F(GameSceneTest, AMediaTableThatYieldsNothingStopsTheGame) {
    // An empty name ends a table at once, so this table loads no items.
    const tavn::MediaEntry nothing[] = {{"", nullptr, 1, {}}};
    EXPECT_FALSE(InitialiseGameScene(*scene, nothing));
    // The failure is reported with the function's tag before the game asks to quit.
    EXPECT_NE(objects->services.LastReport().find("[ InitialiseGameScene ] Unable to load game media library"), std::string::npos)
        << objects->services.LastReport();
    EXPECT_TRUE(objects->services.QuitRequested());
    // The loading picture is removed on failure too.
    EXPECT_TRUE(objects->environment.Tables().Layer(kOverlayLayer).Empty()) << "the loading picture is gone";
}

}  // namespace
}  // namespace wyndale
