// The game scene, built once as the game starts: the loading picture, the media table, the
// backdrop, cards, lights, fires and drums, the fonts, and every text item of the game, menu and
// high-score screens, each stage a short function of its own and run in order.
#include "game/scene/GameScene.h"

#include "app/ProcessObjects.h"
#include "game/GameMediaTable.h"
#include "game/highscores/HighScoreTexts.h"
#include "game/scene/GameSceneStages.h"
#include "game/scene/NamedMedia.h"
#include "game/scene/SceneGroups.h"
#include "render/CImage2D.h"
#include "render/CSound.h"
#include "render/CText2D.h"
#include "scene/CNode3D.h"

#include <cstdint>
#include <optional>
#include <string>
#include <thread>

namespace wyndale {

namespace {

using irr::core::vector3df;
using irr::video::SColor;
using irr::video::SColorf;
using tavn::CImage2D;
using tavn::CNode3D;
using tavn::CText2D;

// The module name that ReportError receives together with kMediaNotLoaded when LoadMediaTable
// finds nothing to load.
constexpr const char* kModule = "InitialiseGameScene";
constexpr const char* kMediaNotLoaded = "Unable to load game media library";

// MakeTextItem checks for this value and then adds the image to no layer table, so a real layer
// number must never be -1.
constexpr int kNoLayer = -1;       // the screen that shows the item chooses its layer

// Packed 32-bit colours, the form the font gradient fields take; the fonts' outline and shadow
// colours below use the same packing.
constexpr uint32_t kOpaqueWhite = 0xFFFFFFFF;
constexpr uint32_t kOpaqueRed = 0xFFFF0000;
constexpr uint32_t kOpaqueYellow = 0xFFFFFF00;
// LightWithBlackSpecular passes this as the specular colour of every object it dresses; kMeshWhite
// goes to SetMeshColour for the backdrop mesh.
const SColor kSpecularBlack(0, 0, 0, 0);
const SColor kMeshWhite(255, 255, 255, 255);

// Material flags by the game's numbering.
constexpr int kTrilinearFilter = 8;
// DressCards sets this flag and the trilinear one on every card it finds.
constexpr int kAnisotropicFilter = 9;
// PutTexture replaces only this layer and leaves any other texture layer of the material as it
// was.
constexpr int kBaseTextureLayer = 0;  // the texture layer a material's picture is on

// Finds through FindNamed, so the result is null when the index-th item is missing, carries
// another name or does not hold a T; index picks the copy and defaults to the first.
template <class T>
T* Find(GameScene& scene, const char* name, int index = 0) {
    return FindNamed<T>(scene.objects.media, name, index);
}

// The frame tables of the environment, whose layers take the 2D images: the loading picture, the
// text items and the overlay letters.
tavn::FrameTables& Tables(GameScene& scene) { return scene.objects.environment.Tables(); }

// Lighting on with a black specular colour and every other colour left unset; used on the cards,
// backdrop, tomahawk, drums and drum keys.
void LightWithBlackSpecular(CNode3D& node) {
    node.SetMaterialColours(true, nullptr, kSpecularBlack, std::nullopt, std::nullopt, std::nullopt);
}

// Passes lighting off together with a texture name and no colours, where LightWithBlackSpecular
// passes no name; DressBackdropMaterials calls it once for the sky and once for each hill texture.
void SwitchOffLighting(CNode3D& node, const char* textureName) {
    node.SetMaterialColours(false, textureName, std::nullopt, std::nullopt, std::nullopt, std::nullopt);
}

// --- Loading picture and media -------------------------------------------------------------------

constexpr const char* kLoadingPicture = "loading.jpg";
// Written straight into the loading picture's x and y by ShowLoadingPicture.
constexpr float kScreenCentreX = 400;
constexpr float kScreenCentreY = 300;
// Used only while loading; DressTomahawk later sets kSceneClearColour.
constexpr tavn::ClearColour kLoadingClearColour{0, 0, 0};

// One frame of the loading picture, drawn as every screen draws its frames.
void DrawOneFrame(tavn::Environment& environment) {
    environment.FlushInput();
    environment.BeginFrame();
    std::this_thread::yield();
    environment.ClearInputEdges();
    environment.EndFrame();
    environment.ClearInputEdges();
}

// The picture is owned by build.loadingPicture so it outlives this stage, while the overlay layer
// gets only a raw pointer; it is freed by FreeLoadingPicture, or by SceneBuild's destructor when
// an earlier stage fails.
bool ShowLoadingPicture(SceneBuild& build) {
    tavn::ProcessObjects& objects = build.scene.objects;
    build.loadingPicture = std::make_unique<CImage2D>(objects.images, kLoadingPicture);
    build.loadingPicture->x = kScreenCentreX;
    build.loadingPicture->y = kScreenCentreY;
    Tables(build.scene).Layer(kOverlayLayer).Add(build.loadingPicture.get());
    objects.environment.Device().SetClearColour(kLoadingClearColour);
    DrawOneFrame(objects.environment);
    return true;
}

// Any positive count from LoadMedia counts as success; zero or less reports the error, asks the
// process to quit and returns false, so InitialiseGameScene runs no later stage.
bool LoadMediaTable(SceneBuild& build) {
    tavn::ProcessObjects& objects = build.scene.objects;
    if (objects.media.LoadMedia(build.mediaTable, false) > 0) return true;
    objects.services.ReportError(kModule, "%s", kMediaNotLoaded);
    objects.services.RaiseQuitRequest();
    return false;
}

// The last stage, so the picture stays on screen until every other stage has run.
bool FreeLoadingPicture(SceneBuild& build) {
    build.loadingPicture.reset();
    return true;
}

// --- Backdrop, music, cards --------------------------------------------------------------------

constexpr const char* kBackdropItem = "Game Scene";
constexpr const char* kBackdropModel = "Background.3DS";
constexpr const char* kFallbackBackdropModel = "Wyndale.X";
constexpr const char* kSkyTexture = "Sky-Back.jpg";
// DressBackdropMaterials walks 1 to 4 and names Mount-1.png to Mount-4.png from it.
constexpr int kHillRanges = 4;

// A missing backdrop item is not a failure. If the main model loads the stage ends there;
// otherwise the fallback model is tried, and only its failure stops the whole build. A backdrop on
// the fallback model is hidden here, but DressBackdropMaterials, which runs later, sets it visible
// again.
bool LoadBackdrop(SceneBuild& build) {
    CNode3D* backdrop = Find<CNode3D>(build.scene, kBackdropItem);
    if (backdrop == nullptr || backdrop->LoadModel(kBackdropModel)) return true;
    if (!backdrop->LoadModel(kFallbackBackdropModel)) return false;
    backdrop->SetVisible(false);
    return true;
}

// A missing music item is skipped; the loop starts while the rest of the scene is still being
// built.
bool PlayMoodMusic(SceneBuild& build) {
    if (tavn::CSound* music = Find<tavn::CSound>(build.scene, "Mood Music")) music->PlayLooped();
    return true;
}

constexpr float kCardScale = 0.775f;

// Card values run from 0 while the file numbers start at 1: value 0 gives "Card-1.png" and value
// 51 gives "Card-52.png".
std::string CardFaceName(int value) { return "Card-" + std::to_string(value + 1) + ".png"; }

// The face material index is looked up once, on card 0 by the texture Card-1.png, and the same
// index is used for all 52 cards. It is -1 when card 0 is missing, and PutTexture then changes
// nothing.
bool DressCards(SceneBuild& build) {
    GameScene& scene = build.scene;
    CNode3D* first = Find<CNode3D>(scene, "Card", 0);
    scene.faceMaterial = first != nullptr ? first->FindMaterial(CardFaceName(0), 0) : -1;
    for (int value = 0; value < kCardObjects; ++value) {
        CNode3D* card = Find<CNode3D>(scene, "Card", value);
        scene.cards[value] = card;
        // A missing card leaves its cards and faceTextures entries null, as the arrays start
        // zeroed and the texture lookup is skipped.
        if (card == nullptr) continue;
        card->SetUniformScale(kCardScale);
        LightWithBlackSpecular(*card);
        scene.faceTextures[value] = tavn::GetTexture(scene.objects.images, CardFaceName(value));
        PutTexture(*card, scene.faceMaterial, scene.faceTextures[value]);
        card->SetMaterialFlag(kTrilinearFilter, true);
        card->SetMaterialFlag(kAnisotropicFilter, true);
    }
    return true;
}

// --- Lights ------------------------------------------------------------------------------------

constexpr int kSpotLight = 1;
// The light type numbers AddLight takes; kSpotLight is also the type given to each fire's light.
constexpr int kDirectionalLight = 2;

struct SceneLight {
    const char* name;
    vector3df position;
    SColorf colour;
    float radius;
    int type;
};

// Each light is added to group kGameLights and switched straight off, so it stays dark until
// something switches it on by name.
void AddSwitchedOffLight(GameScene& scene, const SceneLight& light) {
    scene.lights.AddLight(kGameLights, light.name, light.position, light.colour, light.radius, light.type);
    scene.lights.LightOff(kGameLights, light.name);
}

// The options light has the largest radius (1750) and the general light sits at the origin with
// radius 200; the entry light is added by a separate, later stage.
bool AddGameLights(SceneBuild& build) {
    static const SceneLight kLights[] = {
        {kOptionsLight, {0, 30.78f, -111.975f}, {1.75f, 1.75f, 1.75f, 1.0f}, 1750, kSpotLight},
        {kCardsLight, {40.441f, 8.149f, -111.975f}, {2.5f, 2.5f, 2.5f, 1.0f}, 750, kSpotLight},
        {kGeneralLight, {0, 0, 0}, {0.75f, 0.75f, 0.75f, 1.0f}, 200, kSpotLight},
    };
    for (const SceneLight& light : kLights) AddSwitchedOffLight(build.scene, light);
    return true;
}

// Sits at the cards light's position but is directional, with a radius of 100.
bool AddEntryLight(SceneBuild& build) {
    AddSwitchedOffLight(build.scene, {kEntryLight, {40.441f, 8.149f, -111.975f}, {0.75f, 0.75f, 0.75f, 1.0f}, 100,
                                      kDirectionalLight});
    return true;
}

// --- Backdrop materials, tomahawk, fires, drums ------------------------------------------------

constexpr tavn::ClearColour kSceneClearColour{0, 9, 26};

// Nothing happens without a backdrop item. The mesh colour is set on frame 0 of the mesh, and only
// when the node has one; the sky and the four hill textures then have lighting switched off.
bool DressBackdropMaterials(SceneBuild& build) {
    CNode3D* backdrop = Find<CNode3D>(build.scene, kBackdropItem);
    if (backdrop == nullptr) return true;
    LightWithBlackSpecular(*backdrop);
    if (backdrop->Mesh() != nullptr) build.scene.objects.media.SetMeshColour(backdrop->Mesh()->getMesh(0), kMeshWhite, kSkyTexture);
    SwitchOffLighting(*backdrop, kSkyTexture);
    backdrop->SetVisible(true);
    for (int range = 1; range <= kHillRanges; ++range) {
        // The temporary string lasts until the end of the full expression, so the pointer from
        // c_str stays valid for the call.
        SwitchOffLighting(*backdrop, ("Mount-" + std::to_string(range) + ".png").c_str());
    }
    return true;
}

// The clear colour changes whether or not a tomahawk item exists.
bool DressTomahawk(SceneBuild& build) {
    if (CNode3D* tomahawk = Find<CNode3D>(build.scene, "Tomahawk")) LightWithBlackSpecular(*tomahawk);
    build.scene.objects.environment.Device().SetClearColour(kSceneClearColour);
    return true;
}

// The media library holds a fire as a name for it; the flicker owns the fire itself.
struct FireNotOwned {
    void operator()(tavn::LightFlickerRecord*) const {}
};

// When CreateFire gives a null handle, nothing is registered and none is returned. Otherwise the
// handle is stored as media item index 0 of that name and also returned for GameScene's optional
// fields.
std::optional<tavn::FireHandle> LightFire(GameScene& scene, const char* item, const tavn::FireDescription& description) {
    const tavn::FireHandle fire = scene.fires.CreateFire(description);
    if (fire == nullptr) return std::nullopt;
    scene.objects.media.SetMedia(item, 0, tavn::MediaObject(std::unique_ptr<tavn::LightFlickerRecord, FireNotOwned>(fire)),
                                 tavn::MediaKind::EngineObject);
    return fire;
}

// Texture, extent, minimum life of 100, spread of 12, particle size 4 by 4 and light type are the
// same for every fire; callers set only the particle rate, the maximum life and whether the fire
// carries a light.
tavn::FireDescription FireAt(const vector3df& position, int perSecondMin, int perSecondMax, int lifeMax, bool withLight) {
    tavn::FireDescription fire;
    fire.textureName = "fire.png";
    fire.extent = {0.125f, 0, 0.125f};
    fire.particlesPerSecondMin = perSecondMin;
    fire.particlesPerSecondMax = perSecondMax;
    fire.lifeMin = 100;
    fire.lifeMax = lifeMax;
    fire.spread = 12;
    fire.position = position;
    fire.particleSize = {4, 4};
    fire.withLight = withLight;
    fire.lightType = kSpotLight;
    return fire;
}

// With the second archive, both optional fields stay empty and neither fire item is set. A fire
// that fails to be created leaves its field empty without failing the build.
bool LightFires(SceneBuild& build) {
    GameScene& scene = build.scene;
    if (scene.SecondArchive()) return true;
    // From 20 to 60 particles a second, living 100 to 250, with a light; the gameplay fire has 30
    // to 80, living 100 to 200, and no light.
    scene.optionsFire = LightFire(scene, "Options fire", FireAt({-6.117f, 0.475f, -62.964f}, 20, 60, 250, true));
    scene.gameplayFire = LightFire(scene, "Gameplay fire", FireAt({51.646f, 0.475f, -62.964f}, 30, 80, 200, false));
    return true;
}

// Compared with the price that PriceOfPlay(0) reports.
constexpr int32_t kFiftyPence = 50;
constexpr const char* kPlayDrumLabel = "DrumT.png";
constexpr const char* kFiftyPencePlayDrumLabel = "DrumT_50p.png";

// All three drums share one z and are skipped when missing. When the first price of play equals
// kFiftyPence, the play drum's material showing DrumT.png gets DrumT_50p.png instead; if no
// material matches, PutTexture rejects the index and nothing changes.
bool PlaceDrums(SceneBuild& build) {
    struct Drum {
        const char* item;
        vector3df position;
    };
    static const Drum kDrums[] = {
        {"Info Drum", {1.212f, 2.514f, -39.548f}},
        {"Play Drum", {7.776f, 3.157f, -39.548f}},
        {"Menu Drum", {-5.409f, 2.778f, -39.548f}},
    };
    GameScene& scene = build.scene;
    for (const Drum& drum : kDrums) {
        CNode3D* node = Find<CNode3D>(scene, drum.item);
        if (node == nullptr) continue;
        node->SetPosition(drum.position.X, drum.position.Y, drum.position.Z);
        LightWithBlackSpecular(*node);
        node->SetVisible(true);
    }
    CNode3D* play = Find<CNode3D>(scene, "Play Drum");
    if (play != nullptr && scene.objects.gameSettings.PriceOfPlay(0) == kFiftyPence) {
        PutTexture(*play, play->FindMaterial(kPlayDrumLabel, 0), tavn::GetTexture(scene.objects.images, kFiftyPencePlayDrumLabel));
    }
    return true;
}

// --- Fonts -------------------------------------------------------------------------------------

constexpr int kVerticalGradient = 4;
constexpr uint32_t kOutlineColour = 0xFF010101;
// Every font starts with its shadow on but in this colour; MakeDeckOfferTexts swaps in a different
// shadow for a while.
constexpr uint32_t kClearShadow = 0x00000000;

// One row per font; top and bottom are the two gradient colours.
struct FontLook {
    const char* item;
    const char* face;
    int size;
    int outlineWidth;
    uint32_t top;
    uint32_t bottom;
    int shadowOffset;
};

// The font takes the device's current anti-alias setting. Its ownership moves to the media library
// as a Text item at index 0 of look.item, which is where GameScene::Font finds it.
void MakeFont(GameScene& scene, const FontLook& look) {
    tavn::ProcessObjects& objects = scene.objects;
    auto font = std::make_unique<CText2D>(objects.images, objects.fonts, objects.environment.Device().AntiAliasInEffect());
    font->SetTrueTypeFont(look.face, look.size);
    font->outlineOn = true;
    font->outlineColour = kOutlineColour;
    font->outlineX = font->outlineY = look.outlineWidth;
    font->gradientOn = true;
    font->gradientColour1 = look.top;
    font->gradientColour2 = look.bottom;
    font->gradientDirection = kVerticalGradient;
    font->shadowOn = true;
    font->shadowColour = kClearShadow;
    font->shadowX = font->shadowY = look.shadowOffset;
    objects.media.SetMedia(look.item, 0, tavn::MediaObject(std::move(font)), tavn::MediaKind::Text);
}

// Text stages look fonts up by name and print nothing when one is missing, so this stage must stay
// ahead of them in kStages.
bool MakeFonts(SceneBuild& build) {
    constexpr const char* kTradingPost = "Trading Post NF.ttf::Trading Post NF";
    constexpr const char* kRustler = "RUSTLER_.TTF::Rustler";
    static const FontLook kFonts[] = {
        {kGameFont, kTradingPost, 38, 2, kOpaqueRed, kOpaqueYellow, 3},
        {kEdmundsFont, "edmunds.ttf::Edmunds", 52, 2, kOpaqueYellow, kOpaqueWhite, 2},
        {kCardScoreFont, kTradingPost, 52, 2, kOpaqueRed, kOpaqueWhite, 1},
        {kHighScoreFont, kRustler, 42, 2, kOpaqueYellow, kOpaqueWhite, 2},
        {kOverlayFont, kRustler, 208, 2, kOpaqueYellow, kOpaqueRed, 8},
        {kOptionsFont, kTradingPost, 64, 1, kOpaqueYellow, kOpaqueRed, 5},
    };
    for (const FontLook& look : kFonts) MakeFont(build.scene, look);
    return true;
}

// --- Text items --------------------------------------------------------------------------------

constexpr int kUnbounded = CText2D::kUnbounded;

// The limits a text is fitted to; none at all prints it at the font's own size.
struct Fit {
    // Both limits default to unbounded, and Plain is true only while both still are.
    int width = kUnbounded;
    int height = kUnbounded;
    bool Plain() const { return width == kUnbounded && height == kUnbounded; }
};
constexpr Fit kPlain{};
// Width(200) gives {200, unbounded}, so PrintToImageFit is bounded in width alone.
constexpr Fit Width(int width) { return {width, kUnbounded}; }
constexpr Fit Height(int height) { return {kUnbounded, height}; }
constexpr Fit Box(int width, int height) { return {width, height}; }

struct ScreenPoint {
    float x;
    float y;
};

enum class Edge { Centre, Left, Right };  // which point of the item its x gives
constexpr bool kShown = true;
constexpr bool kHidden = false;

// One row per text image; name and index pick the image from the media library.
struct TextItem {
    const char* name;
    int index;
    int layer;                       // or kNoLayer
    std::optional<ScreenPoint> at;   // none: placed by the screen that shows it
    Edge edge;
    bool shown;
    const char* text;                // none: printed by the screen that shows it
    const char* font;
    Fit fit;
};

// Centre breaks out of the switch, so it and any other value not listed end up at AlignCentre.
int AlignmentOf(Edge edge) {
    switch (edge) {
        case Edge::Left: return tavn::AlignLeft;
        case Edge::Right: return tavn::AlignRight;
        case Edge::Centre: break;
    }
    return tavn::AlignCentre;
}

// A missing font leaves the image unprinted without any report. A Plain fit prints at the font's
// own size; otherwise PrintToImageFit gets both limits, one of which may be unbounded.
void Print(GameScene& scene, CImage2D& image, const char* fontName, const Fit& fit, const char* text) {
    CText2D* font = scene.Font(fontName);
    if (font == nullptr) return;
    if (fit.Plain()) {
        font->PrintToImage(image, "%s", text);
    } else {
        font->PrintToImageFit(image, fit.width, fit.height, "%s", text);
    }
}

// A missing image skips the whole item. Text is printed before the image is put in a layer; an
// item with no position keeps the image's existing x and y, and vertical alignment is always
// centred.
void MakeTextItem(GameScene& scene, const TextItem& item) {
    CImage2D* image = Find<CImage2D>(scene, item.name, item.index);
    if (image == nullptr) return;
    if (item.text != nullptr) Print(scene, *image, item.font, item.fit, item.text);
    if (item.layer != kNoLayer) Tables(scene).Layer(item.layer).Add(image);
    if (item.at) {
        image->x = item.at->x;
        image->y = item.at->y;
    }
    image->alignX = AlignmentOf(item.edge);
    image->alignY = tavn::AlignCentre;
    image->visible = item.shown;
    image->overScene = true;  // the backdrop fills the whole screen
}

void MakeTextItems(GameScene& scene, std::span<const TextItem> items) {
    for (const TextItem& item : items) MakeTextItem(scene, item);
}

// Each panel value (item 0) stands under its label (item 1); the values are printed in play.
bool MakeScreenTexts(SceneBuild& build) {
    // For example, "Score" index 1 is printed "Score" in the Edmunds font fitted to height 42,
    // with its right edge at x 790 and y 95 on the game layer, hidden until shown.
    static const TextItem kTexts[] = {
        {"Score", 0, kGameLayer, ScreenPoint{790, 138}, Edge::Right, kHidden, nullptr, nullptr, kPlain},
        {"Score", 1, kGameLayer, ScreenPoint{790, 95}, Edge::Right, kHidden, "Score", kEdmundsFont, Height(42)},
        {"Target Score", 0, kGameLayer, ScreenPoint{790, 63}, Edge::Right, kHidden, "Target Score", kEdmundsFont, Height(42)},
        {"Target Score", 1, kGameLayer, ScreenPoint{790, 22}, Edge::Right, kHidden, nullptr, nullptr, kPlain},
        {"Target Score", 2, kNoLayer, std::nullopt, Edge::Centre, kHidden, "to Qualify", kEdmundsFont, Height(42)},
        {"Bank", 0, kMenuLayer, ScreenPoint{100, 50}, Edge::Centre, kShown, "BANK", kCardScoreFont, kPlain},
        {"Bank", 1, kMenuLayer, ScreenPoint{100, 115}, Edge::Centre, kShown, nullptr, nullptr, kPlain},
        {"Credit", 0, kMenuLayer, ScreenPoint{700, 50}, Edge::Centre, kShown, "CREDIT", kCardScoreFont, kPlain},
        {"Credit", 1, kMenuLayer, ScreenPoint{700, 115}, Edge::Centre, kShown, nullptr, nullptr, kPlain},
        {"Game Timer", 0, kGameLayer, ScreenPoint{400, 65}, Edge::Centre, kHidden, nullptr, nullptr, kPlain},
        {"Game Timer", 1, kGameLayer, ScreenPoint{400, 25}, Edge::Centre, kHidden, "Timer", kHighScoreFont, Box(110, 35)},
        {kTouchScreenMessage, 0, kNoLayer, std::nullopt, Edge::Centre, kHidden, "Touch screen to exit", kCardScoreFont,
         Box(600, 50)},
        {kOverlayMessage, 0, kOverlayLayer, std::nullopt, Edge::Centre, kHidden, nullptr, nullptr, kPlain},
        {"Disclaimer", 0, kOverlayLayer, ScreenPoint{440, 585}, Edge::Centre, kHidden,
         "Disclaimer, No more than fifty pounds can be won from any one game.", kEdmundsFont, Height(24)},
        {"Current Runs", 0, kGameLayer, ScreenPoint{10, 63}, Edge::Left, kHidden, nullptr, nullptr, kPlain},
        {"Current Runs", 1, kGameLayer, ScreenPoint{10, 22}, Edge::Left, kHidden, "Current Runs", kEdmundsFont, Height(42)},
        {"Best Runs", 0, kGameLayer, ScreenPoint{10, 138}, Edge::Left, kHidden, nullptr, nullptr, kPlain},
        {"Best Runs", 1, kGameLayer, ScreenPoint{10, 95}, Edge::Left, kHidden, "Record Runs", kEdmundsFont, Height(42)},
        // Sized for a two-digit count of the cards left.
        {"Card Count", 0, kGameLayer, std::nullopt, Edge::Centre, kHidden, "23", kHighScoreFont, Box(50, 40)},
    };
    // The static array converts to the span directly; its rows are made in order.
    MakeTextItems(build.scene, kTexts);
    return true;
}

// All four are hidden game-layer items with no position; "Prize" gets no text, so it is printed
// later.
bool MakePrizeTexts(SceneBuild& build) {
    static const TextItem kTexts[] = {
        {"Collect", 0, kGameLayer, std::nullopt, Edge::Centre, kHidden, "COLLECT", kOverlayFont, Height(150)},
        {"YES", 0, kGameLayer, std::nullopt, Edge::Centre, kHidden, "YES", kOverlayFont, Width(200)},
        {"NO", 0, kGameLayer, std::nullopt, Edge::Centre, kHidden, "NO", kOverlayFont, Width(200)},
        {"Prize", 0, kGameLayer, std::nullopt, Edge::Centre, kHidden, nullptr, nullptr, kPlain},
    };
    MakeTextItems(build.scene, kTexts);
    return true;
}

// Runs after MakeScreenTexts, so the earlier Edmunds items keep the top colour from MakeFonts,
// while these and the "Change Deck" text made after them get the red top.
bool MakeCashpotTexts(SceneBuild& build) {
    static const TextItem kTexts[] = {
        {"Cashpot Title", 0, kGameLayer, ScreenPoint{100, 500}, Edge::Centre, kHidden, "CASHPOT", kEdmundsFont, Height(62)},
        {"Cashpot Value", 0, kGameLayer, ScreenPoint{100, 545}, Edge::Centre, kHidden, nullptr, nullptr, kPlain},
        {"Cashpot Prize", 0, kGameLayer, ScreenPoint{100, 580}, Edge::Centre, kHidden, nullptr, nullptr, kPlain},
    };
    // The red top stays: what the game screen prints later with this font is red over white.
    if (CText2D* font = build.scene.Font(kEdmundsFont)) font->gradientColour1 = kOpaqueRed;
    MakeTextItems(build.scene, kTexts);
    return true;
}

// Because this runs after MakeCashpotTexts, "Change Deck" is printed with the red top set there.
bool MakeChangeDeckText(SceneBuild& build) {
    static const TextItem kText{"ChangeDeck", 0, kGameLayer, std::nullopt, Edge::Centre, kHidden, "Change Deck", kEdmundsFont,
                                Width(250)};
    MakeTextItem(build.scene, kText);
    return true;
}

// A copy of a font's four shadow fields, so they can be put back after a change.
struct ShadowSetting {
    bool on;
    uint32_t colour;
    int x;
    int y;
};

ShadowSetting ShadowOf(const CText2D& font) { return {font.shadowOn, font.shadowColour, font.shadowX, font.shadowY}; }

void SetShadow(CText2D& font, const ShadowSetting& shadow) {
    font.shadowOn = shadow.on;
    font.shadowColour = shadow.colour;
    font.shadowX = shadow.x;
    font.shadowY = shadow.y;
}

// The deck offer's words, each in a colour of its own over white with a heavy dark shadow; the
// overlay font's colours and shadow are as before afterwards.
bool MakeDeckOfferTexts(SceneBuild& build) {
    // Pairs each item with the gradient top colour it is printed in.
    struct OfferText {
        TextItem item;
        uint32_t top;
    };
    static const OfferText kTexts[] = {
        {{"TakeDeck:Message", 0, kOverlayLayer, std::nullopt, Edge::Centre, kHidden, "Take this deck?", kOverlayFont, Width(500)},
         0xFFFF00FF},
        {{"Accept:Message", 0, kOverlayLayer, std::nullopt, Edge::Centre, kHidden, "Accept", kOverlayFont, Width(300)}, 0xFF00FF00},
        {{"Reject:Message", 0, kOverlayLayer, std::nullopt, Edge::Centre, kHidden, "Reject", kOverlayFont, Width(300)}, kOpaqueRed},
    };
    constexpr ShadowSetting kOfferShadow{true, 0xFF010101, 10, 10};
    CText2D* font = build.scene.Font(kOverlayFont);
    // With no overlay font, none of the three items is made, yet the build goes on.
    if (font == nullptr) return true;
    const ShadowSetting saved = ShadowOf(*font);
    SetShadow(*font, kOfferShadow);
    // The bottom colour is the same for all three texts; only the top colour changes per item.
    font->gradientColour2 = kOpaqueWhite;
    for (const OfferText& text : kTexts) {
        font->gradientColour1 = text.top;
        MakeTextItem(build.scene, text.item);
    }
    // These restore the overlay row of MakeFonts by value rather than from a saved copy, so a
    // change to that row must be made here too.
    font->gradientColour1 = kOpaqueYellow;
    font->gradientColour2 = kOpaqueRed;
    SetShadow(*font, saved);
    return true;
}

// --- High-score table and keyboard -------------------------------------------------------------

bool LayOutHighScoreTable(SceneBuild& build) {
    GameScene& scene = build.scene;
    tavn::CMediaLibrary& media = scene.objects.media;
    std::vector<tavn::MediaItem*> members;
    // Members are gathered row by row as name, score and date, and the title comes last; missing
    // items found as null are erased before the group is made, so with n rows the group holds at
    // most 3n+1 members.
    for (int row = 0; row < kHighScoreRows; ++row) {
        for (const char* item : {kHighScoreNameItem, kHighScoreScoreItem, kHighScoreDateItem}) members.push_back(media.FindItem(item, row));
    }
    members.push_back(media.FindItem(kHighScoreTitleItem, 0));
    std::erase(members, nullptr);
    scene.objects.services.Groups().AddGroup(kHighScoreTextGroup, members);
    // The group must exist before the hide message is sent to it; the texts are rendered with no
    // row highlighted and then hidden.
    RenderHighScoreTexts(scene, kNoHighlightedRow);
    SendGroupMessage(scene.objects.services, kHighScoreTextGroup, GroupMessage::HideImage);
    return true;
}

// Letter labels are fitted to height 64 and the longer "del" and "enter" labels to 40, with width
// unbounded in both cases.
constexpr int kLetterLabelHeight = 64;
constexpr int kWordLabelHeight = 40;

// Keys below kLetterKeys give single letters counted from 'A', so key 0 gives "A" and key 2 gives
// "C". Key kLetterKeys gives "del" and any higher key gives "enter".
std::string DrumKeyLabel(int key) {
    if (key < kLetterKeys) return std::string(1, static_cast<char>('A' + key));
    return key == kLetterKeys ? "del" : "enter";
}

// The overlay font's shadow is off while the labels are printed and then set back on, which
// matches the state MakeFont left. A missing font or label skips only the printing; the drum is
// still dressed.
bool MakeDrumKeys(SceneBuild& build) {
    GameScene& scene = build.scene;
    CText2D* font = scene.Font(kOverlayFont);
    if (font != nullptr) font->shadowOn = false;
    for (int key = 0; key < kDrumKeys; ++key) {
        CImage2D* label = Find<CImage2D>(scene, kDrumKeyLabelItem, key);
        if (font != nullptr && label != nullptr) {
            font->PrintToImageFit(*label, kUnbounded, key < kLetterKeys ? kLetterLabelHeight : kWordLabelHeight, "%s",
                                  DrumKeyLabel(key).c_str());
        }
        if (CNode3D* drum = Find<CNode3D>(scene, kDrumKeyItem, key)) LightWithBlackSpecular(*drum);
    }
    if (font != nullptr) font->shadowOn = true;
    return true;
}

// --- Overlay letters and golden ticket -----------------------------------------------------------

bool CollectOverlayLetters(SceneBuild& build) {
    // Each letter found is added to the overlay layer hidden and appended in index order; missing
    // indices are skipped, so a position in letters can differ from the media index.
    GameScene& scene = build.scene;
    constexpr const char* kLetterItem = "Multichar String";
    const int count = scene.objects.media.CountMedia(kLetterItem);
    for (int index = 0; index < count; ++index) {
        CImage2D* letter = Find<CImage2D>(scene, kLetterItem, index);
        if (letter == nullptr) continue;
        Tables(scene).Layer(kOverlayLayer).Add(letter);
        letter->visible = false;
        scene.letters.push_back(letter);
    }
    return true;
}

// Nothing is made unless the variable GoldenTicketGame-Game reads true, and the stage succeeds
// either way. Each node found becomes a hidden rectangle with its texture.
bool MakeGoldenTicketArtwork(SceneBuild& build) {
    struct Artwork {
        const char* item;
        int index;
        const char* texture;
    };
    static const Artwork kArtwork[] = {
        {"GoldenTicket#Panel", 0, "TexPack.tid>>BBT_Menuscreen.TGA"},
        {"GoldenTicket#InGameToken", 0, "TexPack.tid>>plain token for in game.tga"},
        {"GoldenTicket#Tickets", 0, "TexPack.tid>>Token_1.tga"},
        {"GoldenTicket#Tickets", 1, "TexPack.tid>>Token_2.tga"},
        {"GoldenTicket#Tickets", 2, "TexPack.tid>>Token_3.tga"},
    };
    GameScene& scene = build.scene;
    if (!scene.objects.services.Variables().GetVariable("GoldenTicketGame-Game")) return true;
    for (const Artwork& artwork : kArtwork) {
        CNode3D* node = Find<CNode3D>(scene, artwork.item, artwork.index);
        if (node == nullptr) continue;
        node->CreateRectangle({tavn::kRectangleNode, nullptr, artwork.texture, nullptr, {0, 0, 0}});
        node->SetVisible(false);
    }
    return true;
}

// The order matters: fonts come before every text stage, cashpot texts come before the change-deck
// text for its red top, and the loading picture is freed last. Each entry's name is marked at
// startup once that stage succeeds.
constexpr SceneStage kStages[] = {
    {"loading picture", ShowLoadingPicture},
    {"media table", LoadMediaTable},
    {"backdrop", LoadBackdrop},
    {"mood music", PlayMoodMusic},
    {"cards", DressCards},
    {"lights", AddGameLights},
    {"backdrop materials", DressBackdropMaterials},
    {"tomahawk", DressTomahawk},
    {"fires", LightFires},
    {"drums", PlaceDrums},
    {"fonts", MakeFonts},
    {"screen texts", MakeScreenTexts},
    {"high-score texts", LayOutHighScoreTable},
    {"prize texts", MakePrizeTexts},
    {"drum keys", MakeDrumKeys},
    {"entry light", AddEntryLight},
    {"cashpot texts", MakeCashpotTexts},
    {"overlay letters", CollectOverlayLetters},
    {"change deck", MakeChangeDeckText},
    {"deck offer texts", MakeDeckOfferTexts},
    {"golden ticket", MakeGoldenTicketArtwork},
    {"loading picture freed", FreeLoadingPicture},
};

}  // namespace

// objects is kept as a reference, so the ProcessObjects must outlive the scene. The lights are
// built over its light animator and environment, and the fires over its light flicker and images.
GameScene::GameScene(tavn::ProcessObjects& processObjects)
    : objects(processObjects),
      lights(processObjects.lightAnimator, processObjects.environment),
      fires(processObjects.lightFlicker, processObjects.images) {}

// Finds index 0 by exact name, and only when that item holds a text font; otherwise null.
tavn::CText2D* GameScene::Font(const char* name) const { return FindNamed<tavn::CText2D>(objects.media, name); }

bool GameScene::SecondArchive() const { return objects.archive.secondArchive; }

// Does nothing for a node without a scene node or for a negative or out-of-range material, so a
// faceMaterial of -1 changes nothing.
void PutTexture(CNode3D& node, int material, irr::video::ITexture* texture) {
    irr::scene::ISceneNode* sceneNode = node.SceneNode();
    if (sceneNode == nullptr || material < 0 || static_cast<irr::u32>(material) >= sceneNode->getMaterialCount()) return;
    sceneNode->getMaterial(static_cast<irr::u32>(material)).setTexture(kBaseTextureLayer, texture);
}

SceneBuild::SceneBuild(GameScene& builtScene, std::span<const tavn::MediaEntry> media)
    : scene(builtScene), mediaTable(media) {}

// Defined here, where CImage2D is a complete type, as a unique_ptr needs that to destroy it; the
// header only declares CImage2D.
SceneBuild::~SceneBuild() = default;

// A view of the static table, valid for the whole run.
std::span<const SceneStage> GameSceneStages() { return kStages; }

// The first stage to return false ends the build without being marked at startup; leaving this
// function destroys build, and the loading picture with it, on every path.
bool InitialiseGameScene(GameScene& scene, std::span<const tavn::MediaEntry> mediaTable) {
    SceneBuild build(scene, mediaTable);
    for (const SceneStage& stage : GameSceneStages()) {
        if (!stage.run(build)) return false;
        scene.objects.services.Startup().Mark(stage.name);
    }
    return true;
}

// Builds the scene from the game's own media table.
bool InitialiseGameScene(GameScene& scene) { return InitialiseGameScene(scene, GameMediaTable()); }

}  // namespace wyndale
