// What the scene initialisation builds once and every screen of the game shares for the whole
// run: the media items (found by name and copy index through the media library), the card
// objects with their face textures, the lights of group "Game", the two fires, the row of
// single-letter items for overlay words, and the fonts registered under their names.
#pragma once

#include "game/scene/SceneNames.h"
#include "media/MediaTable.h"
#include "scene/Fires.h"
#include "scene/Lights.h"

#include <array>
#include <optional>
#include <span>
#include <vector>

namespace irr::video { class ITexture; }

namespace tavn {
struct ProcessObjects;
class CImage2D;
class CNode3D;
class CText2D;
}  // namespace tavn

namespace wyndale {

constexpr int kCardObjects = 52;

struct GameScene {
    explicit GameScene(tavn::ProcessObjects& objects);
    GameScene(const GameScene&) = delete;
    GameScene& operator=(const GameScene&) = delete;

    // A font registered under its name ("Game Font", "Edmunds Font", ...), or none.
    tavn::CText2D* Font(const char* name) const;
    // The second media archive is in use: no fire is made or touched.
    bool SecondArchive() const;

    tavn::ProcessObjects& objects;
    tavn::Lights lights;                                 // "Options", "Cards", "General", "Enter Highscore"
    tavn::Fires fires;
    std::optional<tavn::FireHandle> optionsFire;         // none with the second archive
    std::optional<tavn::FireHandle> gameplayFire;        // none with the second archive
    std::array<tavn::CNode3D*, kCardObjects> cards{};    // "Card" 0..51, the card objects
    std::array<irr::video::ITexture*, kCardObjects> faceTextures{};  // by card value
    int faceMaterial = -1;                               // the card material showing the face
    std::vector<tavn::CImage2D*> letters;                // "Multichar String" items, in order
    bool gameEndedThroughHighScores = false;             // read and cleared by the front-end
};

// Shows the loading picture for one frame, loads the game's media table and dresses the scene;
// false when the game cannot run.
bool InitialiseGameScene(GameScene& scene);
// As above with another media table in place of the game's.
bool InitialiseGameScene(GameScene& scene, std::span<const tavn::MediaEntry> mediaTable);

// Puts the texture on the base texture layer of one material of the node; nothing for no such material.
void PutTexture(tavn::CNode3D& node, int material, irr::video::ITexture* texture);

}  // namespace wyndale
