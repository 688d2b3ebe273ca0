#pragma once

#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "game/core/quality/PerformanceTest.h"

namespace engine {
class Slider;
class Text;
}  // namespace engine

namespace DunorGame::GlobalComponent {

class LoadSceneController;

// The first-run check: a memory check, then groups of performance tests one after another, whose
// mean score becomes a quality level; then back to the menu. A device that scores too low is
// offered to play anyway or to play the bonus game.
class PerformanceDetecting : public engine::Behaviour {
  public:
    struct TestGroup {
        std::string Name;
        std::vector<engine::Ref<PerformanceTest>> PerformanceTests;
    };

    float ResultToUltraQuality = 95;
    float ResultToHighQuality = 70;
    float ResultToMidQuality = 50;
    float ResultToLowQuality = 20;
    // Megabytes.
    int MinRam = 600;
    std::vector<TestGroup> TestGroups;
    // The too-slow panel.
    engine::Ref<engine::GameObject> ResultPanel;
    engine::Ref<LoadSceneController> MainMenuLoader;
    engine::Ref<LoadSceneController> BonusGameLoader;
    engine::Ref<engine::Slider> ProgressBar;
    engine::Ref<engine::Text> ProgressText;
    engine::Ref<engine::Text> Test;
    bool IsDebug = false;

    // The two choices of the too-slow panel.
    void PlayAnyway();
    void PlayBonusGame();
    // True when the memory is below MinRam.
    bool MinimumRequirements() const;

    void Start() override;
    void FixedUpdate() override;
    void OnGUI() override;

    // For tests and the debug view. The mean is NaN while no score is recorded.
    float MeanScore() const;
    int RecordedScores() const { return static_cast<int>(testResults_.size()); }
    int GroupIndex() const { return index_; }
    bool TestEnded() const { return testEnd_; }
    float DetectingTimeLeft() const { return detectingTime_; }

    // The device's memory in megabytes (0 when unknown); tests stand in for the device. Empty
    // restores the real one.
    static void SetMemorySizeSource(std::function<int()> source);

    static void Register(engine::TypeRegistry& registry);

  private:
    void StartTestGroup();
    void OnTestEnded(float result, PerformanceTest* test);
    bool RunningGroupEnded() const;
    void Conclude(float score);
    float ProgressLength() const;
    void SetResultPanel(bool shown);
    static int MemorySize();

    float detectingTime_ = 0;
    float progressLength_ = 0;
    int index_ = 0;
    // Score per test, in the order first reported.
    std::vector<std::pair<engine::ObjectId, float>> testResults_;
    bool testEnd_ = false;
    bool startTesting_ = false;
    std::string memoryText_;
};

}  // namespace DunorGame::GlobalComponent
