#pragma once

#include <filesystem>
#include <string>
#include <vector>

#include "engine/core/AnimationCurve.h"
#include "engine/core/Log.h"
#include "engine/core/Runtime.h"
#include "engine/core/Transform.h"
#include "engine/core/Vector2.h"
#include "tests/support/RuntimeFixture.h"

// Components and a throw-away asset root for the scene, template and scene-manager tests.
namespace contenttest {

enum class Pace { Slow, Fast };

struct Waypoint {
    engine::Ref<engine::Transform> node;
    float wait = 0;
};

class Mover : public engine::Behaviour {
  public:
    float speed = 1;
    int count = 0;
    Pace pace = Pace::Slow;
    std::string label;
    engine::Vector3 offset;
    engine::Ref<engine::GameObject> target;
    engine::Ref<Mover> buddy;
    engine::Ref<engine::Transform> anchor;
    std::vector<Waypoint> points;
    engine::AnimationCurve torque;
};

// Writes its lifecycle into Journal(), with what it could see of its fields at Awake.
class Recorder : public engine::Behaviour {
  public:
    engine::Ref<engine::GameObject> peer;
    float value = 0;
    int updates = 0;

    static std::vector<std::string>& Journal();
    void Awake() override;
    void OnEnable() override;
    void Start() override;
    void Update() override { ++updates; }
    void OnDestroy() override;
};

// A transform of another kind, as the UI's rectangle transform is.
class BoxTransform : public engine::Transform {
  public:
    engine::Vector2 size = engine::Vector2(100, 100);
};

void RegisterContentTestTypes();

class ContentTest : public testing_support::RuntimeTest {
  protected:
    void SetUp() override;
    void TearDown() override;

    // Writes a file under the temporary asset root.
    void Write(const std::string& path, const std::string& text) const;
    // Loads a scene file into a new scene made active.
    engine::Scene* LoadSceneFile(const std::string& path);
    static engine::GameObject* Find(const std::string& path) { return engine::GameObject::Find(path); }

    std::filesystem::path root_;
    std::string previousRoot_;
};

}  // namespace contenttest
