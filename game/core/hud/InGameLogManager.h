#pragma once

#include <map>
#include <string>
#include <vector>

#include "engine/core/Color.h"
#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/Routine.h"

namespace engine {
class RectTransform;
class Text;
}  // namespace engine

namespace DunorGame::GlobalComponent {

// What a HUD line tells; each kind has a fixed text template ("{0}" is the given text) and colour.
enum class MessageType {
    Money = 0,
    HealthPack = 1,
    Gun = 2,
    Bullets = 3,
    QuestItem = 4,
    QuestStart = 5,
    QuestFinished = 6,
    QuestFailed = 7,
    SitInCar = 8,
    AddQuestTime = 9,
    RadioName = 10,
    Enegry = 11,
    Experience = 12,
};

// Short coloured lines on the game HUD. Lines wait in a queue and appear one by one at least
// StartedShowTime apart, each stays MessageLifeTime seconds (game time), and fewer than
// MaxMessageCount are on screen at the end of a frame. Lines are pooled copies of TextSample.
class InGameLogManager : public engine::Behaviour {
  public:
    engine::Ref<engine::Text> TextSample;
    engine::Ref<engine::GameObject> InGameLogPanel;
    engine::Ref<engine::RectTransform> StartTextPosition;
    int MaxMessageCount = 4;
    float StartedShowTime = 0.0f;
    float MessageLifeTime = 0.0f;

    InGameLogManager();

    // The last log created; throws "InGameLogManager is not initialized" when it is gone.
    static InGameLogManager& Instance();
    static bool HasInstance();

    // Dropped when the pool has no line to give.
    void RegisterNewMessage(MessageType messageType, const std::string& specificString);
    bool LogFree() const;
    void RemoveMessageImmediate(engine::GameObject* line);

    // The line's text for a kind, and its colour.
    std::string MessageText(MessageType type, const std::string& specificString) const;
    engine::Color MessageColor(MessageType type) const;

    const std::vector<engine::Ref<engine::GameObject>>& WaitingLines() const { return messageStack_; }
    const std::vector<engine::Ref<engine::GameObject>>& ShownLines() const { return showedMessage_; }

    void Awake() override;
    void Update() override;

    static void Register(engine::TypeRegistry& registry);

  private:
    static uint64_t Key(const engine::GameObject* line);
    bool IsShown(const engine::GameObject* line) const;
    engine::Routine RemoveAfter(engine::Ref<engine::GameObject> line, float delay);

    std::map<MessageType, std::string> messagePresets_;
    std::map<MessageType, engine::Color> colorPresets_;
    float lastMessageShowedTime_ = 0.0f;
    std::vector<engine::Ref<engine::GameObject>> messageStack_;
    std::vector<engine::Ref<engine::GameObject>> showedMessage_;
    std::map<uint64_t, engine::RoutineHandle> routines_;
};

}  // namespace DunorGame::GlobalComponent
