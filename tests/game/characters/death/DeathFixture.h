/*
 * Builds a small world around a spawned player in which a death can be played out and its traces
 * read back. SetUp makes the services first; a test then calls AddDieManager if it needs the death
 * sequence, StartPlayer after that, and advances time with Tick or TickUntil. The order matters,
 * because StartPlayer adds its resurrection listener only to a death manager that already exists.
 * Results collect in the quest sink and in the died and resurrected lists. Restart replaces the
 * whole world between the rows of a table, so pointers taken before it must not be used
 * afterwards.
 */
#pragma once

#include <memory>
#include <vector>

#include "engine/anim/Animator.h"
#include "engine/core/Time.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/ads/AdsManager.h"
#include "game/characters/death/PlayerDieManager.h"
#include "game/characters/factions/FactionsManager.h"
#include "game/characters/interactions/PlayerInteractionsManager.h"
#include "game/core/flow/GameplayUtils.h"
#include "game/core/flow/MenuPanelManager.h"
#include "game/core/pool/PoolManager.h"
#include "game/missions/quests/QwestManager.h"
#include "tests/game/characters/MotionFixture.h"
#include "tests/game/fakes/HelpOffersFake.h"
#include "tests/game/fakes/QuestSinkFake.h"

namespace death_test {

using DunorGame::Character::DamageType;
using DunorGame::Character::Faction;
using DunorGame::Character::FactionsManager;
using DunorGame::Character::HitEntity;
using DunorGame::Character::PlayerDieManager;
using DunorGame::Character::PlayerInteractionsManager;
using DunorGame::Character::Relations;
using engine::GameObject;
using engine::Quaternion;
using engine::Vector3;

// The committed player template with what its death reaches in the game: the pool, the quest engine
// (its sink records), the factions, the player hub, and on request the death manager with a menu of two
// panels, the black screen, the message text and its resurrection points; optionally a help-offer
// stand-in.
class DeathTest : public motion_test::MotionTest {
  protected:
    void SetUp() override {
        MotionTest::SetUp();
        // Restart runs SetUp again on the same fixture object, where the initialisers of the
        // members no longer help. A stale deaths pointer would make StartPlayer add its listener
        // to a manager that is gone.
        deaths = nullptr;
        died.clear();
        resurrected.clear();
        GameObject::Create("Pool")->AddComponent<DunorGame::GlobalComponent::PoolManager>();
        auto* quests =
            GameObject::Create("Quests")->AddComponent<DunorGame::GlobalComponent::Qwest::QwestManager>();
        sink = std::make_shared<fakes::RecordingQwestSink>();
        quests->Event = sink;
        GameObject* f = GameObject::Create("Factions");
        // The object is switched off while its lists are filled, so the manager starts with the
        // relations already in place.
        f->SetActive(false);
        factions = f->AddComponent<FactionsManager>();
        factions->NpcRelationsList = {{Faction::Civilian, Faction::Police, Relations::Friendly}};
        factions->PlayerDefaultRelations = {{Faction::Police, 0}, {Faction::Civilian, 0}};
        f->SetActive(true);
        hub = GameObject::Create("Interactions")->AddComponent<PlayerInteractionsManager>();
    }

    void TearDown() override {
        // The controller is held statically and may point at a local object of the test, so it is
        // cleared here even when a failed ASSERT has left the test early.
        AdsManager::SetController(nullptr);
        DunorGame::GlobalComponent::GameplayUtils::Reset();
        MotionTest::TearDown();
    }

    // A fresh world for the next case of a table.
    void Restart() {
        // gtest calls SetUp before the test and TearDown after it, so this pair in the middle
        // keeps every SetUp matched by one TearDown.
        TearDown();
        SetUp();
    }

    // The player on the floor, settled.
    void StartPlayer(const Vector3& at = Vector3::Zero()) {
        Spawn(at);
        Tick(10);
        // The player's surface sensor assigns its own handler at start-up, replacing any earlier one.
        if (deaths) deaths->PlayerResurrectEvent.Add([this](float t) { resurrected.push_back(t); });
    }

    fakes::AnsweringHelpOffers* AddHelpOffers(fakes::AnsweringHelpOffers::Mode mode, bool answer = false) {
        auto* offers = GameObject::Create("HelpOffers")->AddComponent<fakes::AnsweringHelpOffers>();
        offers->mode = mode;
        // This is only the first answer; a test can change answerNow between two hits.
        offers->answerNow = answer;
        return offers;
    }

    GameObject* Point(const char* name, const Vector3& at, float yaw = 0) {
        GameObject* go = GameObject::Create(name);
        go->GetTransform()->SetPositionAndRotation(at, engine::Quaternion::Euler(0, yaw, 0));
        return go;
    }

    // Built inactive so that the scene data is in before its creation, as a loaded scene does.
    PlayerDieManager* AddDieManager() {
        GameObject* ui = GameObject::Create("UI");
        menu = ui->AddComponent<DunorGame::GlobalComponent::MenuPanelManager>();
        hudPanel = Panel("HudPanel");
        deadPanel = Panel("DeadPanel");
        // The menu starts on the HUD, so a switch to the dead panel can be told from the initial
        // state.
        menu->OpenPanel(hudPanel);
        black = GameObject::Create("BlackScreen")->AddComponent<engine::Image>();
        black->GetTransform()->SetParent(deadPanel->GetTransform());
        message = GameObject::Create("Message")->AddComponent<engine::Text>();
        message->GetTransform()->SetParent(deadPanel->GetTransform());
        // The two points differ in side and heading, so either is enough to tell where the player
        // came back.
        hospital = Point("Hospital", {20, 0, 5}, 90);
        police = Point("Police", {-20, 0, 5}, 180);
        // Seen from the origin the ports are 60, 30 and 80 m away. The nearest stands in the
        // middle of the list, so taking the first or the last one is not mistaken for finding the
        // nearest.
        ports = {Point("PortFar", {0, 0, 60}), Point("PortNear", {0, 0, -30}),
                 Point("PortFarther", {0, 0, -80})};

        GameObject* go = GameObject::Create("Deaths");
        go->SetActive(false);
        deaths = go->AddComponent<PlayerDieManager>();
        deaths->Links.MenuManager = menu;
        deaths->Links.DeadPanel = deadPanel;
        deaths->Links.BlackScreen = black;
        deaths->Links.DeadMessageText = message;
        deaths->BlackScreenLevel = 1;
        deaths->DeadMessage = "Up";
        deaths->HospitalRessurectPoint = hospital;
        deaths->PoliceRessurectPoint = police;
        for (GameObject* p : ports) deaths->Ports.emplace_back(p);
        go->SetActive(true);
        // This listener can be added at once, unlike the one for the resurrection, which has to
        // wait for the player's start.
        deaths->PlayerDiedEvent.Add([this](float t) { died.push_back(t); });
        return deaths;
    }

    engine::Animator* Panel(const char* name) {
        GameObject* go = GameObject::Create(name);
        go->SetActive(false);
        return go->AddComponent<engine::Animator>();
    }

    int QuestDeaths() const {
        int n = 0;
        // Each comparison adds 0 or 1, so the sum is the number of deaths reported to the quests
        // since SetUp.
        for (const auto& e : sink->events) n += e == "PlayerDead";
        return n;
    }
    // Frames of one physics step each until `done`, at most `limit`; the frames taken.
    template <class F>
    int TickUntil(F done, int limit = 2000) {
        // The condition is asked before each frame, so one that already holds gives 0. A result
        // equal to the limit means it was not seen to hold; it is not asked again after the last
        // frame.
        for (int i = 0; i < limit; ++i) {
            if (done()) return i;
            Tick();
        }
        return limit;
    }
    HitEntity* Enemy(const char* name, Faction faction, const Vector3& at) {
        GameObject* go = GameObject::Create(name);
        go->GetTransform()->SetPosition(at);
        auto* e = go->AddComponent<HitEntity>();
        // The faction is set before the initialisation, so the entity is initialised with it. It
        // has no collider; a test that needs one adds it.
        e->Faction = faction;
        e->Initialization(true);
        return e;
    }

    std::shared_ptr<fakes::RecordingQwestSink> sink;
    FactionsManager* factions = nullptr;
    PlayerInteractionsManager* hub = nullptr;
    PlayerDieManager* deaths = nullptr;
    DunorGame::GlobalComponent::MenuPanelManager* menu = nullptr;
    engine::Animator* hudPanel = nullptr;
    engine::Animator* deadPanel = nullptr;
    engine::Image* black = nullptr;
    engine::Text* message = nullptr;
    GameObject* hospital = nullptr;
    GameObject* police = nullptr;
    std::vector<GameObject*> ports;
    std::vector<float> died, resurrected;
};

}  // namespace death_test
