/*
 * Keeps one list of templates per kind of pick-up and places copies of them from the pool on
 * request. A placed copy enters a queue ordered from oldest to newest, whose length is capped.
 * Leaving by being taken or by the cap puts it in a second set, which PickupWasTaked reads. The
 * pick-ups report back through the static hooks, so the queue and the set follow the pool's reuse
 * of copies. Awake must have sorted the templates before a Generate call can succeed.
 */
#include "game/progression/pickups/PickUpManager.h"

#include <algorithm>

#include "engine/audio/AudioClip.h"
#include "engine/core/EnumNames.h"
#include "engine/core/Exceptions.h"
#include "engine/core/Random.h"
#include "engine/core/Reflect.h"
#include "engine/core/Runtime.h"
#include "engine/core/Transform.h"
#include "game/core/pool/PoolManager.h"
#include "game/core/sound/PointSoundManager.h"

namespace DunorGame::PickUps {

using GlobalComponent::PoolManager;

namespace {

// A function-local static is built on first use, so it is ready whichever source file's code asks
// first. It is empty until a manager is recorded and again after that manager's OnDestroy.
engine::Ref<PickUpManager>& TheInstance() {
    static engine::Ref<PickUpManager> instance;
    return instance;
}

// A value without a registered name is written as its number, so the exception text can still be
// built: Random would read "-1".
template <class E>
std::string NameOf(E value) {
    const std::string* name = engine::EnumNames::NameOf(value);
    return name ? *name : std::to_string(static_cast<int>(value));
}

}  // namespace

// The new manager is recorded here as well as in Awake, so a second call finds it again instead of
// making another.
PickUpManager* PickUpManager::Instance() {
    if (PickUpManager* m = TheInstance().Get()) return m;
    auto* bare = engine::GameObject::Create("PickUpManager")->AddComponent<PickUpManager>();
    TheInstance() = bare;
    return bare;
}

// Sorts the templates by dynamic type and keeps their order within a kind, which decides the
// template that wins when several fit. An empty entry fails all four casts and is skipped, as is a
// quest item. The manager that wakes last becomes the recorded one.
void PickUpManager::Awake() {
    TheInstance() = this;
    for (const engine::Ref<PickUp>& ref : Pickups) {
        PickUp* p = ref.Get();
        if (auto* bullets = dynamic_cast<BulletsPickup*>(p))
            bulletsPickupPrefabs_.push_back(bullets);
        else if (auto* health = dynamic_cast<HealthPickup*>(p))
            healthPackPrefabs_.push_back(health);
        else if (auto* money = dynamic_cast<MoneyPickup*>(p))
            moneyPickupPrefabs_.push_back(money);
        else if (auto* energy = dynamic_cast<EnergyPickup*>(p))
            energyPackPrefabs_.push_back(energy);
    }
}

void PickUpManager::OnDestroy() {
    // Another manager may have recorded itself since; its entry must survive the end of this one.
    if (TheInstance().Get() == this) TheInstance().Reset();
}

void PickUpManager::GenerateMoneyOnPoint(const engine::Vector3& position) {
    // The first template that still exists is used; emptied references are passed over rather than
    // ending the search.
    for (const auto& t : moneyPickupPrefabs_)
        if (t.Get()) {
            PlacePickupPrefab(t.Get(), position);
            return;
        }
    throw engine::InvalidOperationException("Pickup Money not assigned!");
}

void PickUpManager::GenerateBulletsOnPoint(const engine::Vector3& position,
                                           Shop::WeaponNameList bulletsType) {
    // The weapon must match exactly. There is no fallback to another kind of ammunition, so a
    // weapon without a template ends in the exception.
    for (const auto& t : bulletsPickupPrefabs_)
        if (t.Get() && t->BulletType == bulletsType) {
            PlacePickupPrefab(t.Get(), position);
            return;
        }
    throw engine::InvalidOperationException("Pickup bullets for weapon " + NameOf(bulletsType) +
                                            " not assigned!");
}

void PickUpManager::GenerateHealthPackOnPoint(const engine::Vector3& position,
                                              HealthPackType healthPackType) {
    // The upper bound is excluded, so the draw is 0, 1 or 2: Small, Medium or Large. The exception
    // below names the requested type, not the size drawn.
    const HealthPackType size = healthPackType == HealthPackType::Random
                                    ? static_cast<HealthPackType>(engine::Random::Range(0, 3))
                                    : healthPackType;
    for (const auto& t : healthPackPrefabs_)
        if (t.Get() && t->HealthPackType == size) {
            PlacePickupPrefab(t.Get(), position);
            return;
        }
    throw engine::InvalidOperationException("Pickup for Helathpack type of " + NameOf(healthPackType) +
                                            " not assigned!");
}

void PickUpManager::GenerateEnergyOnPoint(const engine::Vector3& position) {
    // Searched from the back, unlike the other kinds: with two live energy templates the later one
    // in Pickups is placed.
    for (auto it = energyPackPrefabs_.rbegin(); it != energyPackPrefabs_.rend(); ++it)
        if (it->Get()) {
            PlacePickupPrefab(it->Get(), position);
            return;
        }
    throw engine::InvalidOperationException("Energy prefab not assigned!");
}

// The copy leaves the pool before RegisterPickup makes room, so an old item sent back for the cap
// is not the copy being placed here. When the pool gives nothing, nothing is registered and the
// caller gets null.
PickUp* PickUpManager::PlacePickupPrefab(PickUp* pickupPrefab, const engine::Vector3& position) {
    PickUp* placed =
        PoolManager::Instance()->GetFromPool<PickUp>(pickupPrefab, position, engine::Quaternion::Identity());
    if (placed) RegisterPickup(placed);
    return placed;
}

void PickUpManager::ControllPickupsCount() {
    // Makes room for one more entry, hence >= and not >: with 20 listed, one goes back, 19 remain,
    // and the push in RegisterPickup brings the count to 20 again.
    while (static_cast<int>(dropedPickup_.size()) >= MaxPlacedPickups) {
        // The reference is copied and its entry popped before ReturnPickup, because a returning
        // item reports to OnPickupReturned, which erases from this same queue.
        engine::Ref<PickUp> oldest = dropedPickup_.front();
        dropedPickup_.pop_front();
        PickUp* p = oldest.Get();
        if (!p) continue;  // destroyed meanwhile: nothing to send back or to mark
        p->ReturnPickup();
        takedPickup_.insert(oldest);
    }
}

void PickUpManager::RegisterPickup(PickUp* pickUp) {
    if (!pickUp) return;
    ControllPickupsCount();
    // Dropping an earlier entry first keeps a copy from being listed twice, which would let one
    // item use up two places under the cap.
    Forget(pickUp);
    dropedPickup_.push_back(pickUp);
    // The copy may carry a mark from an earlier life; it lies in the world now, so PickupWasTaked
    // must answer false.
    takedPickup_.erase(pickUp);
}

// Expects the item to be still where it was collected, since the sound is played at its current
// position. The mark in the taken set stays after the item has gone back, so a caller can still
// ask about it later.
void PickUpManager::OnTakedPickup(PickUp* pickUp) {
    if (!pickUp) return;
    PickupSound(pickUp);
    takedPickup_.insert(pickUp);
    Forget(pickUp);
}

void PickUpManager::PickupSound(PickUp* pickup) {
    engine::AudioClip* clip = nullptr;
    if (dynamic_cast<MoneyPickup*>(pickup))
        clip = moneyPickupSound.Get();
    else if (dynamic_cast<BulletsPickup*>(pickup))
        clip = bulletsPickupSound.Get();
    else if (dynamic_cast<HealthPickup*>(pickup))
        clip = healthPackPickupSound.Get();
    else if (dynamic_cast<QuestPickUp*>(pickup))
        clip = questItemPickupSound.Get();
    // A kind without a clip and a clip left unassigned both end here silently.
    if (!clip) return;
    if (GlobalComponent::PointSoundManager* sounds = GlobalComponent::PointSoundManager::Instance())
        sounds->PlayCustomClipAtPoint(pickup->GetTransform()->Position(), clip);
}

// Besides the given item this drops entries whose item has been destroyed, so PlacedCount may fall
// by more than one.
void PickUpManager::Forget(const PickUp* pickUp) {
    std::erase_if(dropedPickup_, [&](const engine::Ref<PickUp>& p) { return !p || p.Get() == pickUp; });
}

bool PickUpManager::IsPlaced(const PickUp* pickUp) const {
    return std::any_of(dropedPickup_.begin(), dropedPickup_.end(),
                       [&](const engine::Ref<PickUp>& p) { return p.Get() == pickUp; });
}

void PickUpManager::OnPickupReturned(PickUp* pickUp) {
    // Reads the recorded reference instead of calling Instance, which would create a bare manager
    // when items go back after the manager is gone. The taken mark is left in place on purpose:
    // going back does not undo having been taken.
    if (PickUpManager* m = TheInstance().Get()) m->Forget(pickUp);
}

void PickUpManager::OnPickupReused(PickUp* pickUp) {
    // Without this a copy taken in its previous use would be reported as taken as soon as it is
    // handed out again.
    if (PickUpManager* m = TheInstance().Get()) m->takedPickup_.erase(pickUp);
}

bool PickUpManager::PickupWasTaked(PickUp* pickUp) const {
    return takedPickup_.count(pickUp) != 0;
}

void PickUpManager::Register(engine::TypeRegistry& r) {
    PickUp::Register(r);
    r.Enum<PickupType>("DunorGame.PickUps.PickUpManager.PickupType",
                       {{"Money", PickupType::Money},
                        {"Bullets", PickupType::Bullets},
                        {"HealthPack", PickupType::HealthPack},
                        {"QuestItem", PickupType::QuestItem},
                        {"EnegryPack", PickupType::EnegryPack}});
    r.Type<PickUpManager>("DunorGame.PickUps.PickUpManager")
        .Base<engine::Behaviour>()
        .Field("Pickups", &PickUpManager::Pickups)
        .Field("moneyPickupSound", &PickUpManager::moneyPickupSound)
        .Field("bulletsPickupSound", &PickUpManager::bulletsPickupSound)
        .Field("healthPackPickupSound", &PickUpManager::healthPackPickupSound)
        .Field("questItemPickupSound", &PickUpManager::questItemPickupSound)
        .ExecutionOrder(-80);
}

}  // namespace DunorGame::PickUps
