// The committed weapon content: every caller of a value-taking blast has its own blast template, and
// what the pool hands out again can be handed out again.
#include <gtest/gtest.h>

#include <unistd.h>
#include <filesystem>
#include <memory>
#include <set>
#include <string>

#include "app/Boot.h"
#include "engine/core/Asset.h"
#include "engine/core/GameObject.h"
#include "engine/core/Runtime.h"
#include "engine/data/ContentLoader.h"
#include "engine/data/Device.h"
#include "engine/data/PreferenceStore.h"
#include "engine/data/ProjectSettings.h"
#include "game/weapons/areas/EffectArea.h"
#include "game/weapons/areas/EffectAreaProjectile.h"
#include "game/weapons/explosions/ExplodeOnDeath.h"
#include "game/weapons/explosions/Explosion.h"
#include "game/weapons/projectiles/Projectile.h"

namespace {

namespace fs = std::filesystem;
using engine::ContentLoader;
using engine::GameObject;

// Loads the committed weapon templates with the game's own loader and checks the prefab links and
// times on their components. SetUp() registers the types, redirects saved data to a temporary
// folder, loads the project settings and then creates the runtime; TearDown() undoes this. No time
// is simulated, since the tests read template values alone.
class WeaponContentTest : public ::testing::Test {
  protected:
    void SetUp() override {
        // Has to come before a template is loaded, since templates name their components by
        // registered type.
        app::RegisterAllTypes();
        // The process id keeps test processes that run at the same time from sharing a data folder
        // or deleting each other's.
        dataDir_ = fs::path(::testing::TempDir()) / ("dunor-weapons-" + std::to_string(::getpid()));
        fs::create_directories(dataDir_);
        engine::Application::SetPersistentDataPath(dataDir_.string());
        engine::PreferenceStore::SetDefaultPath((dataDir_ / "prefs.sqlite").string());
        ASSERT_TRUE(engine::ProjectSettings::Load());
        runtime_ = std::make_unique<engine::Runtime>();
    }
    void TearDown() override {
        // The runtime goes before the asset cache is cleared, so that it is not left running on
        // assets that are already gone.
        runtime_.reset();
        engine::Assets::ClearCache();
        std::error_code ec;
        // The overload with an error code does not throw, so a folder that cannot be removed does
        // not fail the test.
        fs::remove_all(dataDir_, ec);
    }
    std::unique_ptr<engine::Runtime> runtime_;
    fs::path dataDir_;
};

TEST_F(WeaponContentTest, EachCallerOfAValueTakingBlastHasABlastTemplateOfItsOwn) {
    struct Caller {
        const char* path;
        bool barrel;
    };
    const Caller callers[] = {{"templates/weapons/Rocket.json", false},
                              {"templates/weapons/Grenade.json", false},
                              {"templates/weapons/FireBomb.json", false},
                              {"templates/weapons/ExplosiveBarrel.json", true}};
    // Blasts are compared by address, so two callers clash when their references lead to the same
    // loaded template, not when two templates merely look alike.
    std::set<const GameObject*> blasts;
    for (const Caller& c : callers) {
        SCOPED_TRACE(c.path);
        GameObject* t = ContentLoader::LoadTemplate(c.path);
        ASSERT_NE(t, nullptr);
        GameObject* blast = nullptr;
        // The barrel keeps its blast on ExplodeOnDeath, while the other three keep theirs on
        // Projectile, so the flag decides which component is read.
        if (c.barrel) {
            auto* e = t->GetComponent<DunorGame::Effects::ExplodeOnDeath>();
            ASSERT_NE(e, nullptr);
            blast = e->ExplosionPrefab.Get();
        } else {
            auto* p = t->GetComponent<DunorGame::Weapon::Projectile>();
            ASSERT_NE(p, nullptr);
            blast = p->ExplosionPrefab.Get();
            EXPECT_GT(p->LifeTime, 0) << "a shot that strikes nothing must come back";
        }
        ASSERT_NE(blast, nullptr);
        EXPECT_NE(blast->GetComponent<DunorGame::Effects::Explosion>(), nullptr);
        // insert() reports false when the address is already in the set, so the later of two
        // sharing callers is named in the failure.
        EXPECT_TRUE(blasts.insert(blast).second) << "shares its blast template with another caller";
    }
}

TEST_F(WeaponContentTest, TheFireBombsAreaEndsBeforeItGoesBackToItsPool) {
    GameObject* bomb = ContentLoader::LoadTemplate("templates/weapons/FireBomb.json");
    ASSERT_NE(bomb, nullptr);
    auto* p = bomb->GetComponent<DunorGame::Weapon::EffectAreaProjectile>();
    ASSERT_NE(p, nullptr);
    ASSERT_NE(p->AreaEffectPrefab.Get(), nullptr);
    auto* area = p->AreaEffectPrefab->GetComponent<DunorGame::Effects::EffectArea>();
    ASSERT_NE(area, nullptr);
    // An area still active when the pool hands it out again would ignore its activation.
    EXPECT_GT(area->EffectDuration, 0);
    // The projectile's own return needs a positive delay as well, separate from the duration of
    // the area it leaves behind.
    EXPECT_GT(p->ReturnToPoolDelay, 0);
}

}  // namespace
