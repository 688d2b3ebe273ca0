/*
 * Runs the items that a player collects by touch. A collider with a CharacterSensor triggers
 * TakePickUp; each kind gives its reward there, writes a HUD message and ends with the base
 * version, which tells PickUpManager and removes the item. An item outside the active sectors is
 * removed without counting as taken. Removal goes to the pool, or destroys the object if the pool
 * does not take it.
 */
#include "game/progression/pickups/PickUp.h"

#include <sstream>
#include <string>

#include "engine/core/EnumNames.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/core/Reflect.h"
#include "engine/core/Runtime.h"
#include "engine/core/Transform.h"
#include "engine/physics/Collider.h"
#include "game/characters/interactions/CharacterSensor.h"
#include "game/characters/interactions/PlayerInteractionsManager.h"
#include "game/characters/player/Player.h"
#include "game/core/hud/InGameLogManager.h"
#include "game/core/pool/PoolManager.h"
#include "game/core/world/SectorManager.h"
#include "game/missions/quests/QwestManager.h"
#include "game/progression/pickups/PickUpManager.h"
#include "game/weapons/controller/WeaponController.h"
#include "game/weapons/store/PlayerStoreProfile.h"

namespace DunorGame::PickUps {

using GlobalComponent::InGameLogManager;
using GlobalComponent::MessageType;
using GlobalComponent::PoolManager;

namespace {

// A value without a registered name comes out as its number, such as "7", so callers always get
// some text.
template <class E>
std::string NameOf(E value) {
    const std::string* name = engine::EnumNames::NameOf(value);
    return name ? *name : std::to_string(static_cast<int>(value));
}

// Null in a scene without the interactions manager; each caller has to check.
Character::Player* ThePlayer() {
    return Character::PlayerInteractionsManager::HasInstance()
               ? Character::PlayerInteractionsManager::Instance().Player()
               : nullptr;
}

// A scene without the HUD log still lets the player take the item.
void Message(MessageType type, const std::string& text) {
    if (InGameLogManager::HasInstance()) InGameLogManager::Instance().RegisterNewMessage(type, text);
}

// "35", "12.5": the HUD shows no trailing zeros.
std::string AmountText(float amount) {
    std::ostringstream s;
    s << amount;
    return s.str();
}

}  // namespace

void PickUp::Awake() {
    // The callback captures this item, and the sector test runs at the slower SectorCheckPeriod
    // instead of on each physics step.
    slowUpdateProc.emplace([this] { CheckSector(); }, SectorCheckPeriod);
}

void PickUp::Update() {
    // RotateSpeed is the angle for one Update. Items without a RotateCenter stand still.
    if (engine::GameObject* center = RotateCenter.Get())
        center->GetTransform()->Rotate(engine::Vector3::Up(), RotateSpeed, engine::Space::Self);
}

void PickUp::FixedUpdate() {
    if (slowUpdateProc) slowUpdateProc->ProceedOnFixedUpdate();
}

void PickUp::CheckSector() {
    // Without sectors there is nothing to leave, so the item stays where it is.
    if (!GlobalComponent::SectorManager::HasInstance()) return;
    // Not taken: it stays due for a respawn point's next switch-on.
    if (!GlobalComponent::SectorManager::Instance()->IsInActiveSector(GetTransform()->Position()))
        ReturnPickup();
}

void PickUp::OnTriggerEnter(engine::Collider* other) {
    if (!other || !other->GetGameObject()->GetComponent<Character::CharacterSensor>()) return;
    TakePickUp();
}

// The kinds call this last, since it gives the object away. One that returns before reaching it
// leaves the item in the world, to be touched again.
void PickUp::TakePickUp() {
    // Reported before the return, while the manager can still read the item. This call is what
    // sets a taken item apart from one that CheckSector removes.
    PickUpManager::Instance()->OnTakedPickup(this);
    ReturnPickup();
}

void PickUp::ReturnPickup() {
    // Also for a copy that is destroyed rather than pooled.
    PickUpManager::OnPickupReturned(this);
    // A false result means that the pool did not take the object, so it is destroyed instead.
    if (PoolManager::HasInstance() && PoolManager::Instance()->ReturnToPool(GetGameObject())) return;
    engine::Destroy(GetGameObject());
}

// Tells the manager that this copy is in use again, the counterpart of the report in DeInit.
void PickUp::Init() {
    PickUpManager::OnPickupReused(this);
}

void PickUp::DeInit() {
    PickUpManager::OnPickupReturned(this);
}

void QuestPickUp::DeInit() {
    // Dropped so that a reused copy does not carry the last quest's task into its next use.
    RelatedTask = nullptr;
    PickUp::DeInit();
}

// Without a player nothing is paid out and the item stays.
void MoneyPickup::TakePickUp() {
    Character::Player* player = ThePlayer();
    if (!player) {
        engine::Log::Warning("no player to give the money to", this);
        return;
    }
    // Drawn once, so the wallet and the message show the same amount.
    const int amount = engine::Random::Range(PickUpManager::MinMoney, PickUpManager::MaxMoney + 1);
    player->ChangeMoney(amount);
    Message(MessageType::Money, std::to_string(amount));
    PickUp::TakePickUp();
}

// The bullets go to the stored profile, not to the player object, so no player is looked up. The
// profile is keyed by the enum's registered name; renaming an entry changes that key.
void BulletsPickup::TakePickUp() {
    const std::string name = NameOf(BulletType);
    Shop::PlayerStoreProfile::Instance()->ChangeWeaponBullets(name, true);
    Message(MessageType::Bullets, name);
    PickUp::TakePickUp();
}

// Gives the part of full health that a pack restores. Random has no share of its own and falls to
// the default of 0, which TakePickUp rejects.
float HealthPickup::healthPacksValue(PickUps::HealthPackType type) {
    switch (type) {
        case PickUps::HealthPackType::Small:
            return 0.2f;
        case PickUps::HealthPackType::Medium:
            return 0.4f;
        case PickUps::HealthPackType::Large:
            return 0.8f;
        default:
            return 0;
    }
}

void HealthPickup::TakePickUp() {
    Character::Player* player = ThePlayer();
    // At full health the pack is not used up; it stays for a later touch.
    if (!player || player->Health.Current >= player->Health.Max) return;
    const float share = healthPacksValue(HealthPackType);
    if (share <= 0) {
        engine::Log::Error("a health pack needs a size of Small, Medium or Large", this);
        return;
    }
    // The gain is cut to whole points: a Medium pack with a maximum of 122 works out at 48.8 and
    // adds 48. The message shows the share as a percentage instead, here 40.
    player->AddHealth(static_cast<float>(static_cast<int>(share * player->Health.Max)));
    Message(MessageType::HealthPack, std::to_string(static_cast<int>(share * 100)));
    PickUp::TakePickUp();
}

void EnergyPickup::TakePickUp() {
    Character::Player* player = ThePlayer();
    if (!player) {
        engine::Log::Warning("no player to give the energy to", this);
        return;
    }
    player->stats.stamina.SetAmount(enegryCountInPickUp);
    Message(MessageType::Enegry, AmountText(enegryCountInPickUp));
    PickUp::TakePickUp();
}

void QuestPickUp::TakePickUp() {
    // Sent before the base call, while the item still has its position and its RelatedTask; DeInit
    // clears the task.
    GlobalComponent::Qwest::QwestManager::Instance().Event->PickedQwestItemEvent(GetTransform()->Position(),
                                                                                 type, RelatedTask);
    Message(MessageType::QuestItem, NameOf(type));
    PickUp::TakePickUp();
}

// Registers the base and all five kinds together with two of the enums their fields use. NameOf
// draws on registered enum names, so the quest item names listed here are also what the HUD
// message shows.
void PickUp::Register(engine::TypeRegistry& r) {
    r.Enum<HealthPackType>("DunorGame.PickUps.PickUpManager.HealthPackType",
                           {{"Random", HealthPackType::Random},
                            {"Small", HealthPackType::Small},
                            {"Medium", HealthPackType::Medium},
                            {"Large", HealthPackType::Large}});
    r.Type<PickUp>("DunorGame.PickUps.PickUp")
        .Base<engine::Behaviour>()
        .Field("RotateCenter", &PickUp::RotateCenter);
    r.Type<MoneyPickup>("DunorGame.PickUps.MoneyPickup").Base<PickUp>();
    r.Type<BulletsPickup>("DunorGame.PickUps.BulletsPickup")
        .Base<PickUp>()
        .Field("BulletType", &BulletsPickup::BulletType);
    r.Type<HealthPickup>("DunorGame.PickUps.HealthPickup")
        .Base<PickUp>()
        .Field("HealthPackType", &HealthPickup::HealthPackType);
    r.Type<EnergyPickup>("DunorGame.PickUps.EnergyPickup")
        .Base<PickUp>()
        .Field("enegryCountInPickUp", &EnergyPickup::enegryCountInPickUp);
    using Q = GlobalComponent::Qwest::QwestPickupType;
    r.Enum<Q>("DunorGame.GlobalComponent.Qwest.QwestPickupType", {{"Phone", Q::Phone},
                                                                  {"Drug", Q::Drug},
                                                                  {"Alcohol", Q::Alcohol},
                                                                  {"Ball", Q::Ball},
                                                                  {"Book", Q::Book},
                                                                  {"CameraItem", Q::CameraItem},
                                                                  {"Case", Q::Case},
                                                                  {"Cigars", Q::Cigars},
                                                                  {"CrossItem", Q::CrossItem},
                                                                  {"DocumentsFolder", Q::DocumentsFolder},
                                                                  {"Dynamics", Q::Dynamics},
                                                                  {"FlashCard", Q::FlashCard},
                                                                  {"Hamster", Q::Hamster},
                                                                  {"KeyCard", Q::KeyCard},
                                                                  {"Nipple", Q::Nipple},
                                                                  {"Note_book", Q::Note_book},
                                                                  {"Paper", Q::Paper}});
    r.Type<QuestPickUp>("DunorGame.PickUps.QuestPickUp").Base<PickUp>().Field("type", &QuestPickUp::type);
}

}  // namespace DunorGame::PickUps
