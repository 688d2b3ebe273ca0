// The targeting service: the shared cast (walls, triggers, the shooter itself, friends, the dead,
// vehicles with a person inside, misses), the camera shot with scatter, the auto-aim search and the
// crosshair's glide and colour.
#include <gtest/gtest.h>

#include <string>

#include "engine/core/Log.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/Physics.h"
#include "engine/physics/PhysicsModule.h"
#include "engine/render/Camera.h"
#include "engine/render/RenderTypes.h"
#include "engine/ui/Image.h"
#include "engine/ui/UiTypes.h"
#include "game/camera/modes/ThirdPersonCameraMode.h"
#include "game/characters/targeting/TargetManager.h"
#include "game/characters/targeting/TargetingTypes.h"
#include "game/vehicles/status/VehicleStatus.h"
#include "tests/game/characters/CharacterFixture.h"
#include "tests/game/fakes/TestVehicle.h"

namespace characters_test {
namespace {

using DunorGame::Character::CastResult;
using DunorGame::Character::TargetManager;
using DunorGame::Character::TargetType;
using DunorGame::Vehicle::VehicleStatus;

// Manager() leaves water out of both masks and the default layer out of the aiming one, so a wall
// on the default layer stops shots but not the auto-aim.
constexpr int kDefault = 0, kWater = 4, kCharacter = 8, kBuildings = 11;

// A camera at the origin looking along +z, the crosshair's home at the screen centre, and a manager
// that shoots at buildings, characters and the default layer.
class TargetingTest : public CharacterTest {
  protected:
    void SetUp() override {
        CharacterTest::SetUp();
        engine::RegisterPhysicsTypes();
        engine::RegisterRenderTypes();
        engine::RegisterUiTypes();
        DunorGame::RegisterCharactersTargetingTypes();
        engine::PhysicsModule::Install(Rt());
        engine::Layers::ResetCollisions();
        // Set for each test because the casts are expected to see triggers on the shooting layers.
        engine::Physics::queriesHitTriggers = true;
        engine::Layers::SetName(kCharacter, "Character");

        engine::GameObject* cam = GameObject("Main Camera");
        camera = cam->AddComponent<engine::Camera>();
        // The far clip also limits how far the shots reach, so distances in these tests are chosen
        // against 500.
        camera->farClipPlane = 500;
        home = GameObject("CrosshairStart")->GetTransform();
        home->SetPosition(Vector3(640, 360, 0));
        image = GameObject("Crosshair")->AddComponent<engine::Image>();
        shooter = Entity("Shooter", Faction::Player, Vector3(0, 0, -10));  // behind the camera
        // The box spans z from -10.5 to -9.5. Shots that start at z = -3 leave it behind, and so
        // does the camera's ray.
        Box(shooter->GetGameObject(), Vector3(1, 2, 1), kCharacter);
    }

    // Scene data goes in before the creation callbacks, as a loaded scene has it.
    TargetManager* Manager(bool withImage = true) {
        engine::GameObject* go = GameObject("TargetManager");
        go->SetActive(false);
        auto* m = go->AddComponent<TargetManager>();
        m->ShootingLayerMask = engine::LayerMask((1u << kDefault) | (1u << kCharacter) | (1u << kBuildings));
        m->AimingLayerMask = engine::LayerMask((1u << kCharacter) | (1u << kBuildings));
        m->Camera = camera;
        m->CrosshairStart = home;
        if (withImage) m->CrosshairImage = image;
        go->SetActive(true);
        // One tick runs the first auto-aim search, so a target placed before this call is already
        // held when the manager is returned.
        Tick();
        return m;
    }

    static engine::BoxCollider* Box(engine::GameObject* go, Vector3 size, int layer, bool trigger = false) {
        go->SetLayer(layer);
        auto* box = go->AddComponent<engine::BoxCollider>();
        box->SetSize(size);
        box->SetIsTrigger(trigger);
        // Casts in these tests often follow with no tick between, so the new collider's pose has
        // to reach the physics scene right away.
        engine::Physics::SyncTransforms();
        return box;
    }
    // `z` is the centre of a wall one metre thick, so its front face is at z - 0.5: 10.5 puts the
    // face at 10.
    engine::GameObject* Wall(const char* name, float z, int layer = kBuildings, bool trigger = false) {
        engine::GameObject* go = GameObject(name);
        go->GetTransform()->SetPosition(Vector3(0, 0, z));
        Box(go, Vector3(20, 20, 1), layer, trigger);
        return go;
    }
    // The default box is as deep as a wall, so an entity and a wall at the same `z` are hit at the
    // same distance.
    template <class T = HitEntity>
    T* Target(const char* name, Faction faction, float z, Vector3 size = Vector3(1, 2, 1)) {
        T* e = Entity<T>(name, faction, Vector3(0, 0, z));
        Box(e->GetGameObject(), size, kCharacter);
        return e;
    }
    // Straight along +z from the shooter's gun height.
    CastResult& Shoot(TargetManager* m) {
        // The direction is 5 long, yet the tests expect a unit HitVector and a RayLength in
        // metres, so the manager has to normalise it. Read the returned result before the next
        // cast: a miss shows that the hit position carries over from one to the next.
        return m->ShootFromAt(shooter, Vector3(0, 0, -3), Vector3(0, 0, 5));
    }

    engine::Camera* camera = nullptr;
    engine::Transform* home = nullptr;
    engine::Image* image = nullptr;
    HitEntity* shooter = nullptr;
};

// The shooter belongs to the player. A hit entity is reported whatever its side, but the type is
// Enemy only for the living who are not friends; neutral police count as enemies here, and a
// corpse counts like a wall.
TEST_F(TargetingTest, TheCastTellsWallsFriendsTheDeadAndEnemiesApart) {
    struct Case {
        const char* what;
        Faction faction;  // NoneFaction: a bare wall, no entity
        bool dead;
        TargetType want;
        bool entity;
    };
    const Case cases[] = {
        {"wall", Faction::NoneFaction, false, TargetType::Default, false},
        {"friendly civilian", Faction::Civilian, false, TargetType::Default, true},
        {"neutral cop", Faction::Police, false, TargetType::Enemy, true},
        {"hostile thug", Faction::Gang, false, TargetType::Enemy, true},
        {"dead thug", Faction::Gang, true, TargetType::Default, true},
    };
    TargetManager* m = Manager();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        engine::GameObject* hitObject = nullptr;
        if (c.faction == Faction::NoneFaction) {
            hitObject = Wall("Wall", 10.5f);
        } else {
            HitEntity* e = Target(c.what, c.faction, 10.5f);
            // Dies after its box is added, so the dead body still stops the shot.
            if (c.dead) e->Die();
            hitObject = e->GetGameObject();
        }
        const CastResult& r = Shoot(m);
        EXPECT_EQ(r.TargetType, c.want);
        EXPECT_EQ(r.TargetObject.Get(), hitObject);
        EXPECT_EQ(r.HitEntity.Get(), c.entity ? hitObject->GetComponent<HitEntity>() : nullptr);
        // Each target has its front face at z = 10, which is 13 from the start at -3.
        EXPECT_NEAR(r.HitPosition.z, 10, 1e-3);
        EXPECT_NEAR(r.RayLength, 13, 1e-3);
        EXPECT_NEAR(r.HitVector.z, 1, 1e-6);
        // The next row stands in the same place, so this target has to leave both the scene and
        // the physics before it.
        engine::DestroyImmediate(hitObject);
        engine::Physics::SyncTransforms();
    }
}

// The cast does not skip the one who shoots. Its back face at z = -10.5 stops the ray before the
// thug, and the missing entity keeps the shooter from being treated as someone to hit.
TEST_F(TargetingTest, TheShooterOwnColliderIsHitWithoutAnEntity) {
    TargetManager* m = Manager();
    Target("Thug", Faction::Gang, 10);
    // From behind the shooter, through its own box.
    const CastResult& r = m->ShootFromAt(shooter, Vector3(0, 0, -15), Vector3(0, 0, 1));
    EXPECT_EQ(r.TargetObject.Get(), shooter->GetGameObject());
    EXPECT_EQ(r.TargetType, TargetType::Default);
    EXPECT_EQ(r.HitEntity.Get(), nullptr);
    EXPECT_NEAR(r.HitPosition.z, -10.5f, 1e-3);
}

// On a miss the type, the object and the entity are cleared, the length becomes 3000 and the
// vector still holds the shot's direction. Callers must check the type first, as the position is
// that of the wall hit before.
TEST_F(TargetingTest, AMissReportsNothingAndKeepsTheLastHitPosition) {
    TargetManager* m = Manager();
    Wall("Wall", 10.5f);
    Shoot(m);
    const CastResult& r = m->ShootFromAt(shooter, Vector3(0, 0, -3), Vector3(0, 2, 0));
    EXPECT_EQ(r.TargetType, TargetType::None);
    EXPECT_EQ(r.TargetObject.Get(), nullptr);
    EXPECT_EQ(r.HitEntity.Get(), nullptr);
    EXPECT_FLOAT_EQ(r.RayLength, 3000);
    EXPECT_NEAR(r.HitVector.y, 1, 1e-6);
    EXPECT_NEAR(r.HitPosition.z, 10, 1e-3) << "stale from the previous cast";
}

// The water volume is nearest but on no shooting layer, so the ray passes it. The zone's face at
// 7.5 stops the shot, 10.5 from the start, though it is only a trigger.
TEST_F(TargetingTest, OnlyTheShootingLayersAreSeenTriggersIncluded) {
    TargetManager* m = Manager();
    Wall("WaterVolume", 5, kWater, true);
    engine::GameObject* zone = Wall("Zone", 8, kDefault, true);
    Wall("Wall", 10.5f);
    const CastResult& r = Shoot(m);
    EXPECT_EQ(r.TargetObject.Get(), zone) << "a trigger on a shooting layer stops the shot";
    EXPECT_NEAR(r.RayLength, 10.5f, 1e-3);
    // The mask is read at each cast, so the change works on the very next shot.
    m->ShootingLayerMask = engine::LayerMask(1u << kBuildings);
    EXPECT_EQ(Shoot(m).TargetObject->GetName(), "Wall");
}

// The wall's face at 599.5 is 602.5 from the start: beyond a far clip of 500 and within 700. The
// camera's value counts at the time of the shot.
TEST_F(TargetingTest, TheCastReachesTheCameraFarClip) {
    TargetManager* m = Manager();
    Wall("Far", 600);
    EXPECT_EQ(Shoot(m).TargetType, TargetType::None);
    camera->farClipPlane = 700;
    EXPECT_EQ(Shoot(m).TargetType, TargetType::Default);
}

// A car body with its status on the body's object, and a person on the character layer seated `seat`
// metres behind the front face.
class VehiclePierceTest : public TargetingTest {
  protected:
    // The body is 6 long around z = 13, so its front face is at 10. The driver's box is 0.5 deep,
    // and the added 0.25 puts its front face exactly at 10 + `seat`. The driver is inside the
    // body's box, so a plain nearest hit would report only the car.
    void BuildCar(float seat) {
        engine::GameObject* root = GameObject("Car");
        root->AddComponent<fakes::TestVehicle>();
        engine::GameObject* body = GameObject("Body");
        body->GetTransform()->SetParent(root->GetTransform(), false);
        body->GetTransform()->SetPosition(Vector3(0, 0, 13));
        Box(body, Vector3(2, 2, 6), kBuildings);
        status = body->AddComponent<VehicleStatus>();
        status->Faction = Faction::Civilian;
        status->Initialization(true);
        driver = Target("Driver", Faction::Civilian, 10 + seat + 0.25f, Vector3(0.5f, 1, 0.5f));
        // Keeps the world position, so the seat worked out above is not shifted by the parent.
        driver->GetTransform()->SetParent(root->GetTransform(), true);
    }
    VehicleStatus* status = nullptr;
    HitEntity* driver = nullptr;
};

// The result mixes two hits. The object and the length belong to the body, at 10 and 13 metres
// away, while the entity and the position belong to the driver, whose front face is at 11.
TEST_F(VehiclePierceTest, APersonJustBehindTheBodyTakesTheShot) {
    // Cars count as civilians' property, but the shot is an enemy's once the owner is a thug.
    HitEntity* thug = Target("Thug", Faction::Gang, -20);
    BuildCar(1);
    TargetManager* m = Manager();
    const CastResult& r = m->ShootFromAt(thug, Vector3(0, 0, -3), Vector3(0, 0, 1));
    EXPECT_EQ(r.TargetType, TargetType::Enemy);
    EXPECT_EQ(r.TargetObject->GetName(), "Body");
    EXPECT_EQ(r.HitEntity.Get(), driver);
    EXPECT_NEAR(r.HitPosition.z, 11, 1e-3);
    EXPECT_NEAR(r.RayLength, 13, 1e-3) << "the distance to the body";
}

// The driver's front face is now at 15, five metres behind the body's. The search behind the body
// ends somewhere between 1 and 5 metres, and past it the vehicle's own status takes the hit at 10.
TEST_F(VehiclePierceTest, APersonOutOfReachLeavesTheShotOnTheVehicle) {
    HitEntity* thug = Target("Thug", Faction::Gang, -20);
    BuildCar(5);
    TargetManager* m = Manager();
    const CastResult& r = m->ShootFromAt(thug, Vector3(0, 0, -3), Vector3(0, 0, 1));
    EXPECT_EQ(r.TargetType, TargetType::Enemy);
    EXPECT_EQ(r.HitEntity.Get(), status);
    EXPECT_NEAR(r.HitPosition.z, 10, 1e-3);
}

// The driver sits as close as in the piercing case. The difference is the shooter: the player is
// on good terms with civilians, so the look behind the body is skipped and the status is reported.
TEST_F(VehiclePierceTest, AFriendlyVehicleIsNotPierced) {
    BuildCar(1);
    TargetManager* m = Manager();
    const CastResult& r = m->ShootFromAt(shooter, Vector3(0, 0, -3), Vector3(0, 0, 1));
    EXPECT_EQ(r.TargetType, TargetType::Default);
    EXPECT_EQ(r.HitEntity.Get(), status);
}

// A tenth of the scatter is added to the forward direction and the sum normalised. Scatter 1 along
// x gives (0.1, 0, 1) before that, which drifts 1 metre aside over the 10 metres to the wall.
TEST_F(TargetingTest, ACameraShotAddsATenthOfTheScatter) {
    TargetManager* m = Manager();
    Wall("Wall", 10.5f);
    Vector3 dir;
    const CastResult& r = m->ShootFromCamera(shooter, Vector3(1, 0, 0), dir);
    const Vector3 want = Vector3(0.1f, 0, 1).Normalized();
    EXPECT_NEAR(dir.x, want.x, 1e-4);
    EXPECT_NEAR(dir.y, want.y, 1e-4);
    EXPECT_NEAR(dir.z, want.z, 1e-4);
    EXPECT_NEAR(r.HitVector.x, want.x, 1e-4);
    EXPECT_NEAR(r.HitPosition.x, 1.0f, 0.05f) << "the camera sits at the origin, the wall 10 m ahead";
    EXPECT_EQ(r.TargetType, TargetType::Default);

    const engine::Ray ray = m->GetCameraScreenPointToRay();
    EXPECT_NEAR(ray.direction.z, 1, 1e-4) << "the centre of the screen";
    // This overload hands back no direction. Without scatter the shot goes straight ahead.
    EXPECT_EQ(m->ShootFromCamera(shooter, Vector3::Zero()).TargetObject->GetName(), "Wall");
}

// With no camera there is neither an origin nor a forward direction for the shot. The wall at the
// side would catch a ray built from the scatter alone, so a miss proves that no cast was made from
// such leftovers.
TEST_F(TargetingTest, WithoutACameraTheCameraShotHitsNothingAndOtherShotsStillReach) {
    Wall("Wall", 10.5f);
    // Where the scatter alone would send a shot from the world's origin.
    engine::GameObject* side = GameObject("Side");
    side->GetTransform()->SetPosition(Vector3(5, 0, 0));
    Box(side, Vector3(1, 20, 20), kBuildings);
    TargetManager* m = Manager();
    // Destroyed after the manager has started, so it must cope with a camera that disappears while
    // it holds it.
    engine::DestroyImmediate(camera->GetGameObject());
    // Filled with other numbers so that the zero found later must have been written by the call.
    Vector3 dir(5, 5, 5);
    const CastResult& r = m->ShootFromCamera(shooter, Vector3(1, 0, 0), dir);
    EXPECT_EQ(r.TargetType, TargetType::None);
    EXPECT_EQ(dir, Vector3::Zero());
    EXPECT_FLOAT_EQ(r.RayLength, 3000);
    EXPECT_EQ(m->GetCameraScreenPointToRay().direction, Vector3::Zero());
    // There is no far clip to limit this cast any more, so the reach falls back to the 3000 of a
    // miss.
    EXPECT_EQ(Shoot(m).TargetObject->GetName(), "Wall") << "shooters' casts reach as far as a miss reports";
}

// The slab spans y from 0.75 to 1.25. A ray at height 0 passes under it, one at 1 hits it, and one
// at 3 passes over it to the wall behind, so the object hit tells the height of the start.
TEST_F(TargetingTest, AShooterShotStartsAtItsGun) {
    TargetManager* m = Manager();
    Wall("Low", 10.5f);
    engine::GameObject* high = GameObject("High");
    high->GetTransform()->SetPosition(Vector3(0, 1, 0));
    Box(high, Vector3(4, 0.5f, 4), kBuildings);
    // At the shooter's feet the ray would hit the low wall; from its gun (1 m up) it meets the slab.
    shooter->GetTransform()->SetPosition(Vector3(0, 0, -8));
    engine::Physics::SyncTransforms();
    EXPECT_EQ(m->ShootAt(shooter, Vector3(0, 0, 2)).TargetObject->GetName(), "High");
    // The offset is used at the time of the shot, so raising it to 3 needs no new manager.
    m->HumanoidWeaponHoldPosition = Vector3(0, 3, 0);
    EXPECT_EQ(m->ShootAt(shooter, Vector3(0, 0, 2)).TargetObject->GetName(), "Low");
}

// Between searches the target is held as it is, even once it has died. A caller may therefore see
// a dead target for up to half a second.
TEST_F(TargetingTest, TheAutoAimSearchRunsAtStartAndEveryHalfSecond) {
    HitEntity* thug = Target("Thug", Faction::Gang, 20);
    TargetManager* m = Manager();
    EXPECT_EQ(m->AutoAimTarget.Get(), thug->GetTransform()) << "first search at once";

    thug->Die();
    Ticks(10);  // 0.2 s: the target stands until the next search
    EXPECT_EQ(m->AutoAimTarget.Get(), thug->GetTransform());
    // Together with the ten before, this makes 0.6 s, which is past the next search.
    Ticks(20);
    EXPECT_EQ(m->AutoAimTarget.Get(), nullptr) << "the dead are no target";

    HitEntity* other = Target("Other", Faction::Civilian, 15);
    Ticks(25);
    EXPECT_EQ(m->AutoAimTarget.Get(), other->GetTransform()) << "any living entity, friend or foe";

    m->SetEnabled(false);
    // The same wait as a search interval, after which the living target in front of the camera
    // must be gone as well.
    Ticks(25);
    EXPECT_EQ(m->AutoAimTarget.Get(), nullptr) << "a disabled manager forgets its target";
}

// The search follows one ray and stops at the first thing its mask contains. The shield hides the
// thug only while buildings are in that mask; the cover, on the default layer, is in neither
// version of it.
TEST_F(TargetingTest, TheAutoAimSeesOnlyItsLayers) {
    Wall("Shield", 10);
    Target("Thug", Faction::Gang, 20);
    TargetManager* m = Manager();
    EXPECT_EQ(m->AutoAimTarget.Get(), nullptr) << "a building in front";
    Wall("Cover", 12, kDefault);
    m->AimingLayerMask = engine::LayerMask(1u << kCharacter);
    // Called directly, so the new mask is tried at once instead of at the next half-second search.
    m->SearchAutoAimTarget();
    EXPECT_NE(m->AutoAimTarget.Get(), nullptr) << "buildings out of the mask";
}

// The thug's position, 1 m off the axis, is what the crosshair glides to, although the ray meets
// another point of its box, which spans x from -0.5 to 2.5. After each frame 59/60 of the distance
// is left: 100 pixels become 98.3, then 96.7.
TEST_F(TargetingTest, TheCrosshairGlidesASixtiethOfTheWayPerFrameAtSixtyFrames) {
    // Off the centre, but wide enough for the centre ray to meet it.
    HitEntity* thug = Target("Thug", Faction::Gang, 20, Vector3(3, 2, 1));
    thug->GetTransform()->SetPosition(Vector3(1, 0, 20));
    engine::Physics::SyncTransforms();
    TargetManager* m = Manager();
    ASSERT_EQ(m->AutoAimTarget.Get(), thug->GetTransform());
    const Vector3 goal = camera->WorldToScreenPoint(thug->GetTransform()->Position());
    float left = Vector3::Distance(m->RopeAimPosition(), goal);
    // With more than 10 pixels to go, a sixtieth is over 0.16, far above the tolerance of 0.01, so
    // a crosshair that stands still cannot pass.
    ASSERT_GT(left, 10);
    for (int frame = 0; frame < 3; ++frame) {
        Tick(1.0 / 60);
        const float now = Vector3::Distance(m->RopeAimPosition(), goal);
        EXPECT_NEAR(now, left * 59 / 60, 1e-2) << frame;
        left = now;
    }
    EXPECT_EQ(image->GetTransform()->Position(), m->RopeAimPosition());
}

// The switches act separately. Colour follows the target even while the crosshair is held at home,
// and turning auto-aim off takes away the red and stops the image, though the aim point is still
// expected on the target.
TEST_F(TargetingTest, TheCrosshairFollowsItsSwitches) {
    enum class Aim { Home, Target, Frozen };
    struct Case {
        const char* what;
        bool target, useAutoAim, moveCrosshair, colorCrosshair, hide;
        bool wantShown, wantRed;
        Aim wantAim;
        bool wantImageMoved;
    };
    // `wantImageMoved` says whether the image ends on RopeAimPosition(). The columns are the
    // switches first, then what the player sees, then where the aim point lies.
    const Case cases[] = {
        {"on a target", true, true, true, true, false, true, true, Aim::Target, true},
        {"no target", false, true, true, true, false, true, false, Aim::Home, true},
        {"colour off", true, true, true, false, false, true, false, Aim::Target, true},
        {"held at home", true, true, false, true, false, true, true, Aim::Home, true},
        {"auto-aim off", true, false, true, true, false, true, false, Aim::Target, false},
        {"hidden for melee", false, true, true, true, true, false, false, Aim::Frozen, true},
    };
    HitEntity* thug = Target("Thug", Faction::Gang, 20, Vector3(3, 2, 1));
    thug->GetTransform()->SetPosition(Vector3(1, 0, 20));
    engine::Physics::SyncTransforms();
    const Vector3 centre(640, 360, 0);
    const engine::Color blue(0, 0, 1, 1);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // The image is shared by the rows, so its place and its enabled state are put back. (1, 1)
        // is neither the home nor the target, so a match with the aim point shows that the image
        // was moved.
        image->GetTransform()->SetPosition(Vector3(1, 1, 0));
        image->SetEnabled(true);
        // Its first tick already finds the thug and runs with the default switches. The row's own
        // settings come after that, so each row tests a change on a running manager.
        TargetManager* m = Manager();
        m->CrosshairColor = blue;
        m->UseAutoAim = c.useAutoAim;
        m->MoveCrosshair = c.moveCrosshair;
        m->ColorCrosshair = c.colorCrosshair;
        m->HideCrosshair = c.hide;
        if (!c.target) thug->GetGameObject()->SetActive(false);
        // Drops or confirms the target at once; waiting for the next search would need half a
        // second.
        m->SearchAutoAimTarget();
        Ticks(5);
        EXPECT_EQ(image->Enabled(), c.wantShown);
        if (c.wantShown) {
            EXPECT_EQ(image->color, c.wantRed ? engine::Color::Red() : blue);
        }
        const Vector3 goal = camera->WorldToScreenPoint(thug->GetTransform()->Position());
        // Comparing x is enough, because the thug is level with the camera and differs from the
        // centre only sideways.
        const float aimX = m->CrosshairImagePosition().x;
        // Hidden, the crosshair stays where the frame before the switch left it: on the target.
        EXPECT_NEAR(aimX, c.wantAim == Aim::Home ? centre.x : goal.x, 1e-2);
        EXPECT_EQ(image->GetTransform()->Position() == m->RopeAimPosition(), c.wantImageMoved);
        thug->GetGameObject()->SetActive(true);
        // The next row makes its own manager, so this one must not stay to drive the same image.
        engine::DestroyImmediate(m->GetGameObject());
    }
}

// The manager turns off its own UseAutoAim when the image is missing, so no search finds the thug
// in 1.2 s, more than two intervals. The shots depend on the masks alone and go on working.
TEST_F(TargetingTest, WithoutACrosshairImageThereIsNoAutoAim) {
    Target("Thug", Faction::Gang, 20);
    engine::LogCapture log;
    TargetManager* m = Manager(false);
    EXPECT_TRUE(log.Contains(engine::LogLevel::Warning, "Crosshair Image is not set!"));
    EXPECT_FALSE(m->UseAutoAim);
    Ticks(60);
    EXPECT_EQ(m->AutoAimTarget.Get(), nullptr);
    EXPECT_EQ(Shoot(m).TargetType, TargetType::Enemy) << "the casts still work";
}

// The camera gets the target through a function and not through a pointer to the manager. The
// function stays callable after the manager is destroyed and then reports no auto-aim and no
// target.
TEST_F(TargetingTest, TheOnFootCameraSeesTheManagersAutoAim) {
    using DunorGame::CameraSystem::ThirdPersonCameraMode;
    HitEntity* thug = Target("Thug", Faction::Gang, 20);
    TargetManager* m = Manager();
    ASSERT_TRUE(ThirdPersonCameraMode::AutoAimSource);
    auto state = ThirdPersonCameraMode::AutoAimSource();
    EXPECT_TRUE(state.UseAutoAim);
    EXPECT_EQ(state.AutoAimTarget, thug->GetTransform());
    EXPECT_EQ(TargetManager::Instance(), m);
    engine::DestroyImmediate(m->GetGameObject());
    EXPECT_EQ(TargetManager::Instance(), nullptr);
    // The state is a copy taken at the call, so it has to be asked for again to see the change.
    state = ThirdPersonCameraMode::AutoAimSource();
    EXPECT_FALSE(state.UseAutoAim);
    EXPECT_EQ(state.AutoAimTarget, nullptr);
}

}  // namespace
}  // namespace characters_test
