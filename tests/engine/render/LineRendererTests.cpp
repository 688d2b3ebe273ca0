/*
 * Checks lines and trails as data, without a GL context: how points are stored, moved into world
 * space, widened and turned into a strip of triangles. Trails are driven by moving their object
 * and ticking the game clock, which both adds points and lets old ones expire. The expected
 * positions, widths and counts are small enough to work out by hand.
 */
#include "engine/core/Log.h"
#include "engine/render/LineRenderer.h"
#include "engine/render/detail/Streams.h"
#include "tests/engine/render/RenderTestSupport.h"

using namespace engine;
using render_tests::ExpectNear;
using render_tests::HeadlessRenderTest;

namespace {

using LineTest = HeadlessRenderTest;

TEST_F(LineTest, PositionCountGrowsWithZeroesAndShrinksFromTheEnd) {
    auto* line = GameObject::Create("Line")->AddComponent<LineRenderer>();
    EXPECT_EQ(line->PositionCount(), 2);
    line->SetPositions({{1, 0, 0}, {2, 0, 0}, {3, 0, 0}});
    // Growing from 3 points to 5 keeps the first three and adds (0, 0, 0) at indices 3 and 4. A
    // negative count, further down, is treated as 0.
    line->SetPositionCount(5);
    EXPECT_EQ(line->PositionCount(), 5);
    ExpectNear(line->GetPosition(2), {3, 0, 0}, 0);
    ExpectNear(line->GetPosition(4), {0, 0, 0}, 0);
    line->SetPositionCount(1);
    EXPECT_EQ(line->GetPositions(), (std::vector<Vector3>{{1, 0, 0}}));
    line->SetPositionCount(-3);
    EXPECT_EQ(line->PositionCount(), 0);
}

TEST_F(LineTest, SetPositionOutOfRangeIsReported) {
    auto* line = GameObject::Create("Line")->AddComponent<LineRenderer>();
    line->SetPositionCount(3);
    LogCapture log;
    line->SetPosition(1, {0, 5, 0});
    // With 3 points the last valid index is 2, so 3 and -1 are both refused, each with one error
    // in the log.
    line->SetPosition(3, {9, 9, 9});
    line->SetPosition(-1, {9, 9, 9});
    ExpectNear(line->GetPosition(1), {0, 5, 0}, 0);
    EXPECT_EQ(log.CountLevel(LogLevel::Error), 2);
    EXPECT_TRUE(log.Contains("LineRenderer.SetPosition: index 3 is out of bounds (3 points)"));
}

TEST_F(LineTest, LocalPointsFollowTheTransform) {
    auto* line = GameObject::Create("Rope")->AddComponent<LineRenderer>();
    line->useWorldSpace = false;
    line->SetPositions({{0, 0, 0}, {0, 0, 2}});
    line->GetTransform()->SetPosition({5, 1, 0});
    line->GetTransform()->SetEulerAngles({0, 90, 0});
    // Turning 90 degrees about y takes (0, 0, 2) to (2, 0, 0); adding the position (5, 1, 0) gives
    // (7, 1, 0).
    ExpectNear(line->WorldPoint(1), {7, 1, 0}, 1e-5f);
    line->startWidth = 0.2f;
    line->endWidth = 0.6f;
    line->widthMultiplier = 2.0f;
    // Halfway between 0.2 and 0.6 is 0.4, and the multiplier of 2 makes it 0.8. The widest end is
    // 0.6 * 2 = 1.2, which is all the height the bounds have, as the points share one y.
    EXPECT_FLOAT_EQ(line->WidthAt(0.5f), 0.8f);
    const Bounds b = line->GetBounds();
    EXPECT_TRUE(b.Contains({5, 1, 0}));
    EXPECT_TRUE(b.Contains({7, 1, 0}));
    EXPECT_GE(b.Size().y, 1.2f) << "grown by the widest width";
    line->useWorldSpace = true;
    ExpectNear(line->WorldPoint(1), {0, 0, 2}, 0);
}

TEST_F(LineTest, StripFacesTheEyeAndRunsUAlongTheLength) {
    auto* line = GameObject::Create("Line")->AddComponent<LineRenderer>();
    line->SetPositions({{0, 0, 0}, {1, 0, 0}, {3, 0, 0}});
    line->startWidth = line->endWidth = 0.5f;
    line->startColor = Color::Red();
    line->endColor = Color::Blue();
    render_detail::StreamBatch batch;
    render_detail::AppendLine(batch, *line, {0, 10, 0});
    // Each point gives two vertices and each of the two segments two triangles: 3 * 2 = 6 vertices
    // and 2 * 6 = 12 indices.
    ASSERT_EQ(batch.vertices.size(), 6u);
    EXPECT_EQ(batch.indices.size(), 12u);
    // Seen from above, the strip spreads along z.
    EXPECT_NEAR(std::fabs(batch.vertices[0].position.z - batch.vertices[1].position.z), 0.5f, 1e-5f);
    // The middle point lies 1 unit along a length of 3, so u follows distance and not the point's
    // index, which would give 0.5.
    EXPECT_NEAR(batch.vertices[2].uv.x, 1.0f / 3.0f, 1e-5f);
    EXPECT_NEAR(batch.vertices[5].uv.x, 1.0f, 1e-6f);
    EXPECT_EQ(batch.vertices[0].color, Color::Red());
    EXPECT_EQ(batch.vertices[5].color, Color::Blue());
    line->loop = true;
    // AppendLine adds to what the batch already holds, so without this the count below would
    // include the first strip.
    batch.Clear();
    render_detail::AppendLine(batch, *line, {0, 10, 0});
    EXPECT_EQ(batch.vertices.size(), 8u) << "back to the first point";
}

TEST_F(LineTest, TrailKeepsRecentPointsOnly) {
    GameObject* go = GameObject::Create("Mover");
    auto* trail = go->AddComponent<TrailRenderer>();
    trail->time = 0.1f;
    trail->minVertexDistance = 0.5f;
    for (int i = 0; i < 30; ++i) {
        go->GetTransform()->Translate({1, 0, 0});
        Tick();
    }
    // A point a frame for the last 0.1 s of game time.
    EXPECT_GE(trail->PositionCount(), 4);
    EXPECT_LE(trail->PositionCount(), 6);
    EXPECT_NEAR(trail->GetPosition(trail->PositionCount() - 1).x, 30, 1e-4f);
    // Standing still adds nothing; the old points run out.
    Ticks(10);
    EXPECT_EQ(trail->PositionCount(), 0);
    // Distance counts from where the last point was dropped, at x = 30, even though that point has
    // expired. Steps of 0.2 reach 0.4, short of 0.5, and then 0.6, which drops one point.
    go->GetTransform()->Translate({0.2f, 0, 0});
    Tick();
    go->GetTransform()->Translate({0.2f, 0, 0});
    Tick();
    EXPECT_EQ(trail->PositionCount(), 0) << "0.4 is short of minVertexDistance";
    go->GetTransform()->Translate({0.2f, 0, 0});
    Tick();
    EXPECT_EQ(trail->PositionCount(), 1);
    trail->emitting = false;
    go->GetTransform()->Translate({5, 0, 0});
    Tick();
    EXPECT_EQ(trail->PositionCount(), 1);
    trail->Clear();
    EXPECT_EQ(trail->PositionCount(), 0);
}

TEST_F(LineTest, AutodestructTrailGoesWhenItFades) {
    GameObject* go = GameObject::Create("Spark");
    auto* trail = go->AddComponent<TrailRenderer>();
    trail->time = 0.05f;
    trail->autodestruct = true;
    Tick();
    trail->emitting = false;
    // The Ref turns false once its object is destroyed, while the raw pointer go would be left
    // dangling.
    Ref<GameObject> ref = go;
    Ticks(10);
    EXPECT_FALSE(ref);
}

}  // namespace
