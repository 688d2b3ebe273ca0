#pragma once

#include <typeindex>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"

namespace DunorGame::GlobalComponent {

// One pool: its template, its holder of idle objects and its counts.
class PoolConfig {
  public:
    PoolConfig(engine::GameObject* prefab, int initialCount) : Prefab(prefab), InitialCount(initialCount) {}

    engine::Ref<engine::GameObject> Prefab;
    int InitialCount = 2;
    int MaximumCount = 100;
    // The types of the template's root components that are IInitable, in component order.
    std::vector<std::type_index> InitableComponents;

    engine::GameObject* Wrapper() const { return wrapper_.Get(); }
    void SetWrapper(engine::GameObject* w) { wrapper_ = w; }
    int ItemsInUse() const { return itemsInUse_; }
    void SetItemsInUse(int n) { itemsInUse_ = n; }

  private:
    engine::Ref<engine::GameObject> wrapper_;
    int itemsInUse_ = 0;
};

}  // namespace DunorGame::GlobalComponent
