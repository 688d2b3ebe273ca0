#pragma once

#include "engine/core/Component.h"
#include "engine/core/Vector2.h"

namespace DunorGame::GlobalComponent {

// The motion of one HUD log line: from where the log placed it, it rises while shown and fades out
// towards the end of its stay, on game time. Starts over each time the pooled line is shown.
class LogLineMotion : public engine::Behaviour {
  public:
    float RiseSpeed = 60.0f;  // canvas units per second
    float FadeDelay = 2.5f;   // seconds shown before the fade starts
    float FadeDuration = 0.8f;

    void OnEnable() override;
    void Update() override;

    static void Register(engine::TypeRegistry& registry);

  private:
    float shownFor_ = 0.0f;
    engine::Vector2 start_;
};

}  // namespace DunorGame::GlobalComponent
