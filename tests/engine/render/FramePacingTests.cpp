/*
 * Checks the two halves of frame pacing without a real GPU or clock: a queue that limits how many
 * frames wait in the driver, and a pacer that works out when each frame should be presented. The
 * queue runs against a fake driver that logs its waits, releases and finishes in order, so the
 * tests compare whole call sequences. The pacer gets made-up swap times from a table and carries
 * its state from one frame to the next within a case.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/render/detail/FramePacing.h"

using namespace engine::render_detail;
using namespace std::chrono_literals;

namespace {

// A driver that records what the queue asked of it.
struct FakeDriver {
    bool fences = true;
    int made = 0;
    std::vector<std::string> calls;
    // The callbacks capture this, so the driver must outlive the queue; the tests declare it
    // first. Fences are the numbers 1, 2, 3 cast to pointers, so a handle is not null and the log
    // can name it. With fences off, those three callbacks stay unset.
    FrameQueue::Api Api() {
        FrameQueue::Api api;
        if (fences) {
            api.fence = [this] { return reinterpret_cast<void*>(static_cast<intptr_t>(++made)); };
            api.wait = [this](void* f) {
                calls.push_back("wait " + std::to_string(reinterpret_cast<intptr_t>(f)));
            };
            api.release = [this](void* f) {
                calls.push_back("release " + std::to_string(reinterpret_cast<intptr_t>(f)));
            };
        }
        api.finish = [this] { calls.push_back("finish"); };
        return api;
    }
};

TEST(FrameQueueTest, WaitsForTheOldestFrameOnceTwoAreQueued) {
    FakeDriver driver;
    FrameQueue queue(driver.Api());
    queue.FrameSubmitted();
    queue.FrameSubmitted();
    EXPECT_TRUE(driver.calls.empty());
    EXPECT_EQ(queue.Queued(), 2u);
    queue.FrameSubmitted();
    queue.FrameSubmitted();
    EXPECT_EQ(queue.Queued(), 2u);
    // The third submit waits on frame 1 and the fourth on frame 2. Frames 3 and 4 stay queued, so
    // Clear ends by releasing 4.
    EXPECT_EQ(driver.calls, (std::vector<std::string>{"wait 1", "release 1", "wait 2", "release 2"}));
    queue.Clear();
    EXPECT_EQ(queue.Queued(), 0u);
    EXPECT_EQ(driver.calls.back(), "release 4");
}

TEST(FrameQueueTest, FinishesEachFrameWithoutFences) {
    FakeDriver driver;
    driver.fences = false;
    FrameQueue queue(driver.Api());
    for (int i = 0; i < 3; ++i) queue.FrameSubmitted();
    EXPECT_EQ(queue.Queued(), 0u);
    EXPECT_EQ(driver.calls, (std::vector<std::string>{"finish", "finish", "finish"}));
}

// When each swap returned (ms; the loop slept until the previous present) and the presents.
struct PaceCase {
    const char* name;
    bool capped;
    int refreshHz;
    std::vector<double> swaps;
    std::vector<double> presents;
};

// At 50 Hz a refresh lasts 20 ms. In the late case the swap at 70 missed its slot at 20, so the
// cadence restarts there and the next presents are 90 and 110, not 40 and 60 in a rush.
const PaceCase kPaceCases[] = {
    {"EarlySwapsWaitOutTheRefresh", true, 50, {0, 1, 22, 43}, {0, 20, 40, 60}},
    {"UnknownRateMeansSixty", true, 0, {0, 2}, {0, 1000.0 / 60}},
    {"HonouredVsyncNeverWaits", true, 60, {0, 16.7, 33.4, 50.1}, {0, 16.7, 33.4, 50.1}},
    {"ALateFrameRestartsWithoutABurst", true, 50, {0, 70, 71, 92}, {0, 70, 90, 110}},
    {"UncappedRunsFree", false, 60, {0, 1, 2}, {0, 1, 2}},
};

class FramePacerTest : public ::testing::TestWithParam<PaceCase> {};

TEST_P(FramePacerTest, PresentsAtTheRefreshCadence) {
    const PaceCase& c = GetParam();
    FramePacer pacer;
    // Table times count from this origin, an hour past the clock's zero, so no swap falls on a
    // default time_point.
    const auto origin = FramePacer::Clock::time_point{} + 1h;
    auto at = [&](double ms) {
        return origin + std::chrono::duration_cast<FramePacer::Clock::duration>(
                            std::chrono::duration<double, std::milli>(ms));
    };
    for (size_t i = 0; i < c.swaps.size(); ++i) {
        const auto present = pacer.AfterSwap(at(c.swaps[i]), c.capped, c.refreshHz);
        const double ms = std::chrono::duration<double, std::milli>(present - origin).count();
        EXPECT_NEAR(ms, c.presents[i], 0.01) << "frame " << i;
    }
}

INSTANTIATE_TEST_SUITE_P(Table, FramePacerTest, ::testing::ValuesIn(kPaceCases),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
