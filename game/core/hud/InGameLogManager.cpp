/*
 * Queues short messages and shows them as pooled text lines. RegisterNewMessage takes a line from
 * the pool, fills it in and leaves it hidden in messageStack_. Update moves one line at a time to
 * showedMessage_ and starts a RemoveAfter routine for it, whose handle is kept in routines_. A
 * line leaves when that routine ends its wait or when Update finds too many on screen; both ways
 * go through RemoveMessageImmediate, which gives the line back to the pool.
 */
#include "game/core/hud/InGameLogManager.h"

#include <algorithm>

#include "engine/core/Exceptions.h"
#include "engine/core/Format.h"
#include "engine/core/Log.h"
#include "engine/core/Reflect.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "game/core/pool/PoolManager.h"
#include "game/core/singleton/Singleton.h"

namespace DunorGame::GlobalComponent {

using engine::GameObject;
using engine::Ref;

namespace {

using TheInstance = Singleton<InGameLogManager, SingletonRule::LastWins>;

// Compares by the object a reference yields now. Passing null therefore removes the references
// whose objects are gone, which is how Update clears both lists.
void Erase(std::vector<Ref<GameObject>>& list, const GameObject* line) {
    list.erase(
        std::remove_if(list.begin(), list.end(), [&](const Ref<GameObject>& r) { return r.Get() == line; }),
        list.end());
}

}  // namespace

// Both tables are keyed by kind. A new MessageType without entries here still works, as plain text
// in white.
InGameLogManager::InGameLogManager()
    : messagePresets_{{MessageType::Money, "{0}$"},
                      {MessageType::HealthPack, "+{0}HP"},
                      {MessageType::Gun, "{0}"},
                      {MessageType::Bullets, "{0} ammo"},
                      {MessageType::QuestItem, "{0}"},
                      {MessageType::QuestStart, "'{0}' starting."},
                      {MessageType::QuestFinished, "'{0}' complete!"},
                      {MessageType::QuestFailed, "'{0}' failed!"},
                      {MessageType::SitInCar, "{0}"},
                      {MessageType::AddQuestTime, "+{0} seconds"},
                      {MessageType::RadioName, "{0}"},
                      {MessageType::Enegry, "+{0} enegry"},
                      {MessageType::Experience, "+{0} EXP"}},
      colorPresets_{
          {MessageType::Money, {0.8f, 1, 0.8f, 1}},      {MessageType::HealthPack, {1, 0.8f, 0.8f, 1}},
          {MessageType::Gun, {0.7f, 0.4f, 0.7f, 1}},     {MessageType::Bullets, {0.8f, 0.8f, 0.8f, 1}},
          {MessageType::QuestItem, {0.8f, 0.8f, 1, 1}},  {MessageType::QuestStart, {1, 1, 0.8f, 1}},
          {MessageType::QuestFinished, {1, 1, 0.8f, 1}}, {MessageType::QuestFailed, {1, 0, 0, 1}},
          {MessageType::SitInCar, {1, 0.8f, 0.1f, 1}},   {MessageType::AddQuestTime, {1, 0.5f, 0.5f, 1}},
          {MessageType::RadioName, {0, 0.5f, 1, 1}},     {MessageType::Enegry, {1, 0.5f, 1, 1}},
          {MessageType::Experience, {0, 0.8f, 0, 1}}} {}

InGameLogManager& InGameLogManager::Instance() {
    return TheInstance::Require("InGameLogManager is not initialized");
}

bool InGameLogManager::HasInstance() {
    return TheInstance::Has();
}

void InGameLogManager::Awake() {
    TheInstance::Record(this);
}

// Packs the slot index into the high 32 bits and the generation into the low 32: index 5,
// generation 2 gives 0x0000000500000002. A newer object in the same slot has another generation
// and so another key.
uint64_t InGameLogManager::Key(const GameObject* line) {
    return (uint64_t(line->Id().index) << 32) | line->Id().generation;
}

std::string InGameLogManager::MessageText(MessageType type, const std::string& specificString) const {
    auto it = messagePresets_.find(type);
    // Money with "50" gives "50$"; a kind without a template shows the given string alone.
    return engine::Format(it != messagePresets_.end() ? it->second : "{0}", specificString);
}

engine::Color InGameLogManager::MessageColor(MessageType type) const {
    auto it = colorPresets_.find(type);
    return it != colorPresets_.end() ? it->second : engine::Color::White();
}

void InGameLogManager::RegisterNewMessage(MessageType messageType, const std::string& specificString) {
    engine::Text* sample = TextSample.Get();
    if (!sample) return;
    // The sample's object is the pool's template. The first take creates its pool, and Instance
    // throws when there is no PoolManager.
    GameObject* line = PoolManager::Instance()->GetFromPool(sample->GetGameObject());
    if (!line) return;
    if (GameObject* panel = InGameLogPanel.Get()) {
        // A rectangle transform keeps its local layout under the panel.
        engine::Transform* t = line->GetTransform();
        if (auto* rect = dynamic_cast<engine::RectTransform*>(t))
            rect->SetParent(panel->GetTransform(), false);
        else
            t->SetParent(panel->GetTransform(), false);
    }
    line->GetTransform()->SetLocalScale(engine::Vector3::One());
    if (auto* text = line->GetComponent<engine::Text>()) {
        text->text = MessageText(messageType, specificString);
        text->color = MessageColor(messageType);
    }
    // The pool hands lines out active. Hiding the line here keeps it off screen while it waits,
    // and makes its later activation the moment its motion starts.
    line->SetActive(false);
    messageStack_.push_back(line);
}

bool InGameLogManager::LogFree() const {
    // The comparison is strict: with the last line shown at 10 and a spacing of 0.5, the next may
    // appear only once game time is past 10.5.
    return engine::Time::GameTime() > lastMessageShowedTime_ + StartedShowTime;
}

bool InGameLogManager::IsShown(const GameObject* line) const {
    return line && std::any_of(showedMessage_.begin(), showedMessage_.end(),
                               [&](const Ref<GameObject>& r) { return r.Get() == line; });
}

void InGameLogManager::Update() {
    // Lines that went away with their objects have nothing left to show or remove.
    Erase(messageStack_, nullptr);
    // Must run before the lists are used below, where the front line is dereferenced without a
    // null check.
    Erase(showedMessage_, nullptr);
    // Game time stands still in a pause, so a log idle for long would pass a new line at once.
    if (engine::Time::TimeScale() == 0) return;

    // At most one line appears per frame, even when several are waiting and StartedShowTime is 0.
    if (!messageStack_.empty() && LogFree()) {
        GameObject* line = messageStack_.front().Get();
        messageStack_.erase(messageStack_.begin());
        // The start position has to be set before activation, because LogLineMotion reads it in
        // OnEnable as the point to rise from.
        if (auto* rect = dynamic_cast<engine::RectTransform*>(line->GetTransform()))
            if (engine::RectTransform* start = StartTextPosition.Get())
                rect->SetAnchoredPosition(start->AnchoredPosition());
        line->SetActive(true);
        // Listed before its routine is started, since RemoveAfter ends at once for a line that is
        // not shown.
        showedMessage_.push_back(line);
        engine::RoutineHandle routine = StartRoutine(RemoveAfter(line, MessageLifeTime));
        if (routines_.count(Key(line))) {
            const auto* text = line->GetComponent<engine::Text>();
            engine::Log::Warning("InGameLogManager: Unexpected logic, skipping message: " +
                                     (text ? text->text : std::string()),
                                 this);
        } else {
            routines_[Key(line)] = routine;
            lastMessageShowedTime_ = engine::Time::GameTime();
        }
    }

    // The limit itself is not allowed to stay: with MaxMessageCount 4, the fourth line pushes out
    // the oldest and three remain. With 1, a line is removed in the same Update that showed it.
    if (!showedMessage_.empty() && static_cast<int>(showedMessage_.size()) >= MaxMessageCount) {
        // Stops the oldest line's removal routine too.
        RemoveMessageImmediate(showedMessage_.front().Get());
    }
}

// Holds a reference rather than a pointer across the wait, so a line destroyed meanwhile reads as
// null and is left alone.
engine::Routine InGameLogManager::RemoveAfter(Ref<GameObject> line, float delay) {
    if (!IsShown(line.Get())) co_return;
    co_await engine::WaitForSeconds{delay};
    // This routine is ending by itself: nothing to stop.
    if (GameObject* go = line.Get()) {
        // The entry goes first because RemoveMessageImmediate stops whatever routine it finds for
        // the line, which here would be the one now running.
        routines_.erase(Key(go));
        if (IsShown(go)) RemoveMessageImmediate(go);
    }
}

void InGameLogManager::RemoveMessageImmediate(GameObject* line) {
    if (!line) return;
    Erase(showedMessage_, line);
    if (auto it = routines_.find(Key(line)); it != routines_.end()) {
        // A line taken off early must not be removed again when its lifetime would have ended.
        StopRoutine(it->second);
        routines_.erase(it);
    }
    // Instance throws once the pool manager is gone, as it may be during teardown, so its presence
    // is checked first.
    if (PoolManager::HasInstance()) PoolManager::Instance()->ReturnToPool(line);
}

void InGameLogManager::Register(engine::TypeRegistry& r) {
    r.Enum<MessageType>("DunorGame.GlobalComponent.MessageType",
                        {{"Money", MessageType::Money},
                         {"HealthPack", MessageType::HealthPack},
                         {"Gun", MessageType::Gun},
                         {"Bullets", MessageType::Bullets},
                         {"QuestItem", MessageType::QuestItem},
                         {"QuestStart", MessageType::QuestStart},
                         {"QuestFinished", MessageType::QuestFinished},
                         {"QuestFailed", MessageType::QuestFailed},
                         {"SitInCar", MessageType::SitInCar},
                         {"AddQuestTime", MessageType::AddQuestTime},
                         {"RadioName", MessageType::RadioName},
                         {"Enegry", MessageType::Enegry},
                         {"Experience", MessageType::Experience}});
    r.Type<InGameLogManager>("DunorGame.GlobalComponent.InGameLogManager")
        .Base<engine::Behaviour>()
        .Field("TextSample", &InGameLogManager::TextSample)
        .Field("InGameLogPanel", &InGameLogManager::InGameLogPanel)
        .Field("StartTextPosition", &InGameLogManager::StartTextPosition)
        .Field("MaxMessageCount", &InGameLogManager::MaxMessageCount)
        .Field("StartedShowTime", &InGameLogManager::StartedShowTime)
        .Field("MessageLifeTime", &InGameLogManager::MessageLifeTime);
}

}  // namespace DunorGame::GlobalComponent
