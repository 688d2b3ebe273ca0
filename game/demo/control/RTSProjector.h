#pragma once

#include "engine/core/Color.h"
#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/Vector3.h"

namespace engine {
class Projector;
}

namespace DunorGame::Demo {

// The ground marker of the click-to-move demo: a decal projected from above the clicked point whose
// spot pulses twice after each click.
class RTSProjector : public engine::Behaviour {
  public:
    // Seconds of the pulse after a click.
    float AnimTimeout = 0.6f;
    // Height above the point the decal is cast from.
    float Distance = 5.0f;
    float FovMax = 20.0f;
    float FovMin = 10.0f;
    engine::Ref<engine::Projector> projector;
    float timeout = 0;

    static RTSProjector* Instance() { return instance_.Get(); }

    void Awake() override;
    void OnDestroy() override;
    void Update() override;
    void Project(const engine::Vector3& position, const engine::Color& color);
    void Enable();
    void Disable();
    bool Shown() const;
    engine::Vector3 Point() const;

    static void Register(engine::TypeRegistry& r);

  private:
    static inline engine::Ref<RTSProjector> instance_;
};

}  // namespace DunorGame::Demo
