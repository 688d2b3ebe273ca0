/*
 * Checks key names, and the edges and held states that Input shows per frame for scripted or
 * simulated keys, mouse and text. The name tests call the conversion functions directly and need
 * no runtime. The others send input, tick and read: a press is down for one frame and held until
 * its release, which shows as up for one frame. The last test runs without the input module and
 * expects neutral values.
 */
#include <gtest/gtest.h>

#include <vector>

#include "engine/core/Reflect.h"
#include "engine/input/KeyCode.h"
#include "tests/engine/input/InputFixture.h"

using namespace engine;
using testing_support::InputTest;

namespace {

struct NameCase {
    const char* name;
    KeyCode key;
};

class KeyNameTest : public ::testing::TestWithParam<NameCase> {};

TEST_P(KeyNameTest, BindingNameReadsAsKey) {
    // Starts as None, so a lookup that reports success without writing the key fails the
    // comparison.
    KeyCode k = KeyCode::None;
    ASSERT_TRUE(KeyCodeFromName(GetParam().name, k)) << GetParam().name;
    EXPECT_EQ(k, GetParam().key) << GetParam().name;
}

INSTANTIATE_TEST_SUITE_P(
    Names, KeyNameTest,
    ::testing::Values(NameCase{"a", KeyCode::A}, NameCase{"Z", KeyCode::Z}, NameCase{"0", KeyCode::Alpha0},
                      NameCase{"space", KeyCode::Space}, NameCase{"left shift", KeyCode::LeftShift},
                      NameCase{"right ctrl", KeyCode::RightControl}, NameCase{"up", KeyCode::UpArrow},
                      NameCase{"[0]", KeyCode::Keypad0}, NameCase{"[+]", KeyCode::KeypadPlus},
                      NameCase{"f12", KeyCode::F12}, NameCase{"mouse 1", KeyCode::Mouse1},
                      NameCase{"joystick button 3", KeyCode::JoystickButton3},
                      NameCase{"LeftArrow", KeyCode::LeftArrow}, NameCase{"escape", KeyCode::Escape},
                      NameCase{",", KeyCode::Comma}));

TEST(KeyNames, UnknownNamesAreRefusedAndNamesRoundTrip) {
    KeyCode k = KeyCode::A;
    // Apart from the empty string, these have the form of real names but a number or word outside
    // the known set.
    for (const char* bad : {"", "mouse 9", "f16", "[x]", "left hyper", "joystick button 25"})
        EXPECT_FALSE(KeyCodeFromName(bad, k)) << bad;
    for (KeyCode key : {KeyCode::Keypad7, KeyCode::LeftShift, KeyCode::F3, KeyCode::Mouse2, KeyCode::Period,
                        KeyCode::JoystickButton12, KeyCode::Q}) {
        // k still holds the previous key here; the listed keys all differ, so a stale value cannot
        // pass.
        ASSERT_TRUE(KeyCodeFromName(KeyCodeBindingName(key), k)) << KeyCodeBindingName(key);
        EXPECT_EQ(k, key);
    }
}

// Records what a physics step and an update saw in each frame.
class Reader : public Behaviour {
  public:
    // Frame numbers, not counts: a frame with two fixed steps that both see the key is listed
    // twice.
    std::vector<int> fixedDowns, updateDowns;
    void FixedUpdate() override {
        if (Input::GetKeyDown(KeyCode::Space)) fixedDowns.push_back(Time::FrameCount());
    }
    void Update() override {
        if (Input::GetKeyDown(KeyCode::Space)) updateDowns.push_back(Time::FrameCount());
    }
};

TEST_F(InputTest, ScriptedKeyIsDownOneFrameHeldThenUp) {
    InputScript s;
    // Script frames count ticks from 1, so W is held in frames 2, 3 and 4, and frame 5 shows the
    // release with the key no longer held.
    s.KeyDown(2, KeyCode::W).KeyUp(5, KeyCode::W);
    Input::RunScript(s);
    struct Expect {
        bool down, held, up;
    };
    const Expect frames[] = {{false, false, false}, {true, true, false},  {false, true, false},
                             {false, true, false},  {false, false, true}, {false, false, false}};
    for (int f = 1; f <= 6; ++f) {
        Tick();
        EXPECT_EQ(Input::GetKeyDown(KeyCode::W), frames[f - 1].down) << "frame " << f;
        EXPECT_EQ(Input::GetKey(KeyCode::W), frames[f - 1].held) << "frame " << f;
        EXPECT_EQ(Input::GetKeyUp(KeyCode::W), frames[f - 1].up) << "frame " << f;
        EXPECT_EQ(Input::GetKey("w"), frames[f - 1].held) << "frame " << f;
    }
}

TEST_F(InputTest, PressAndReleaseInOneFrameStillShowBothEdges) {
    // Both events arrive before a single tick. Held state follows the last one, but both edges are
    // kept, or a quick tap between frames would be lost.
    Input::SimulateKeyDown(KeyCode::Escape);
    Input::SimulateKeyUp(KeyCode::Escape);
    Tick();
    EXPECT_TRUE(Input::GetKeyDown(KeyCode::Escape));
    EXPECT_TRUE(Input::GetKeyUp(KeyCode::Escape));
    EXPECT_FALSE(Input::GetKey(KeyCode::Escape));
    EXPECT_TRUE(Input::AnyKeyDown());
    EXPECT_FALSE(Input::AnyKey());
}

TEST_F(InputTest, DownIsSeenByEveryFixedStepOfItsFrame) {
    auto* r = GameObject::Create("reader")->AddComponent<Reader>();
    // Uses up frame 1, so the press falls in frame 2.
    Tick(0.02);
    Input::SimulateKeyDown(KeyCode::Space);
    Tick(0.04);  // two fixed steps
    // A further frame with a fixed step shows that the down edge does not reach frame 3.
    Tick(0.02);
    const int frame = 2;
    EXPECT_EQ(r->fixedDowns, (std::vector<int>{frame, frame}));
    EXPECT_EQ(r->updateDowns, (std::vector<int>{frame}));
}

TEST_F(InputTest, MouseButtonsAreKeysAndPositionsAreKept) {
    Input::SimulateMouseMove({120, 40});
    Input::SimulateMouseButton(1, true);
    Tick();
    EXPECT_TRUE(Input::GetMouseButtonDown(1));
    EXPECT_TRUE(Input::GetKey(KeyCode::Mouse1));
    EXPECT_FALSE(Input::GetMouseButton(0));
    // A button number outside the known range reads as not pressed.
    EXPECT_FALSE(Input::GetMouseButton(7));
    EXPECT_EQ(Input::MousePosition(), Vector2(120, 40));
    // The position starts at the origin, so the first delta equals the position. The next is 125 -
    // 120 = 5 and 38 - 40 = -2.
    EXPECT_EQ(Input::MouseDelta(), Vector2(120, 40));
    Input::SimulateMouseMove({125, 38});
    Input::SimulateScroll({0, 2});
    Tick();
    EXPECT_EQ(Input::MouseDelta(), Vector2(5, -2));
    EXPECT_EQ(Input::MouseScrollDelta(), Vector2(0, 2));
    Tick();
    EXPECT_EQ(Input::MouseDelta(), Vector2(0, 0));
    EXPECT_EQ(Input::MouseScrollDelta(), Vector2(0, 0));
    EXPECT_TRUE(Input::GetMouseButton(1));
}

TEST_F(InputTest, TypedTextLastsOneFrame) {
    InputScript s;
    // Texts for the same frame are joined in the order they were added.
    s.Text(1, "ab").Text(1, "c");
    Input::RunScript(s);
    Tick();
    EXPECT_EQ(Input::InputString(), "abc");
    Tick();
    EXPECT_EQ(Input::InputString(), "");
}

TEST_F(InputTest, ResetReleasesHeldKeys) {
    Input::SimulateKeyDown(KeyCode::D);
    Tick();
    Input::ResetInputAxes();
    // The reset acts at once, before any tick. The check after the tick shows that the key does
    // not come back, though no release was sent.
    EXPECT_FALSE(Input::GetKey(KeyCode::D));
    Tick();
    EXPECT_FALSE(Input::GetKey(KeyCode::D));
    EXPECT_EQ(Input::GetAxis("Horizontal"), 0.0f);
}

TEST_F(InputTest, KeyCodeEnumIsRegisteredByName) {
    const TypeInfo* t = TypeRegistry::Of<KeyCode>();
    ASSERT_NE(t, nullptr);
    long long v = 0;
    ASSERT_TRUE(t->EnumValue("Keypad0", v));
    EXPECT_EQ(v, static_cast<long long>(KeyCode::Keypad0));
    ASSERT_NE(TypeRegistry::Of<InputAxisDef>(), nullptr);
}

TEST(InputWithoutModule, ReadsAsReleased) {
    // A bare runtime with no InputModule installed: reads must give neutral values, and the
    // simulated key is dropped, not kept for the next tick.
    Runtime rt;
    EXPECT_FALSE(Input::GetKey(KeyCode::A));
    EXPECT_EQ(Input::GetAxis("Horizontal"), 0.0f);
    EXPECT_EQ(Input::TouchCount(), 0);
    Input::SimulateKeyDown(KeyCode::A);  // nowhere to go, and no crash
    rt.Tick(0.02);
    EXPECT_FALSE(Input::GetKey(KeyCode::A));
}

}  // namespace
