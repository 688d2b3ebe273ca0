/*
 * Runs the player's death as one coroutine, guarded by deadEventTriggered from OnPlayerDie until
 * the coroutine's last line. The player is moved and charged between the fade to black and the
 * fade back, so the black screen covers the jump. A missing black screen, message text or menu
 * manager only skips its own step. The place and the price come from the last hit recorded on the
 * player, so that record must outlive the death.
 */
#include "game/characters/death/PlayerDieManager.h"

#include "engine/anim/Animator.h"
#include "engine/core/Log.h"
#include "engine/core/Reflect.h"
#include "engine/core/Runtime.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/characters/factions/FactionsManager.h"
#include "game/characters/interactions/PlayerInteractionsManager.h"
#include "game/characters/player/Player.h"
#include "game/characters/registry/EntityManager.h"
#include "game/core/flow/MenuPanelManager.h"
#include "game/input/controls/Controls.h"
#include "game/missions/quests/QwestManager.h"

namespace DunorGame::Character {

namespace {

engine::Ref<PlayerDieManager>& TheInstance() {
    static engine::Ref<PlayerDieManager> instance;
    return instance;
}

// The message is typed and erased a character at a time, never half a UTF-8 sequence.
size_t NextCharEnd(const std::string& s, size_t from) {
    // Bytes of the form 10xxxxxx continue a character. For the two-byte letter C3 A9 starting at
    // 0, the step ends at 2, so both bytes are typed together.
    size_t i = from + 1;
    while (i < s.size() && (static_cast<unsigned char>(s[i]) & 0xC0) == 0x80) ++i;
    return i;
}

void PopLastChar(std::string& s) {
    // Walks back over the continuation bytes to the lead byte and cuts there, so C3 A9 goes as a
    // whole. An empty string stays empty.
    size_t i = s.size();
    while (i > 0 && (static_cast<unsigned char>(s[i - 1]) & 0xC0) == 0x80) --i;
    s.erase(i > 0 ? i - 1 : 0);
}

}  // namespace

PlayerDieManager* PlayerDieManager::Instance() {
    if (PlayerDieManager* m = TheInstance().Get()) return m;
    PlayerDieManager* found = engine::FindObjectOfType<PlayerDieManager>();
    if (found) TheInstance() = found;
    return found;
}

void PlayerDieManager::Awake() {
    TheInstance() = this;
}

void PlayerDieManager::OnDestroy() {
    // Another manager may have taken the slot since; only the recorded one clears it.
    if (TheInstance().Get() == this) TheInstance().Reset();
}

void PlayerDieManager::Start() {
    if (PlayerInteractionsManager::HasInstance()) player = PlayerInteractionsManager::Instance().Player();
}

Player* PlayerDieManager::ThePlayer() {
    // Start may have run before the interactions manager existed, and the reference may have gone
    // dead, so the player is looked up again.
    if (!player && PlayerInteractionsManager::HasInstance())
        player = PlayerInteractionsManager::Instance().Player();
    return player.Get();
}

engine::GameObject* PlayerDieManager::GetSpecificRagdoll(DamageType lastDamageType) const {
    // The first entry for the damage type decides, even when its ragdoll is empty.
    for (const RagdolChanger& c : RagdolChangers)
        if (c.LastHitDamageType == lastDamageType) return c.ChangedRagdoll.Get();
    return nullptr;
}

void PlayerDieManager::ResetPanel() {
    // The fade adds to this alpha and the typing appends to this text, so both must start from
    // nothing.
    if (engine::Image* black = Links.BlackScreen.Get()) black->color = engine::Color{0, 0, 0, 0};
    if (engine::Text* text = Links.DeadMessageText.Get()) text->text.clear();
}

float PlayerDieManager::BlackAlpha() const {
    const engine::Image* black = Links.BlackScreen.Get();
    return black ? black->color.a : 0;
}

void PlayerDieManager::SetBlackAlpha(float alpha) {
    if (engine::Image* black = Links.BlackScreen.Get()) black->color = engine::Color{0, 0, 0, alpha};
}

void PlayerDieManager::OnPlayerDie() {
    if (deadEventTriggered) return;
    // Raised before the events go out, so a listener that reports the death again cannot start a
    // second sequence.
    deadEventTriggered = true;
    ResetPanel();
    PlayerDiedEvent.Invoke(engine::Time::GameTime());
    if (PlayerInteractionsManager::HasInstance())
        PlayerInteractionsManager::Instance().SwitchInOutVehicleButtons(false, false, false);
    // Police attention ends with the life it was paid to.
    if (FactionsManager::HasInstance()) {
        FactionsManager& factions = FactionsManager::Instance();
        // The friends of the police are reset too, as crimes lower them along with it. Setting a
        // relation this way also erases its crime offset.
        factions.ChangePlayerRelations(Faction::Police, Relations::Neutral);
        factions.ChangeFriendlyFactionsRelation(Faction::Police, Relations::Neutral);
    }
    engine::Log::Info("the player died: the death sequence starts", this);
    StartRoutine(DeathSequence());
}

engine::Routine PlayerDieManager::DeathSequence() {
    GlobalComponent::MenuPanelManager* menu = Links.MenuManager.Get();
    // Read before the death panel opens, or the panel to go back to would be lost.
    engine::Ref<engine::Animator> previousPanel = menu ? menu->GetCurrentPanel() : nullptr;
    if (menu) menu->OpenPanel(Links.DeadPanel.Get());

    // No black screen: there is nothing to fade.
    while (Links.BlackScreen && BlackAlpha() < BlackScreenLevel) {
        // A step per frame, not per second: at the defaults, 0 to 1 takes about ten frames.
        // FadeSpeed has to be above 0 for the loop to end.
        SetBlackAlpha(BlackAlpha() + FadeSpeed);
        co_await engine::WaitForEndOfFrame{};
    }

    // Enemies are cleared before the move, so the circle lies around the place of death and not
    // around the point of return.
    if (Player* p = ThePlayer())
        EntityManager::Instance().ReturnToPoolAllEnemiesAroundPoint(p->GetTransform()->Position(),
                                                                    ClearAroundRadius);
    RessurectPlayer();

    for (size_t i = 0; i < DeadMessage.size();) {
        const size_t end = NextCharEnd(DeadMessage, i);
        if (engine::Text* text = Links.DeadMessageText.Get()) text->text += DeadMessage.substr(i, end - i);
        i = end;
        co_await engine::WaitForSeconds{TextTypingDelay};
    }
    co_await engine::WaitForSeconds{WaitingTime};
    while (Links.DeadMessageText && !Links.DeadMessageText->text.empty()) {
        PopLastChar(Links.DeadMessageText->text);
        co_await engine::WaitForSeconds{TextTypingDelay * 0.5f};
    }

    while (Links.BlackScreen && BlackAlpha() > 0) {
        // The last step may overshoot: with FadeSpeed 0.3, alpha goes from 1 to 0.4 and then to
        // -0.2, which is stored as 0.
        const float a = BlackAlpha() - 2 * FadeSpeed;
        SetBlackAlpha(a > 0 ? a : 0);
        co_await engine::WaitForEndOfFrame{};
    }

    if (menu && previousPanel) menu->OpenPanel(previousPanel.Get());
    InputSystem::Controls::SetControlsSubPanel(InputSystem::ControlsType::Character, 0);
    co_await engine::WaitForSeconds{DeadEventDelay};

    GlobalComponent::Qwest::QwestManager::Instance().Event->PlayerDeadEvent();
    // Lowered only after the quest engine has been told, so IsSequenceRunning holds through the
    // delay above and a new death is accepted from here on.
    deadEventTriggered = false;
}

engine::GameObject* PlayerDieManager::NearestPort(const engine::Vector3& from) const {
    engine::GameObject* best = nullptr;
    float bestDistance = 0;
    for (const engine::Ref<engine::GameObject>& port : Ports) {
        engine::GameObject* p = port.Get();
        if (!p) continue;
        const float d = (p->GetTransform()->Position() - from).Magnitude();
        // Strictly nearer, so of two ports at the same distance the earlier in the list wins.
        if (!best || d < bestDistance) {
            best = p;
            bestDistance = d;
        }
    }
    return best;
}

void PlayerDieManager::RessurectPlayer() {
    Player* p = ThePlayer();
    if (!p) {
        engine::Log::Warning("no player to bring back", this);
        return;
    }
    // The choice below reads the last hit after this call, so Resurrect must leave LastHitOwner
    // and LastDamageType in place.
    p->Resurrect();
    engine::GameObject* place = HospitalRessurectPoint.Get();
    int cost = HospitalRessurectCost;
    const HitEntity* lastHitter = p->LastHitOwner.Get();
    // Water is tested before the police, so a drowned player pays nothing, whoever owned the hit.
    if (p->LastDamageType == DamageType::Water) {
        if (LostWeaponAfterDead) p->LostCurrentWeapon();
        // A set-up without ports sends the drowned to the hospital rather than nowhere.
        if (engine::GameObject* port = NearestPort(p->GetTransform()->Position())) place = port;
        cost = 0;
    } else if (lastHitter && lastHitter->Faction == Faction::Police) {
        if (LostWeaponAfterDead) p->LostCurrentWeapon();
        place = PoliceRessurectPoint.Get();
        cost = PoliceRessurectCost;
    }
    // An empty point only skips the move; the cost is still charged and the event still sent.
    if (place) {
        const engine::Transform* t = place->GetTransform();
        p->GetTransform()->SetPositionAndRotation(t->Position(), t->Rotation());
    } else {
        engine::Log::Warning("no resurrection point: the player comes back where it fell", this);
    }
    if (!p->IsTransformer) p->ChangeMoney(-cost);
    PlayerResurrectEvent.Invoke(engine::Time::GameTime());
}

void PlayerDieManager::Register(engine::TypeRegistry& r) {
    r.Type<UILinks>("DunorGame.Character.PlayerDieManager.UILinks")
        .Field("MenuManager", &UILinks::MenuManager)
        .Field("DeadPanel", &UILinks::DeadPanel)
        .Field("BlackScreen", &UILinks::BlackScreen)
        .Field("DeadMessageText", &UILinks::DeadMessageText);
    r.Type<RagdolChanger>("DunorGame.Character.PlayerDieManager.RagdolChanger")
        .Field("LastHitDamageType", &RagdolChanger::LastHitDamageType)
        .Field("ChangedRagdoll", &RagdolChanger::ChangedRagdoll);
    r.Type<PlayerDieManager>("DunorGame.Character.PlayerDieManager")
        .Base<engine::Behaviour>()
        .Field("Links", &PlayerDieManager::Links)
        .Field("BlackScreenLevel", &PlayerDieManager::BlackScreenLevel)
        .Field("FadeSpeed", &PlayerDieManager::FadeSpeed)
        .Field("DeadMessage", &PlayerDieManager::DeadMessage)
        .Field("TextTypingDelay", &PlayerDieManager::TextTypingDelay)
        .Field("WaitingTime", &PlayerDieManager::WaitingTime)
        .Field("LostWeaponAfterDead", &PlayerDieManager::LostWeaponAfterDead)
        .Field("HospitalRessurectCost", &PlayerDieManager::HospitalRessurectCost)
        .Field("HospitalRessurectPoint", &PlayerDieManager::HospitalRessurectPoint)
        .Field("PoliceRessurectCost", &PlayerDieManager::PoliceRessurectCost)
        .Field("PoliceRessurectPoint", &PlayerDieManager::PoliceRessurectPoint)
        .Field("Ports", &PlayerDieManager::Ports)
        .Field("RagdolChangers", &PlayerDieManager::RagdolChangers)
        .Method("OnPlayerDie", &PlayerDieManager::OnPlayerDie)
        .Method("ResetPanel", &PlayerDieManager::ResetPanel)
        .ExecutionOrder(-80);
}

}  // namespace DunorGame::Character
