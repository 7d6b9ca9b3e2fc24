// Fires: the particle system and light a fire adds, retexturing, showing and hiding with the
// flicker leaving a hidden fire's light alone, handles that outlive their device, and nothing at
// all without a 3D device. The windowed cases are skipped without a display.
#include "core/EnvironmentRig.h"
#include "scene/Fires.h"
#include "support/TestPictures.h"

#include <gtest/gtest.h>

#include <atomic>
#include <memory>

namespace tavn {
namespace {

using test::DisplayGuard;
using test::EnvironmentRig;

// The options fire of the game's menu, with a spot light.
FireDescription OptionsFire() {
    // Each value can be read back from the built nodes. The first windowed test expects the x and
    // z of the extent (3 and 2) as a box from -1.5 to 1.5 and -1 to 1. It expects the spread of
    // 12.9 as 12 whole degrees, and light type 1 as a spot light.
    FireDescription fire;
    fire.textureName = "fire.tga";
    fire.extent = {3, 9, 2};
    fire.particlesPerSecondMin = 40;
    fire.particlesPerSecondMax = 60;
    fire.lifeMin = 400;
    fire.lifeMax = 900;
    fire.spread = 12.9f;
    fire.position = {5, -2, 7};
    fire.particleSize = {1.5f, 2};
    fire.withLight = true;
    // Type 1 gives a spot light. The parent test changes it to 3, which makes CreateFire refuse
    // the whole fire.
    fire.lightType = 1;
    return fire;
}

// The rig's environment with the flicker as its device companion. No frame is drawn, so the
// flicker's thread never chooses a change while a test looks.
class FireTest : public ::testing::Test {
protected:
    // The flicker must exist before Fires, which takes it by reference. Its frame counter is a
    // lambda that reads the rig through this on every call, so it always sees the rig's current
    // counter.
    void SetUp() override {
        rig = std::make_unique<EnvironmentRig>();
        flicker = std::make_unique<LightFlicker>(clock, rig->environment.Tables(),
                                                 [this] { return rig->environment.FrameCounter(); });
        rig->environment.AddDeviceCompanion(flicker.get());
        // Only the device slot of the ImageContext is filled and the other four are null. A fire
        // can therefore only be made once that device has been opened as a 3D device.
        fires = std::make_unique<Fires>(*flicker, ImageContext{&rig->environment.Device(), nullptr, nullptr, nullptr, nullptr});
    }

    // The environment is torn down first and the flicker is unregistered after. The check on rig
    // covers a SetUp that stopped before making it.
    void TearDown() override {
        if (rig) {
            rig->environment.TeardownEnvironment();
            rig->environment.RemoveDeviceCompanion(flicker.get());
        }
    }

    // The guard is made only once, so the second call in HandlesOutliveTheirDevice reuses it. The
    // pictures are written before the device opens. fire.tga is 8 by 8 and ember.tga is 4 by 4,
    // the sizes the texture checks compare against.
    void OpenDevice() {
        if (!DisplayGuard::Available()) GTEST_SKIP() << "no display";
        if (!guard) guard = std::make_unique<DisplayGuard>();
        test::WriteBytes(rig->folder.File("fire.tga"), test::PlainTarga(8, 8, 0xFFFF8000));
        test::WriteBytes(rig->folder.File("ember.tga"), test::PlainTarga(4, 4, 0xFFFF0000));
        ASSERT_TRUE(rig->OpenDevice(9, 320, 240));
        rig->environment.Pacer().SetCap(0);
    }

    irr::scene::ISceneManager* Scene() { return rig->environment.Device().SceneManager(); }

    // The record's fields read under the flicker's lock.
    LightFlickerRecord Snapshot(FireHandle fire) {
        return flicker->Fires().WithRecords([fire](LightFlickerList::Records&) {
            LightFlickerRecord copy;
            copy.active = fire->active;
            copy.ownerVisible = fire->ownerVisible;
            copy.changePending = fire->changePending;
            copy.dueTime = fire->dueTime;
            return copy;
        });
    }

    // Members are destroyed in reverse order. Fires goes before the flicker it refers to, and the
    // display guard outlives the rig.
    std::unique_ptr<DisplayGuard> guard;
    std::unique_ptr<EnvironmentRig> rig;
    test::SharedClock clock;
    std::unique_ptr<LightFlicker> flicker;
    std::unique_ptr<Fires> fires;
};

// The device opened here reports Has2D. CreateFire gives no handle and adds no record to the
// flicker's list.
TEST_F(FireTest, OnA2DDeviceNothingIsMade) {
    if (!DisplayGuard::Available()) GTEST_SKIP() << "no display";
    guard = std::make_unique<DisplayGuard>();
    ASSERT_TRUE(rig->OpenDevice(1, 320, 240));
    ASSERT_TRUE(rig->environment.Device().Has2D());
    EXPECT_EQ(fires->CreateFire(OptionsFire()), nullptr);
    EXPECT_EQ(flicker->Fires().Count(), 0);
}

// The same with a device open; skipped without a display.
class FireWindowedTest : public FireTest {
protected:
    // The device is opened after the base SetUp has made the rig. A skip or failed assertion in
    // OpenDevice stops the test before its body runs.
    void SetUp() override {
        FireTest::SetUp();
        OpenDevice();
    }
};

// No device was opened, so every call fails. There is a null handle, false from retexturing and
// showing, and no record.
TEST_F(FireTest, WithoutA3DDeviceNothingIsMade) {
    EXPECT_EQ(fires->CreateFire(OptionsFire()), nullptr);
    EXPECT_FALSE(fires->SetFireTexture(nullptr, "fire.tga"));
    EXPECT_FALSE(fires->ShowFire(nullptr, true));
    EXPECT_EQ(flicker->Fires().Count(), 0);
}

TEST_F(FireWindowedTest, FireIsABoxOfRisingParticlesWithAFlickeringLight) {
    const FireHandle fire = fires->CreateFire(OptionsFire());
    ASSERT_NE(fire, nullptr);
    EXPECT_TRUE(flicker->Fires().Contains(fire));
    EXPECT_TRUE(Snapshot(fire).active);
    // owner holds the particle node. Get returns the raw pointer without changing what the record
    // holds.
    irr::scene::IParticleSystemSceneNode* particles = fire->owner.Get();
    ASSERT_NE(particles, nullptr);
    EXPECT_EQ(particles->getParent(), Scene()->getRootSceneNode());
    EXPECT_EQ(particles->getPosition(), irr::core::vector3df(5, -2, 7));
    EXPECT_EQ(particles->getID(), -1);
    ASSERT_EQ(particles->getEmitter()->getType(), irr::scene::EPET_BOX);
    const auto* box = static_cast<irr::scene::IParticleBoxEmitter*>(particles->getEmitter());
    // Only x and z come from the extent. The box runs from 0 to 0.5 in y whatever the extent's 9
    // says.
    EXPECT_EQ(box->getBox(), irr::core::aabbox3df(-1.5f, 0, -1, 1.5f, 0.5f, 1)) << "the extent's height is not used";
    EXPECT_EQ(box->getDirection(), irr::core::vector3df(0, 0.03f, 0));
    EXPECT_EQ(box->getMinParticlesPerSecond(), 40u);
    EXPECT_EQ(box->getMaxParticlesPerSecond(), 60u);
    // Both start colours have alpha 0 and differ only in brightness.
    EXPECT_EQ(box->getMinStartColor(), irr::video::SColor(0, 255, 255, 255));
    EXPECT_EQ(box->getMaxStartColor(), irr::video::SColor(0, 200, 200, 200));
    EXPECT_EQ(box->getMinLifeTime(), 400u);
    EXPECT_EQ(box->getMaxLifeTime(), 900u);
    EXPECT_EQ(box->getMaxAngleDegrees(), 12) << "the spread in whole degrees";
    EXPECT_EQ(box->getMinStartSize(), irr::core::dimension2df(1.5f, 2));
    ASSERT_EQ(particles->getAffectors().size(), 1u);
    const irr::scene::IParticleAffector* fade = *particles->getAffectors().begin();
    ASSERT_EQ(fade->getType(), irr::scene::EPAT_FADE_OUT);
    // The fade-out is the only affector, with a time of 1000.
    EXPECT_EQ(static_cast<const irr::scene::IParticleFadeOutAffector*>(fade)->getFadeOutTime(), 1000u);
    EXPECT_FALSE(particles->getMaterial(0).Lighting);
    EXPECT_EQ(particles->getMaterial(0).MaterialType, irr::video::EMT_TRANSPARENT_VERTEX_ALPHA);
    ASSERT_NE(particles->getMaterial(0).getTexture(0), nullptr);
    // The texture is fire.tga, recognised by its 8 by 8 size.
    EXPECT_EQ(particles->getMaterial(0).getTexture(0)->getOriginalSize(), irr::core::dimension2du(8, 8));

    irr::scene::ILightSceneNode* light = fire->light.Get();
    ASSERT_NE(light, nullptr);
    // The light is a child of the particles at no offset, so it sits wherever the fire is placed.
    EXPECT_EQ(light->getParent(), particles);
    EXPECT_EQ(light->getPosition(), irr::core::vector3df(0, 0, 0));
    EXPECT_EQ(light->getLightType(), irr::video::ELT_SPOT);
    EXPECT_EQ(light->getRadius(), 3 * 275.0f);
    const irr::video::SColorf colour = light->getLightData().DiffuseColor;
    EXPECT_EQ(colour.r, 0.25f);
    EXPECT_EQ(colour.g, 0.25f);
    EXPECT_EQ(colour.b, 0.0f);
    EXPECT_EQ(colour.a, 1.0f);
}

// A fire with no light, placed under a given parent and with no texture name, still gets a handle.
// Its light ref is empty and its material has no texture.
TEST_F(FireWindowedTest, FiresWithoutLightUnderAParentOrWithABadLightType) {
    irr::scene::ISceneNode* parent = Scene()->addEmptySceneNode();
    FireDescription description = OptionsFire();
    description.withLight = false;
    description.parent = parent;
    description.textureName = nullptr;
    const FireHandle plain = fires->CreateFire(description);
    ASSERT_NE(plain, nullptr);
    EXPECT_EQ(plain->owner->getParent(), parent);
    EXPECT_FALSE(plain->light);
    EXPECT_EQ(plain->owner->getMaterial(0).getTexture(0), nullptr);

    description.withLight = true;
    description.lightType = 3;
    // The same description with a light of type 3 gives null. The count stays at 1, so a refused
    // fire leaves no record behind.
    EXPECT_EQ(fires->CreateFire(description), nullptr);
    EXPECT_EQ(flicker->Fires().Count(), 1);
}

TEST_F(FireWindowedTest, RetexturingPutsThePictureOnTheParticles) {
    const FireHandle fire = fires->CreateFire(OptionsFire());
    ASSERT_NE(fire, nullptr);
    // ember.tga is recognised by its 4 by 4 size. A null name clears the texture and still returns
    // true.
    EXPECT_TRUE(fires->SetFireTexture(fire, "ember.tga"));
    ASSERT_NE(fire->owner->getMaterial(0).getTexture(0), nullptr);
    EXPECT_EQ(fire->owner->getMaterial(0).getTexture(0)->getOriginalSize(), irr::core::dimension2du(4, 4));
    EXPECT_TRUE(fires->SetFireTexture(fire, nullptr));
    EXPECT_EQ(fire->owner->getMaterial(0).getTexture(0), nullptr);
    EXPECT_TRUE(Snapshot(fire).active) << "the fire goes on flickering";
    LightFlickerRecord stranger;
    // A default record that was never added is refused, as is a null handle.
    EXPECT_FALSE(fires->SetFireTexture(&stranger, "ember.tga"));
    EXPECT_FALSE(fires->SetFireTexture(nullptr, "ember.tga"));
}

TEST_F(FireWindowedTest, HiddenFiresHideTheirLightAndShownOnesMayFlickerAtOnce) {
    const FireHandle fire = fires->CreateFire(OptionsFire());
    ASSERT_NE(fire, nullptr);
    // The clock moves between the calls so that the due time set on showing can be told apart from
    // earlier ticks.
    clock.tick += 500;
    // Hiding makes the particles and the light invisible. It clears the record's ownerVisible and
    // any pending change.
    EXPECT_TRUE(fires->ShowFire(fire, false));
    EXPECT_FALSE(fire->owner->isVisible());
    EXPECT_FALSE(fire->light->isVisible());
    EXPECT_FALSE(Snapshot(fire).ownerVisible) << "the flicker leaves the hidden fire's light alone";
    EXPECT_FALSE(Snapshot(fire).changePending);

    clock.tick += 500;
    // Showing sets ownerVisible again and makes the change due at the current tick. The next
    // flicker pass may then choose one at once.
    EXPECT_TRUE(fires->ShowFire(fire, true));
    EXPECT_TRUE(fire->owner->isVisible());
    EXPECT_TRUE(fire->light->isVisible());
    EXPECT_TRUE(Snapshot(fire).ownerVisible);
    EXPECT_EQ(Snapshot(fire).dueTime, clock.tick.load()) << "due at once";
}

TEST_F(FireWindowedTest, HandlesOutliveTheirDevice) {
    const FireHandle fire = fires->CreateFire(OptionsFire());
    ASSERT_NE(fire, nullptr);
    // Teardown keeps the record in the list but empties its owner and stops it.
    rig->environment.TeardownEnvironment();
    EXPECT_TRUE(flicker->Fires().Contains(fire));
    EXPECT_FALSE(fire->owner);
    EXPECT_FALSE(Snapshot(fire).active);
    // After reopening, the old handle fails for showing and retexturing, while a new fire can
    // still be made.
    OpenDevice();
    EXPECT_FALSE(fires->ShowFire(fire, true));
    EXPECT_FALSE(fires->SetFireTexture(fire, "ember.tga"));
    EXPECT_NE(fires->CreateFire(OptionsFire()), nullptr);
}

}  // namespace
}  // namespace tavn
