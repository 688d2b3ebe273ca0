#pragma once

#include <string>
#include <utility>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"

namespace engine {
class GameObject;
class RectTransform;
class Text;
}  // namespace engine

namespace DunorGame::GlobalComponent {

class RadioManager;

// Rolls the credits on a menu panel: lines rise from a start position, fade out on their way to an
// end position, and the roll starts again from the top after a pause. The names of every music clip
// the game plays are appended to the scene's lines.
class CreditsManager : public engine::Behaviour {
  public:
    // The pause after the last line, seconds.
    static constexpr float WaitTimeAfterFinishedLines = 3.0f;
    // Stands in for a frame time of 0 (created while paused) when the fade time is measured.
    static constexpr float kNominalFrameTime = 1.0f / 60.0f;

    std::vector<std::string> CreditsLines;
    // How far a line rises per frame, in its own units (not scaled by the frame time).
    float ScrollSpeed = 1.0f;
    engine::Ref<engine::RectTransform> TextSample;
    engine::Ref<engine::RectTransform> StartTextPosition;
    engine::Ref<engine::RectTransform> EndTextPosition;
    engine::Ref<engine::GameObject> CreditsPanel;
    // Optional: a radio whose station clips are listed.
    engine::Ref<RadioManager> RadioManagerPrefub;

    // Seconds a line takes from start to end at the frame rate of its creation.
    float TextLifeTime() const { return textLifeTime_; }
    int CurrentLineIndex() const { return currentLineIndex_; }
    float WaitTimer() const { return waitTimer_; }
    // The lines on screen, oldest first, with the game time each was created at.
    const std::vector<std::pair<engine::Ref<engine::Text>, float>>& Lines() const { return initedTexts_; }

    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    void Update() override;

    static void Register(engine::TypeRegistry& registry);

  private:
    void AppendMusicNames();
    void CreateLine(const std::string& text);
    bool NextLineDue() const;

    float textLifeTime_ = 0;
    engine::Ref<engine::RectTransform> lastInitedText_;
    int currentLineIndex_ = 0;
    float waitTimer_ = 0;
    std::vector<std::pair<engine::Ref<engine::Text>, float>> initedTexts_;
};

}  // namespace DunorGame::GlobalComponent
