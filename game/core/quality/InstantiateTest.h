#pragma once

#include <vector>

#include "engine/core/Ref.h"
#include "game/core/quality/PerformanceTest.h"

namespace DunorGame::GlobalComponent {

// Creates InstantiateObjectsCount copies of the templates at the points, spread evenly over
// DetectingTime, keeping at most MaxObjectOnScene of them; each failed creation costs 10 points.
class InstantiateTest : public PerformanceTest {
  public:
    std::vector<engine::Ref<engine::GameObject>> InstantiateObjects;
    std::vector<engine::Ref<engine::Transform>> InstantiatePoints;
    float MaxObjectOnScene = 0;
    float InstantiateObjectsCount = 0;
    // Objects per burst.
    float Counter = 0;
    std::vector<engine::Ref<engine::GameObject>> ObjectsInScene;

    void Init() override;
    void EndTesting() override;
    void CatchInstantiate() { Result -= 10; }

    void FixedUpdate() override;

    int Count() const { return count_; }

    static void Register(engine::TypeRegistry& registry);

  private:
    // Creates one copy; false when it could not.
    bool InstantiateOne();

    float timer_ = 0;
    float interval_ = 0;
    int count_ = 0;
    // Created and failed creations: what ends the test, so that a broken template cannot keep it
    // running forever.
    int attempts_ = 0;
    bool running_ = false;
};

}  // namespace DunorGame::GlobalComponent
