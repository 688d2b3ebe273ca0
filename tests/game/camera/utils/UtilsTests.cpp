// Camera maths, blend curves, file helpers and the stopwatch.
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <limits>

#include "game/camera/utils/IO.h"
#include "game/camera/utils/Interpolation.h"
#include "game/camera/utils/Math.h"
#include "game/camera/utils/Profiler.h"

namespace camera_test {
namespace {

using namespace DunorGame::CameraSystem;
using engine::Vector3;

// `curve` takes the two ends and the weight t. The ends are fixed at 0 and 10, so `expected` is
// ten times the share of the second end.
struct CurveCase {
    const char* name;
    float (*curve)(float, float, float);
    float t;
    float expected;
};

class Curves : public ::testing::TestWithParam<CurveCase> {};

TEST_P(Curves, WeighTheEndsAsDocumented) {
    const CurveCase& c = GetParam();
    EXPECT_NEAR(c.curve(0, 10, c.t), c.expected, 1e-5f) << c.name << " at " << c.t;
}

// LerpS follows 3t^2 - 2t^3: at 0.25 that is 0.1875 - 0.03125 = 0.15625, hence 1.5625. LerpS3 at
// 0.5 gives 3.75, which is 10 less the 6.25 of LerpS2.
INSTANTIATE_TEST_SUITE_P(Interpolation, Curves,
                         ::testing::Values(CurveCase{"Lerp", Interpolation::Lerp, 1.5f, 15},  // unclamped
                                           CurveCase{"LerpS", Interpolation::LerpS, 0.5f, 5},
                                           CurveCase{"LerpS", Interpolation::LerpS, 0.25f, 1.5625f},
                                           CurveCase{"LerpS2", Interpolation::LerpS2, 0.5f, 6.25f},
                                           CurveCase{"LerpS2", Interpolation::LerpS2, 1, 10},
                                           // Runs backwards: b at 0, a at 1.
                                           CurveCase{"LerpS3", Interpolation::LerpS3, 1, 0},
                                           CurveCase{"LerpS3", Interpolation::LerpS3, 0, 10},
                                           CurveCase{"LerpS3", Interpolation::LerpS3, 0.5f, 3.75f}));

TEST(Interpolation, ExponentialCubicAndEasingForms) {
    EXPECT_NEAR(Interpolation::LerpExpN(0, 10, 0.5f, 2), 2.5f, 1e-5f);
    // Cubic through four points passes through y1 at 0 and y2 at 1.
    EXPECT_NEAR(Interpolation::Cubic(0, 1, 4, 9, 0), 1, 1e-5f);
    EXPECT_NEAR(Interpolation::Cubic(0, 1, 4, 9, 1), 4, 1e-5f);
    EXPECT_NEAR(Interpolation::CatmullRom(0, 1, 2, 3, 0.5f), 1.5f, 1e-5f);
    EXPECT_NEAR(Interpolation::EaseInOutCubic(0.5f, 0, 10, 1), 5, 1e-5f);
    // The first half of the ease is 4t^3, so 4 * 0.015625 = 0.0625 of the way to 10.
    EXPECT_NEAR(Interpolation::EaseInOutCubic(0.25f, 0, 10, 1), 0.625f, 1e-5f);
    EXPECT_NEAR(Interpolation::EaseInOutCubic(1, 0, 10, 1), 10, 1e-5f);
}

TEST(CameraMath, NormalizeInRangeIsOneForAnEmptyRange) {
    EXPECT_FLOAT_EQ(Math::NormalizeValueInRange(5, 3, 3), 1);
    // A reversed range counts as empty. Dividing would give (5 - 4) / (2 - 4) = -0.5, outside 0 to
    // 1.
    EXPECT_FLOAT_EQ(Math::NormalizeValueInRange(5, 4, 2), 1);
    EXPECT_FLOAT_EQ(Math::NormalizeValueInRange(15, 0, 10), 1);
    EXPECT_FLOAT_EQ(Math::NormalizeValueInRange(2.5f, 0, 10), 0.25f);
    EXPECT_FLOAT_EQ(Math::DeNormalizeValueInRange(2, 4, 8), 8);
    EXPECT_FLOAT_EQ(Math::DeNormalizeValueInRange(0.5f, 4, 8), 6);
}

TEST(CameraMath, SphericalAndCartesianAreInverses) {
    // The angles hold a direction without its length, so the last vector is normalized. As written
    // its length is about 0.998, and the round trip would miss it by 0.002, far more than the
    // tolerance.
    for (const Vector3 d : {Vector3{0, 0, 1}, Vector3{1, 0, 0}, Vector3{0.3f, 0.5f, -0.81f}.Normalized()}) {
        float rotX = 0, rotZ = 0;
        Math::ToSpherical(d, rotX, rotZ);
        Vector3 back;
        Math::ToCartesian(rotX, rotZ, back);
        EXPECT_NEAR((back - d).Magnitude(), 0, 1e-5f);
    }
    // A round trip also succeeds when both functions share a wrong axis or sign. This fixes the
    // heading itself: +x is a quarter turn.
    float rotX = 0, rotZ = 0;
    Math::ToSpherical({1, 0, 0}, rotX, rotZ);
    EXPECT_NEAR(rotX, 3.14159265f / 2, 1e-6f);  // heading from +z towards +x
}

TEST(CameraMath, SmallHelpers) {
    float a = 4;
    Math::ToPIRange(a);
    EXPECT_NEAR(a, 4 - 2 * 3.14159265f, 1e-5f);
    float b = -4;
    Math::ToPIRange(b);
    EXPECT_NEAR(b, -4 + 2 * 3.14159265f, 1e-5f);
    // A step of 2 from 9.5 would end at 11.5 and is held at 10. From 5 towards 0 the same step
    // gives 3.
    EXPECT_FLOAT_EQ(Math::ConvergeToValue(10, 9.5f, 1, 2), 10);  // not past the target
    EXPECT_FLOAT_EQ(Math::ConvergeToValue(0, 5, 1, 2), 3);
    // The height is dropped and the rest normalized, except when what is left is too short to have
    // a direction; then the result is zero. (3, 9, 4) becomes (3, 4) / 5, so x = 0.6.
    EXPECT_EQ(Math::VectorXZ({0, 5, 0.000001f}), Vector3::Zero());
    EXPECT_NEAR(Math::VectorXZ({3, 9, 4}).x, 0.6f, 1e-6f);
    engine::Quaternion rolled = engine::Quaternion::Euler(10, 30, 25);
    Math::CorrectRotationUp(rolled);
    EXPECT_NEAR(rolled.EulerAngles().z, 0, 1e-3f);
    EXPECT_NEAR(rolled.EulerAngles().y, 30, 1e-3f);
}

struct DampCase {
    float current, target, smoothTime, dt;
};

class SmoothDampSteps : public ::testing::TestWithParam<DampCase> {};

TEST_P(SmoothDampSteps, NeverPassTheTargetAndStopThere) {
    const DampCase c = GetParam();
    float value = c.current;
    float velocity = 0;
    // Turns falling into rising so that one comparison covers both: on the way from 10 to -3 a
    // value of -2 gives (-2 + 3) * -1 = -1, which is not past the target.
    const float side = c.target > c.current ? 1.0f : -1.0f;
    for (int i = 0; i < 2000; ++i) {
        value = Math::SmoothDamp(value, c.target, velocity, c.smoothTime,
                                 std::numeric_limits<float>::infinity(), c.dt);
        ASSERT_LE((value - c.target) * side, 0) << "overshoot at step " << i;
    }
    // Exact comparison is meant: smoothing alone would creep closer without end, so the function
    // has to land on the target and clear the velocity.
    EXPECT_EQ(value, c.target);
    EXPECT_EQ(velocity, 0);
}

INSTANTIATE_TEST_SUITE_P(CameraMath, SmoothDampSteps,
                         ::testing::Values(DampCase{0, 10, 0.3f, 0.02f}, DampCase{10, -3, 0.05f, 0.1f},
                                           DampCase{0, 1, 0, 0.016f},  // smoothing time floored at 0.0001
                                           DampCase{5, 6, 2, 0.5f}));

TEST(CameraMath, SmoothDampHonoursTheSpeedLimitAndAPausedFrame) {
    float velocity = 0;
    // Limited to maxSpeed x smoothTime of change.
    const float limited = Math::SmoothDamp(0, 100, velocity, 1, 2, 0.01f);
    EXPECT_GT(limited, 0);
    EXPECT_LT(limited, 0.03f);
    // With no time passed, both the value and a velocity already built up must come through
    // untouched, so that motion resumes after the pause.
    velocity = 3;
    EXPECT_EQ(Math::SmoothDamp(2, 5, velocity, 0.3f, 100, 0), 2);
    EXPECT_EQ(velocity, 3);
    Vector3 v;
    Vector3 p{0, 0, 0};
    for (int i = 0; i < 1000; ++i) p = Math::SmoothDamp(p, {1, 2, 3}, v, 0.1f, 1e9f, 0.02f);
    EXPECT_EQ(p, (Vector3{1, 2, 3}));
}

class IOFiles : public ::testing::Test {
  protected:
    void SetUp() override {
        // Named after the running test, so that different tests running side by side do not delete
        // each other's files.
        dir_ = std::filesystem::temp_directory_path() /
               ("dunor_io_" + std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()));
        std::filesystem::remove_all(dir_);
        std::filesystem::create_directories(dir_);
    }
    void TearDown() override { std::filesystem::remove_all(dir_); }
    std::string Path(const std::string& name) const { return (dir_ / name).string(); }
    std::filesystem::path dir_;
};

TEST_F(IOFiles, AMissingFileReadsAsNothingAndAnEmptyOneAsEmptyText) {
    EXPECT_FALSE(IO::ReadTextFile(Path("missing.json")).has_value());
    ASSERT_TRUE(IO::WriteTextFile(Path("empty.json"), ""));
    ASSERT_TRUE(IO::ReadTextFile(Path("empty.json")).has_value());
    EXPECT_EQ(*IO::ReadTextFile(Path("empty.json")), "");
}

TEST_F(IOFiles, WriteCopyRenameDelete) {
    // Neither a nor b exists yet, so writing has to create the folders on the way; copying does
    // the same for `copy`.
    ASSERT_TRUE(IO::WriteTextFile(Path("a/b/c.txt"), "one"));
    EXPECT_EQ(IO::ReadTextFile(Path("a/b/c.txt")).value_or(""), "one");
    EXPECT_FALSE(IO::CopyFile(Path("nope.txt"), Path("x.txt"), true));
    ASSERT_TRUE(IO::CopyFile(Path("a/b/c.txt"), Path("copy/d.txt"), false));
    // The source now differs from the copy, so the text tells whether a later copy took place:
    // refused, the target keeps one; with overwrite it becomes two.
    ASSERT_TRUE(IO::WriteTextFile(Path("a/b/c.txt"), "two"));
    EXPECT_FALSE(IO::CopyFile(Path("a/b/c.txt"), Path("copy/d.txt"), false));
    EXPECT_EQ(IO::ReadTextFile(Path("copy/d.txt")).value_or(""), "one");
    ASSERT_TRUE(IO::CopyFile(Path("a/b/c.txt"), Path("copy/d.txt"), true));
    EXPECT_EQ(IO::ReadTextFile(Path("copy/d.txt")).value_or(""), "two");
    ASSERT_TRUE(IO::RenameFile(Path("copy/d.txt"), "e.txt"));
    EXPECT_TRUE(IO::FileExists(Path("copy/e.txt")));
    // The content of `a` is copied, not the folder itself, so c.txt ends up in tree/b and not in
    // tree/a/b.
    ASSERT_TRUE(IO::CopyAll(Path("a"), Path("tree")));
    EXPECT_EQ(IO::ReadTextFile(Path("tree/b/c.txt")).value_or(""), "two");
    EXPECT_TRUE(IO::DeleteFile(Path("copy/e.txt")));
    EXPECT_FALSE(IO::DeleteFile(Path("copy/e.txt")));
    EXPECT_TRUE(IO::DeleteDir(Path("tree")));
    EXPECT_FALSE(IO::FileExists(Path("tree/b/c.txt")));
}

TEST(IONames, FileNamePartsAndSeparators) {
    EXPECT_EQ(IO::ConvertFileSeparators("a\\b\\c.JSON"), "a/b/c.JSON");
    EXPECT_EQ(IO::GetFileName("a\\b\\c.JSON"), "c.JSON");
    EXPECT_EQ(IO::GetFileNameWithoutExtension("/x/y/Config.json"), "Config");
    EXPECT_EQ(IO::GetExtension("/x/y/Config.JSON"), ".json");
}

TEST(CameraProfiler, ReportsEveryStopwatchInMillisecondsAndMicroseconds) {
    Profiler::Clear();
    Profiler::Start("collision");
    Profiler::Stop("collision");
    // Stopping a name that was never started adds no line, which is why one result is expected.
    Profiler::Stop("never started");
    const auto lines = Profiler::GetResults();
    ASSERT_EQ(lines.size(), 1u);
    // rfind from position 0 can match at the start alone, which makes it a starts-with test. The
    // times differ from run to run and are not compared.
    EXPECT_EQ(lines[0].rfind("collision ", 0), 0u);
    EXPECT_NE(lines[0].find(" [ms] | "), std::string::npos);
    EXPECT_EQ(lines[0].substr(lines[0].size() - 5), " [us]");
    Profiler::Clear();
}

}  // namespace
}  // namespace camera_test
