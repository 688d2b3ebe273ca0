/*
 * Rates the device and picks a quality level from the score. Start turns away devices with too
 * little memory, then the test groups run one after another: OnTestEnded collects the scores, and
 * StartTestGroup either starts the next group or hands the mean to Conclude. Conclude stores the
 * detected flag and loads the menu, or shows a panel and leaves the next step to PlayAnyway or
 * PlayBonusGame. The progress bar follows a clock of its own, set from the tests' planned times;
 * it neither waits for the tests nor ends them.
 */
#include "game/core/quality/PerformanceDetecting.h"

#include <algorithm>
#include <limits>

#include "engine/core/Format.h"
#include "engine/core/Log.h"
#include "engine/core/Reflect.h"
#include "engine/core/Time.h"
#include "engine/data/Device.h"
#include "engine/ui/Gui.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"
#include "game/ads/AdsManager.h"
#include "game/core/flow/LoadSceneController.h"
#include "game/core/profile/BaseProfile.h"
#include "game/core/profile/SystemSettingsList.h"
#include "game/core/quality/Analytics.h"
#include "game/core/quality/QualityManager.h"

namespace DunorGame::GlobalComponent {

using Quality::QualityManager;

namespace {

constexpr const char* kPerformanceDetectedKey = SystemSettingsKey(SystemSettingsList::PerformanceDetected);

// One source shared by all instances, built on first use so that it can be set at any point of
// start-up. While it is empty, MemorySize asks the system.
std::function<int()>& MemorySource() {
    static std::function<int()> source;
    return source;
}

void SetText(engine::Text* text, std::string value) {
    if (text) text->text = std::move(value);
}

// Without a loader the scene stays as it is and the error names which one is missing; the word in
// what serves the message only.
void Load(const engine::Ref<LoadSceneController>& loader, const char* what, const engine::Object* context) {
    if (LoadSceneController* l = loader.Get())
        l->Load();
    else
        engine::Log::Error(std::string("PerformanceDetecting: no ") + what + " loader", context);
}

}  // namespace

void PerformanceDetecting::SetMemorySizeSource(std::function<int()> source) {
    MemorySource() = std::move(source);
}

int PerformanceDetecting::MemorySize() {
    return MemorySource() ? MemorySource()() : engine::SystemInfo::SystemMemorySize();
}

// A device that does not tell its memory (0) is measured like any other instead of being sent to
// the too-slow panel.
bool PerformanceDetecting::MinimumRequirements() const {
    // The limit itself is enough: only a memory size strictly below MinRam fails.
    const int memory = MemorySize();
    return memory > 0 && memory < MinRam;
}

float PerformanceDetecting::MeanScore() const {
    // No scores give NaN rather than 0, because 0 would read as a very slow device and stop the
    // tests before the first one.
    if (testResults_.empty()) return std::numeric_limits<float>::quiet_NaN();
    float sum = 0;
    for (const auto& [test, score] : testResults_) sum += score;
    return sum / static_cast<float>(testResults_.size());
}

void PerformanceDetecting::Start() {
    startTesting_ = true;
    // Kept as text for OnGUI, which then need not ask for the memory size on each draw.
    memoryText_ = std::to_string(MemorySize());
    SetText(Test.Get(), memoryText_);
    if (MinimumRequirements()) {
        // A score of 0 stands for a failed memory check, and no test is started. It reaches the
        // too-slow branch as long as no threshold is negative.
        Conclude(0);
        return;
    }
    index_ = 0;
    StartTestGroup();
    progressLength_ = ProgressLength();
    detectingTime_ = progressLength_;
    if (engine::Slider* bar = ProgressBar.Get()) bar->SetMaxValue(progressLength_);
}

// Each group counts with the longest test time seen so far, carried from group to group.
float PerformanceDetecting::ProgressLength() const {
    float m = 0;
    if (!TestGroups.empty() && !TestGroups.front().PerformanceTests.empty())
        if (const PerformanceTest* first = TestGroups.front().PerformanceTests.front().Get())
            m = first->DetectingTime;
    // Groups whose longest tests take 5, 3 and 8 seconds add 5, 5 and 8, so the bar is planned for
    // 18 seconds.
    float total = 0;
    for (const TestGroup& group : TestGroups) {
        for (const auto& ref : group.PerformanceTests)
            if (const PerformanceTest* t = ref.Get(); t && t->DetectingTime > m) m = t->DetectingTime;
        total += m;
    }
    return total;
}

// NaN compares false with every threshold, so a group with no score yet passes.
void PerformanceDetecting::StartTestGroup() {
    if (index_ < static_cast<int>(TestGroups.size()) && !(MeanScore() < ResultToMidQuality)) {
        bool anyTest = false;
        // A copy: a test that reports from its Init may move on to the next group at once.
        const std::vector<engine::Ref<PerformanceTest>> tests = TestGroups[index_].PerformanceTests;
        for (const auto& ref : tests) {
            PerformanceTest* t = ref.Get();
            if (!t) continue;
            anyTest = true;
            // Subscribed before Init, since a test that reports from its Init would otherwise go
            // unheard.
            t->EndTestingEvent.Add(this, &PerformanceDetecting::OnTestEnded);
            t->Init();
        }
        // A group without a test would never report.
        if (!anyTest) {
            // Skips to the next group by recursion, which ends at the latest when the groups run
            // out.
            ++index_;
            StartTestGroup();
        }
        return;
    }
    // Reached when the groups have run out or the mean has dropped below ResultToMidQuality. If no
    // test returned a score the mean is NaN, which also fails each comparison in Conclude and so
    // counts as too slow.
    Conclude(MeanScore());
}

bool PerformanceDetecting::RunningGroupEnded() const {
    // An index past the last group counts as ended. Empty references are passed over, as they are
    // when the group is started.
    if (index_ >= static_cast<int>(TestGroups.size())) return true;
    for (const auto& ref : TestGroups[index_].PerformanceTests)
        if (const PerformanceTest* t = ref.Get(); t && !t->IsEnd) return false;
    return true;
}

void PerformanceDetecting::OnTestEnded(float result, PerformanceTest* test) {
    // Tests still running when the verdict falls report later; their scores must not change it or
    // conclude a second time.
    if (testEnd_) return;
    // A test that returns no result adds no score, but its end still counts towards the end of the
    // group.
    if (test && !test->IsNotReturnResults) {
        // Found by id, so that a test reporting twice replaces its score instead of weighing
        // double in the mean.
        auto it = std::find_if(testResults_.begin(), testResults_.end(),
                               [&](const auto& entry) { return entry.first == test->Id(); });
        if (it != testResults_.end())
            it->second = result;
        else
            testResults_.emplace_back(test->Id(), result);
    }
    // A low mean ends the group early. With ResultToMidQuality at 50, a first score of 40 moves on
    // at once, and StartTestGroup, making the same comparison, goes straight to Conclude with 40
    // although other tests may still be running.
    if (!RunningGroupEnded() && !(MeanScore() < ResultToMidQuality)) return;
    ++index_;
    StartTestGroup();
}

// The flag goes up first, so that reports arriving from here on are dropped.
void PerformanceDetecting::Conclude(float score) {
    testEnd_ = true;
    int level = 0;
    const char* name = nullptr;
    // The first threshold passed wins, so they must fall from Ultra to Low. A score equal to a
    // threshold gets the level below it.
    if (score > ResultToUltraQuality) {
        level = QualityManager::UltraQualityLevelIndex;
        name = "UltraQuality";
    } else if (score > ResultToHighQuality) {
        level = QualityManager::HighQualityLevelIndex;
        name = "HighQuality";
    } else if (score > ResultToMidQuality) {
        level = QualityManager::MidQualityLevelIndex;
        name = "MidQuality";
    } else if (score > ResultToLowQuality) {
        level = QualityManager::LowQualityLevelIndex;
        name = "LowQuality";
    }
    // A name is set only when some threshold was passed; otherwise the starting level of 0 is not
    // used.
    if (name) {
        engine::Log::Info(
            engine::Format("PerformanceDetecting: score {0}, quality {1} ({2})", score, name, level), this);
        QualityManager::ChangeQuality(level, false);
        Analytics::InitialQualitySet(name, level - 5);
        // Stored before the menu is loaded, and only on this branch: a device found too slow is
        // not marked until the player picks PlayAnyway.
        BaseProfile::StoreValue(true, kPerformanceDetectedKey);
        SetResultPanel(false);
        Load(MainMenuLoader, "menu", this);
        return;
    }
    engine::Log::Info(engine::Format("PerformanceDetecting: score {0}, too slow", score), this);
    SetResultPanel(true);
    // Low quality applies already while the panel waits for the player's choice. No scene is
    // loaded here.
    QualityManager::ChangeQuality(QualityManager::LowQualityLevelIndex, false);
    Analytics::InitialQualitySet("ToSlow", 0);
}

void PerformanceDetecting::SetResultPanel(bool shown) {
    if (engine::GameObject* panel = ResultPanel.Get()) panel->SetActive(shown);
}

// Accepts the slow device: the flag is stored as after a passed check, and the quality is not
// touched because Conclude has already set it to Low.
void PerformanceDetecting::PlayAnyway() {
    SetResultPanel(false);
    Analytics::PlayOnSlowDevice();
    BaseProfile::StoreValue(true, kPerformanceDetectedKey);
    AdsManager::ShowFullscreenAd();
    Load(MainMenuLoader, "menu", this);
}

// The flag stays unset, so the next launch measures again.
void PerformanceDetecting::PlayBonusGame() {
    SetResultPanel(false);
    Analytics::PlayBonusGame();
    AdsManager::ShowFullscreenAd();
    Load(BonusGameLoader, "bonus game", this);
}

void PerformanceDetecting::FixedUpdate() {
    if (!startTesting_) return;
    detectingTime_ -= engine::Time::DeltaTime();
    engine::Slider* bar = ProgressBar.Get();
    // Also keeps the division below from being reached with a progress length of 0, since the
    // remaining time is then never above 0.
    if (detectingTime_ <= 0) {
        SetText(ProgressText.Get(), "100%");
        if (bar) {
            bar->SetValue(bar->MaxValue());
            bar->GetGameObject()->SetActive(false);
        }
        return;
    }
    // With 20 seconds planned and 15 left, f is 0.25: the bar stands at 5 of 20 and the text reads
    // 25%. The cast drops fractions, so 100% appears only once the time is up.
    const float f = 1.0f - detectingTime_ / progressLength_;
    if (bar) bar->SetValue(progressLength_ * f);
    SetText(ProgressText.Get(), std::to_string(static_cast<int>(f * 100.0f)) + "%");
}

void PerformanceDetecting::OnGUI() {
    if (!IsDebug) return;
    engine::GUIStyle box;
    box.normal.background = engine::Color{0.5f, 0.5f, 0.5f, 0.8f};
    engine::GUI::Box(engine::Rect{15, 60, 500, 200}, engine::GUIContent(""), box);
    // The black copy is drawn first, slightly larger and 2 units to the right, so that it shows as
    // an outline behind the white text.
    const auto line = [](float y, const std::string& text) {
        engine::GUIStyle shadow;
        shadow.fontSize = 62;
        shadow.normal.textColor = engine::Color{0, 0, 0, 1};
        engine::GUI::Label(engine::Rect{17, y, 500, 70}, engine::GUIContent(text), shadow);
        engine::GUIStyle white;
        white.fontSize = 60;
        white.normal.textColor = engine::Color{1, 1, 1, 1};
        engine::GUI::Label(engine::Rect{15, y, 500, 70}, engine::GUIContent(text), white);
    };
    // Shows NaN until the first score arrives.
    line(60, engine::Format("Result: {0}", MeanScore()));
    // Counts the tests that returned a score, not those that ended without one.
    line(120, "Test ended: " + std::to_string(testResults_.size()));
    line(180, "RAM: " + memoryText_);
}

void PerformanceDetecting::Register(engine::TypeRegistry& r) {
    // TestGroup is a plain value held in the TestGroups list, so its fields are registered as a
    // type of their own.
    r.Type<TestGroup>("DunorGame.GlobalComponent.PerformanceDetecting.TestGroup")
        .Field("Name", &TestGroup::Name)
        .Field("PerformanceTests", &TestGroup::PerformanceTests);
    r.Type<PerformanceDetecting>("DunorGame.GlobalComponent.PerformanceDetecting")
        .Base<engine::Behaviour>()
        .Field("ResultToUltraQuality", &PerformanceDetecting::ResultToUltraQuality)
        .Field("ResultToHighQuality", &PerformanceDetecting::ResultToHighQuality)
        .Field("ResultToMidQuality", &PerformanceDetecting::ResultToMidQuality)
        .Field("ResultToLowQuality", &PerformanceDetecting::ResultToLowQuality)
        .Field("MinRam", &PerformanceDetecting::MinRam)
        .Field("TestGroups", &PerformanceDetecting::TestGroups)
        .Field("ResultPanel", &PerformanceDetecting::ResultPanel)
        .Field("MainMenuLoader", &PerformanceDetecting::MainMenuLoader)
        .Field("BonusGameLoader", &PerformanceDetecting::BonusGameLoader)
        .Field("ProgressBar", &PerformanceDetecting::ProgressBar)
        .Field("ProgressText", &PerformanceDetecting::ProgressText)
        .Field("Test", &PerformanceDetecting::Test)
        .Field("IsDebug", &PerformanceDetecting::IsDebug)
        .Method("PlayAnyway", &PerformanceDetecting::PlayAnyway)
        .Method("PlayBonusGame", &PerformanceDetecting::PlayBonusGame);
}

}  // namespace DunorGame::GlobalComponent
