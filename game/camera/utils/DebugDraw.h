#pragma once

#include <array>

#include "engine/core/Color.h"
#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/Vector3.h"

namespace DunorGame::CameraSystem {

// Short-lived debug spheres: 20 reusable slots under the camera root's "DebugDraw" child.
class DebugDraw : public engine::Behaviour {
  public:
    static constexpr int kSlots = 20;
    static inline bool Enabled = true;

    // The living one, else made under the camera root.
    static DebugDraw* Instance();
    // A sphere at the position for `frames` frames; with every slot busy, the one closest to expiring
    // is taken.
    static void Sphere(const engine::Vector3& position, float size, const engine::Color& color, int frames);

    void Awake() override;
    void OnDestroy() override;
    void Update() override;

    // The slot's sphere (may be null) and frames left, for inspection.
    engine::GameObject* SlotObject(int i) const { return dbgObjects_[static_cast<size_t>(i)].obj.Get(); }
    int SlotTimer(int i) const { return dbgObjects_[static_cast<size_t>(i)].timer; }

    static void Register(engine::TypeRegistry& r);

  private:
    struct DbgObject {
        engine::Ref<engine::GameObject> obj;
        int timer = 0;
    };
    void Place(const engine::Vector3& position, float size, const engine::Color& color, int frames);

    engine::Ref<engine::GameObject> debugRoot_;
    std::array<DbgObject, kSlots> dbgObjects_;
    static inline engine::Ref<DebugDraw> instance_;
};

}  // namespace DunorGame::CameraSystem
