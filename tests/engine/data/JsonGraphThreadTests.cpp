/*
 * Runs JSON graph serialising and parsing on two threads at once and compares the results with
 * ones made beforehand on a single thread. One worker only writes and the other only parses, while
 * both read the same ring and expected texts without changing them. What they modify in common is
 * an atomic count, which is checked after both have been joined.
 */
#include <gtest/gtest.h>

#include <atomic>
#include <string>
#include <thread>
#include <vector>

#include "engine/data/JsonGraph.h"
#include "tests/engine/data/GraphTestTypes.h"

namespace engine {
namespace {

using graphtest::Lane;
using graphtest::LanePoint;

std::vector<std::shared_ptr<LanePoint>> Ring(int n) {
    std::vector<std::shared_ptr<LanePoint>> points;
    for (int i = 0; i < n; ++i) {
        auto p = std::make_shared<LanePoint>();
        p->Point = Vector3(static_cast<float>(i) * 0.1f, 0, 1);
        p->LineCount = i % 3;
        points.push_back(p);
    }
    for (int i = 0; i < n; ++i) {
        auto l = std::make_shared<Lane>();
        // The remainder closes the ring: with n = 40, point 39 links to point (39 + 1) % 40 = 0.
        // The link is weak, so the cycle does not keep the points alive once the vector is gone.
        l->Link = points[(i + 1) % n];
        l->SpacerLineWidth = 0.25f;
        points[i]->RoadLinks.push_back(l);
    }
    return points;
}

// The save worker serialises while the main thread reads and writes other values: each call must see
// only its own state.
TEST(JsonGraphThreads, ConcurrentCallsGiveTheSameTextsAsSequentialOnes) {
    graphtest::RegisterGraphTestTypes();
    const auto ring = Ring(40);
    const AnyValue profileValue =
        AnyValue::Map({{"a", true}, {"b", false}}, ValueType(ValueType::Kind::Bool));
    const std::string ringText = JsonGraph::Serialize(ring);
    const std::string profileText = JsonGraph::Serialize(profileValue);

    std::atomic<int> mismatches{0};
    auto work = [&](bool saver) {
        for (int i = 0; i < 300; ++i) {
            if (saver) {
                if (JsonGraph::Serialize(ring) != ringText) ++mismatches;
                if (JsonGraph::Serialize(AnyValue(static_cast<double>(i) + 0.5)).empty()) ++mismatches;
            } else {
                auto back = JsonGraph::DeserializeAs<std::vector<std::shared_ptr<LanePoint>>>(ringText);
                // The size is tested first, so index 39 is in range when the closing link of the
                // ring is compared by identity.
                if (!back || back->size() != ring.size() ||
                    (*back)[39]->RoadLinks[0]->Link.lock() != (*back)[0])
                    ++mismatches;
                if (!(JsonGraph::Deserialize(profileText) == profileValue)) ++mismatches;
                try {
                    JsonGraph::Deserialize("{");
                    ++mismatches;
                } catch (const JsonException&) {
                }
            }
        }
    };
    std::thread saver(work, true);
    std::thread reader(work, false);
    saver.join();
    reader.join();
    EXPECT_EQ(mismatches.load(), 0);
}

}  // namespace
}  // namespace engine
