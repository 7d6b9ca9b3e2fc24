// The building of the game scene as a row of named stages, run in order by InitialiseGameScene;
// each stage gives up the whole building by returning false. Laid open so that the time each
// stage takes can be measured on its own.
#pragma once

#include "media/MediaTable.h"

#include <memory>
#include <span>

namespace tavn { class CImage2D; }

namespace wyndale {

struct GameScene;

// What the stages share while the scene is built.
struct SceneBuild {
    SceneBuild(GameScene& scene, std::span<const tavn::MediaEntry> mediaTable);
    ~SceneBuild();  // the loading picture goes, whichever stage ended the building
    SceneBuild(const SceneBuild&) = delete;
    SceneBuild& operator=(const SceneBuild&) = delete;

    GameScene& scene;                                  // what is built
    std::span<const tavn::MediaEntry> mediaTable;      // the items to load
    std::unique_ptr<tavn::CImage2D> loadingPicture;    // shown while the scene is built
};

struct SceneStage {
    const char* name;             // what the stage builds
    bool (*run)(SceneBuild& build);  // false: the scene cannot be built
};

// Every stage, in the order they run.
std::span<const SceneStage> GameSceneStages();

}  // namespace wyndale
