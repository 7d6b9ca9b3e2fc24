// Star bursts and smoke puffs: the particle systems they add (emitter, affectors, material),
// their self-deletion after their life, what a burst shows on screen, and nothing at all without
// a 3D device. The windowed cases are skipped without a display.
#include "render/RigImages.h"
#include "scene/ParticleEffects.h"
#include "support/TestPictures.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>
#include <utility>

namespace tavn {
namespace {

using test::DisplayGuard;
using test::EnvironmentRig;

constexpr int kWidth = 320;
constexpr int kHeight = 240;

// Returns the first affector of the given type, cast to the matching interface, or nullptr if
// there is none.
template <typename Affector>
const Affector* FindAffector(irr::scene::IParticleSystemSceneNode* particles, irr::scene::E_PARTICLE_AFFECTOR_TYPE type) {
    for (irr::scene::IParticleAffector* affector : particles->getAffectors()) {
        if (affector->getType() == type) return static_cast<const Affector*>(affector);
    }
    return nullptr;
}

// A node counts as self-deleting when any of its animators is a deletion animator.
bool DeletesItself(irr::scene::ISceneNode* node) {
    for (irr::scene::ISceneNodeAnimator* animator : node->getAnimators()) {
        if (animator->getType() == irr::scene::ESNAT_DELETION) return true;
    }
    return false;
}

class EffectTest : public ::testing::Test {
protected:
    void SetUp() override {
        if (!DisplayGuard::Available()) GTEST_SKIP() << "no display";
        guard = std::make_unique<DisplayGuard>();
        rig = std::make_unique<EnvironmentRig>();
        // The star picture is a loose 16 x 16 file in the rig's folder, which is why the context
        // below has no loader and no archive.
        test::WriteBytes(rig->folder.File("star.tga"), test::PlainTarga(16, 16, 0xFFFFFF00));
        ASSERT_TRUE(rig->OpenDevice(9, kWidth, kHeight));
        rig->environment.Pacer().SetCap(0);
        context = RigImages(*rig, nullptr, nullptr);
        // The camera at z -20, looking at the origin, puts a burst centred near the origin in the
        // middle of the frame.
        Scene()->getActiveCamera()->setPosition({0, 0, -20});
        Scene()->getActiveCamera()->setTarget({0, 0, 0});
    }

    void TearDown() override {
        if (rig) rig->environment.TeardownEnvironment();
    }

    irr::scene::ISceneManager* Scene() { return rig->environment.Device().SceneManager(); }

    void DrawFrame() {
        rig->environment.BeginFrame();
        rig->environment.EndFrame();
    }

    // Moves the 3D library's clock on; its animators and particles follow it.
    void AdvanceSceneTime(irr::u32 milliseconds) {
        // Setting the device timer moves the scene's animators and particles on without any real
        // waiting.
        irr::ITimer* timer = rig->environment.Device().Device()->getTimer();
        timer->setTime(timer->getTime() + milliseconds);
    }

    bool InScene(irr::scene::ISceneNode* node) {
        // Only particle-system nodes are searched, so a removed node is found by pointer
        // comparison alone.
        irr::core::array<irr::scene::ISceneNode*> found;
        Scene()->getSceneNodesFromType(irr::scene::ESNT_PARTICLE_SYSTEM, found);
        for (irr::u32 i = 0; i < found.size(); ++i) {
            if (found[i] == node) return true;
        }
        return false;
    }

    static StarBurstDescription Burst() {
        StarBurstDescription burst;
        burst.textureName = "star.tga";
        burst.centre = {1, 2, 3};
        burst.particleSize = {0.75f, 0.5f};
        burst.particlesPerSecondMax = 30;
        burst.spread = 180;
        burst.direction = {0, -0.01f, 0};
        burst.lifeMin = 1500;
        // An odd longest life makes half of it fall on a fraction: 3001 / 2 in whole milliseconds
        // is 1500.
        burst.lifeMax = 3001;
        burst.gravity = {0, -0.03f, 0};
        return burst;
    }

    std::unique_ptr<DisplayGuard> guard;
    std::unique_ptr<EnvironmentRig> rig;
    ImageContext context;
};

TEST(EffectWithoutDeviceTest, NothingIsMade) {
    EXPECT_EQ(StarBurst(ImageContext{}, {}), nullptr);
    EXPECT_EQ(SmokePuff(ImageContext{}, {}), nullptr);
    EnvironmentRig rig;
    // The rig's device is never opened, so this context has a device that is not running.
    const ImageContext closed{&rig.environment.Device(), nullptr, nullptr, nullptr, nullptr};
    EXPECT_EQ(StarBurst(closed, {}), nullptr);
    EXPECT_EQ(SmokePuff(closed, {}), nullptr);
}

TEST_F(EffectTest, StarBurstSpraysFromASphereAndFallsAndFades) {
    irr::scene::IParticleSystemSceneNode* burst = StarBurst(context, Burst());
    ASSERT_NE(burst, nullptr);
    EXPECT_EQ(burst->getParent(), Scene()->getRootSceneNode());
    // The node stays at the origin, and the burst's centre is held by the emitter instead, as the
    // sphere check below shows.
    EXPECT_EQ(burst->getPosition(), irr::core::vector3df(0, 0, 0));
    EXPECT_EQ(burst->getRotation(), irr::core::vector3df(0, 0, 1));
    EXPECT_EQ(burst->getScale(), irr::core::vector3df(1, 1, 1));
    EXPECT_EQ(burst->getID(), -1);
    ASSERT_NE(burst->getEmitter(), nullptr);
    ASSERT_EQ(burst->getEmitter()->getType(), irr::scene::EPET_SPHERE);
    const auto* sphere = static_cast<irr::scene::IParticleSphereEmitter*>(burst->getEmitter());
    EXPECT_EQ(sphere->getCenter(), irr::core::vector3df(1, 2, 3));
    EXPECT_EQ(sphere->getRadius(), 2.0f);
    EXPECT_EQ(sphere->getDirection(), irr::core::vector3df(0, -0.01f, 0));
    EXPECT_EQ(sphere->getMinParticlesPerSecond(), 0u);
    EXPECT_EQ(sphere->getMaxParticlesPerSecond(), 30u);
    EXPECT_EQ(sphere->getMinStartColor(), irr::video::SColor(0, 0, 0, 0));
    EXPECT_EQ(sphere->getMaxStartColor(), irr::video::SColor(0, 255, 255, 255));
    EXPECT_EQ(sphere->getMinLifeTime(), 1500u);
    EXPECT_EQ(sphere->getMaxLifeTime(), 3001u);
    EXPECT_EQ(sphere->getMaxAngleDegrees(), 180);
    EXPECT_EQ(sphere->getMinStartSize(), irr::core::dimension2df(0.75f, 0.5f));
    EXPECT_EQ(sphere->getMaxStartSize(), irr::core::dimension2df(0.75f, 0.5f));

    const auto* fade = FindAffector<irr::scene::IParticleFadeOutAffector>(burst, irr::scene::EPAT_FADE_OUT);
    ASSERT_NE(fade, nullptr);
    EXPECT_EQ(fade->getTargetColor(), irr::video::SColor(0, 0, 0, 0));
    EXPECT_EQ(fade->getFadeOutTime(), 1000u);
    const auto* gravity = FindAffector<irr::scene::IParticleGravityAffector>(burst, irr::scene::EPAT_GRAVITY);
    ASSERT_NE(gravity, nullptr);
    EXPECT_EQ(gravity->getGravity(), irr::core::vector3df(0, -0.03f, 0));
    // 3001 / 2 with the fraction dropped is 1500.
    EXPECT_EQ(gravity->getTimeForceLost(), 1500.0f) << "half the longest life, in whole milliseconds";

    const irr::video::SMaterial& material = burst->getMaterial(0);
    EXPECT_FALSE(material.Lighting);
    EXPECT_EQ(material.MaterialType, irr::video::EMT_TRANSPARENT_VERTEX_ALPHA);
    ASSERT_NE(material.getTexture(0), nullptr);
    EXPECT_EQ(material.getTexture(0)->getOriginalSize(), irr::core::dimension2du(16, 16));
    EXPECT_TRUE(DeletesItself(burst));
}

TEST_F(EffectTest, BurstsWithoutGravityOrTextureOrWithAParent) {
    irr::scene::ISceneNode* parent = Scene()->addEmptySceneNode();
    StarBurstDescription description = Burst();
    description.gravity = {0, 0, 0};
    description.textureName = "missing.tga";
    description.parent = parent;
    irr::scene::IParticleSystemSceneNode* burst = StarBurst(context, description);
    ASSERT_NE(burst, nullptr);
    EXPECT_EQ(burst->getParent(), parent);
    // A zero gravity adds no gravity affector, but the fade-out is still added.
    EXPECT_EQ(FindAffector<irr::scene::IParticleGravityAffector>(burst, irr::scene::EPAT_GRAVITY), nullptr);
    EXPECT_NE(FindAffector<irr::scene::IParticleFadeOutAffector>(burst, irr::scene::EPAT_FADE_OUT), nullptr);
    // A missing picture leaves the stars without a texture, and the burst is still made.
    EXPECT_EQ(burst->getMaterial(0).getTexture(0), nullptr) << "a picture that cannot be found leaves the stars plain";
}

TEST_F(EffectTest, SmokePuffRisesFromItsBoxAndFades) {
    irr::scene::ISceneNode* parent = Scene()->addEmptySceneNode();
    SmokePuffDescription description;
    description.textureName = "star.tga";
    description.position = {4, 5, 6};
    description.parent = parent;
    description.particleSize = {8, 5};
    description.box = irr::core::aabbox3df(-2, -2, -2, 2, 2, 2);
    irr::scene::IParticleSystemSceneNode* puff = SmokePuff(context, description);
    ASSERT_NE(puff, nullptr);
    EXPECT_EQ(puff->getParent(), parent);
    EXPECT_EQ(puff->getPosition(), irr::core::vector3df(4, 5, 6));
    ASSERT_EQ(puff->getEmitter()->getType(), irr::scene::EPET_BOX);
    const auto* box = static_cast<irr::scene::IParticleBoxEmitter*>(puff->getEmitter());
    EXPECT_EQ(box->getBox(), irr::core::aabbox3df(-2, -2, -2, 2, 2, 2));
    // Smoke moves up, while star bursts move down.
    EXPECT_EQ(box->getDirection(), irr::core::vector3df(0, 0.03f, 0));
    EXPECT_EQ(box->getMinParticlesPerSecond(), 0u);
    EXPECT_EQ(box->getMaxParticlesPerSecond(), 20u);
    EXPECT_EQ(box->getMinStartColor(), irr::video::SColor(0, 0, 0, 0));
    EXPECT_EQ(box->getMaxStartColor(), irr::video::SColor(0, 200, 200, 200));
    EXPECT_EQ(box->getMinLifeTime(), 0u);
    EXPECT_EQ(box->getMaxLifeTime(), 1200u);
    EXPECT_EQ(box->getMaxAngleDegrees(), 20);
    EXPECT_EQ(box->getMinStartSize(), irr::core::dimension2df(8, 5));
    const auto* fade = FindAffector<irr::scene::IParticleFadeOutAffector>(puff, irr::scene::EPAT_FADE_OUT);
    ASSERT_NE(fade, nullptr);
    EXPECT_EQ(fade->getFadeOutTime(), 2200u);
    EXPECT_FALSE(puff->getMaterial(0).Lighting);
    EXPECT_EQ(puff->getMaterial(0).MaterialType, irr::video::EMT_TRANSPARENT_VERTEX_ALPHA);
    EXPECT_NE(puff->getMaterial(0).getTexture(0), nullptr);
    EXPECT_TRUE(DeletesItself(puff));

    // A null texture name leaves the puff without a texture.
    description.textureName = nullptr;
    EXPECT_EQ(SmokePuff(context, description)->getMaterial(0).getTexture(0), nullptr);
}

TEST_F(EffectTest, EffectsLeaveTheSceneAfterTheirLife) {
    irr::scene::IParticleSystemSceneNode* burst = StarBurst(context, Burst());
    SmokePuffDescription description;
    description.box = irr::core::aabbox3df(-2, -2, -2, 2, 2, 2);
    irr::scene::IParticleSystemSceneNode* puff = SmokePuff(context, description);
    // A frame is drawn after each time advance, so the scene's animators run and their deletions
    // take effect.
    DrawFrame();
    EXPECT_TRUE(InScene(burst));
    EXPECT_TRUE(InScene(puff));
    // The puff's life has passed, but the burst's 3001 ms have not.
    AdvanceSceneTime(kSmokePuffLifeMs + 10);
    DrawFrame();
    EXPECT_TRUE(InScene(burst)) << "the burst lives 3001 ms";
    EXPECT_FALSE(InScene(puff));
    AdvanceSceneTime(1000);
    DrawFrame();
    // Another 1000 ms takes the total past the burst's longest life.
    EXPECT_FALSE(InScene(burst));
}

TEST_F(EffectTest, BurstShowsStarsAroundItsCentreUntilItsLifeEnds) {
    // Pixels of the frame that differ from the background colour, inside and outside the middle.
    auto changedPixels = [this] {
        const FrameImage frame = rig->environment.Device().CaptureFrame();
        const uint32_t background = frame.At(0, 0);
        std::pair<int, int> changed{0, 0};
        for (int y = 0; y < kHeight; ++y) {
            for (int x = 0; x < kWidth; ++x) {
                if (frame.At(x, y) == background) continue;
                const bool middle = std::abs(x - kWidth / 2) < kWidth / 4 && std::abs(y - kHeight / 2) < kHeight / 4;
                ++(middle ? changed.first : changed.second);
            }
        }
        return changed;
    };
    DrawFrame();
    // An empty scene changes no pixels.
    EXPECT_EQ(changedPixels(), std::make_pair(0, 0));
    StarBurstDescription description = Burst();
    description.centre = {0, 0, 0};
    // Large stars, a high rate and no direction or gravity keep the stars dense and close to the
    // centre.
    description.particleSize = {2, 2};
    description.particlesPerSecondMax = 300;
    description.direction = {0, 0, 0};
    description.gravity = {0, 0, 0};
    StarBurst(context, description);
    // Five frames of 100 ms give the burst 500 ms to fill in.
    for (int frame = 0; frame < 5; ++frame) {
        AdvanceSceneTime(100);
        DrawFrame();
    }
    const auto shown = changedPixels();
    EXPECT_GT(shown.first, 500) << "stars around the centre";
    EXPECT_EQ(shown.second, 0) << "and nowhere far from it";
    // 3001 ms is the burst's longest life, so once it passes, the frames drawn after it must show
    // nothing.
    AdvanceSceneTime(3001);
    DrawFrame();
    DrawFrame();
    EXPECT_EQ(changedPixels(), std::make_pair(0, 0));
}

}  // namespace
}  // namespace tavn
