/*
 * Checks how simulated keys, mouse and stick become named axes and buttons, and how axis
 * definitions are read from JSON. AxisTest installs a small set of its own axes, with rates chosen
 * so that results can be worked out by hand. Its tests send Simulate calls, tick so that a frame
 * takes them in, and read the value. The remaining tests use the axes the module starts with, or
 * pass definitions through ListFromJson and ApplyProjectSettings, where bad entries are reported
 * and good ones kept.
 */
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "engine/core/Log.h"
#include "engine/data/ProjectSettings.h"

#include "tests/engine/input/InputFixture.h"

using namespace engine;
using testing_support::InputTest;

namespace {

class AxisTest : public InputTest {
  protected:
    void SetUp() override {
        InputTest::SetUp();
        InputAxisDef h;
        h.name = "H";
        h.negativeButton = "left";
        h.positiveButton = "right";
        h.sensitivity = 2.0f;  // 0.04 per 0.02 s frame
        h.gravity = 5.0f;      // 0.1 per frame
        h.snap = true;
        // Copied after h is filled in, so these axes follow the same arrow keys at the same rates
        // and one frame can compare all three.
        InputAxisDef plain = h;
        plain.name = "NoSnap";
        plain.snap = false;
        InputAxisDef inverted = h;
        inverted.name = "Inverted";
        inverted.invert = true;
        InputAxisDef mouse;
        mouse.name = "MX";
        mouse.type = InputAxisType::MouseMovement;
        mouse.axis = 0;
        mouse.sensitivity = 0.5f;
        // Takes over the mouse type and the 0.5 scale; axis 2 selects the scroll wheel, where 0 is
        // horizontal movement.
        InputAxisDef wheel = mouse;
        wheel.name = "Wheel";
        wheel.axis = 2;
        InputAxisDef stick;
        stick.name = "H";  // shares the name with the keys
        stick.type = InputAxisType::JoystickAxis;
        stick.axis = 0;
        stick.dead = 0.2f;
        stick.sensitivity = 1;
        InputAxisDef fire;
        fire.name = "Fire";
        fire.positiveButton = "mouse 0";
        // Either button works the axis, and the button test presses this alternative one.
        fire.altPositiveButton = "left ctrl";
        Input::SetAxes({h, plain, inverted, mouse, wheel, stick, fire});
    }
    // Leaves the key down on return; a test that needs the release must send it itself.
    void Hold(KeyCode k, int frames) {
        Input::SimulateKeyDown(k);
        Ticks(frames);
    }
};

TEST_F(AxisTest, KeysMoveAtSensitivityAndReturnAtGravity) {
    // 5 frames at 0.04 give 0.2, while the raw value goes straight to 1 because it ignores
    // sensitivity.
    Hold(KeyCode::RightArrow, 5);
    EXPECT_NEAR(Input::GetAxis("H"), 0.2f, 1e-5f);
    EXPECT_EQ(Input::GetAxisRaw("H"), 1.0f);
    // 35 frames would add up to 1.4 without the limit.
    Ticks(30);
    EXPECT_EQ(Input::GetAxis("H"), 1.0f);  // never past 1
    Input::SimulateKeyUp(KeyCode::RightArrow);
    // 1 less 3 frames at 0.1 is 0.7. The raw value drops to 0 as soon as the key is up.
    Ticks(3);
    EXPECT_NEAR(Input::GetAxis("H"), 0.7f, 1e-5f);
    EXPECT_EQ(Input::GetAxisRaw("H"), 0.0f);
    // Far more frames than the 7 still needed, to show that gravity stops at zero and does not
    // swing to the other side.
    Ticks(20);
    EXPECT_EQ(Input::GetAxis("H"), 0.0f);
}

TEST_F(AxisTest, SnapJumpsToZeroOnTheOppositeKey) {
    // Brings the axis to 0.4. In the next frame H snaps to 0 and moves to -0.04, NoSnap walks back
    // from 0.4 to 0.36, and Inverted is H with its sign turned.
    Hold(KeyCode::RightArrow, 10);
    Input::SimulateKeyUp(KeyCode::RightArrow);
    Input::SimulateKeyDown(KeyCode::LeftArrow);
    Tick();
    EXPECT_NEAR(Input::GetAxis("H"), -0.04f, 1e-5f);
    EXPECT_NEAR(Input::GetAxis("NoSnap"), 0.36f, 1e-5f);
    EXPECT_NEAR(Input::GetAxis("Inverted"), 0.04f, 1e-5f);
    EXPECT_EQ(Input::GetAxisRaw("Inverted"), 1.0f);
}

TEST_F(AxisTest, BothDirectionsCancel) {
    // Opposite keys sum to no direction, so neither the smoothed nor the raw value leaves zero.
    Input::SimulateKeyDown(KeyCode::LeftArrow);
    Input::SimulateKeyDown(KeyCode::RightArrow);
    Ticks(5);
    EXPECT_EQ(Input::GetAxis("H"), 0.0f);
    EXPECT_EQ(Input::GetAxisRaw("H"), 0.0f);
}

TEST_F(AxisTest, MouseAxesScaleTheFrameDelta) {
    // Sets a known starting position. The move from 10 to 30 is then a delta of 20, which at 0.5
    // gives 10, and one scroll step down gives -0.5.
    Input::SimulateMouseMove({10, 10});
    Tick();
    Input::SimulateMouseMove({30, 10});
    Input::SimulateScroll({0, -1});
    Tick();
    EXPECT_EQ(Input::GetAxis("MX"), 10.0f);
    EXPECT_EQ(Input::GetAxis("Wheel"), -0.5f);
    // Mouse axes have no gravity: a frame without movement reads zero at once.
    Tick();
    EXPECT_EQ(Input::GetAxis("MX"), 0.0f);
}

TEST_F(AxisTest, JoystickDeadZoneAndLargestMagnitudeOfSharedName) {
    // 0.15 lies inside the dead zone of 0.2 and reads as zero.
    Input::SimulateJoystickAxis(0, 0.15f);
    Tick();
    EXPECT_EQ(Input::GetAxis("H"), 0.0f);
    // Outside the dead zone the value passes unchanged. Stretching the rest of the range would
    // turn -0.6 into -0.5.
    Input::SimulateJoystickAxis(0, -0.6f);
    Input::SimulateKeyDown(KeyCode::RightArrow);
    Tick();
    EXPECT_NEAR(Input::GetAxis("H"), -0.6f, 1e-6f);  // the stick is larger than 0.04 of the keys
    Input::SimulateJoystickAxis(0, 0);
    // With the stick centred the keys win again; they have been held for 41 frames, enough to
    // reach 1.
    Ticks(40);
    EXPECT_EQ(Input::GetAxis("H"), 1.0f);
}

TEST_F(AxisTest, ButtonsByNameAndUnknownNames) {
    Input::SimulateKeyDown(KeyCode::LeftControl);
    Tick();
    EXPECT_TRUE(Input::GetButtonDown("Fire"));
    EXPECT_TRUE(Input::GetButton("Fire"));
    // The key is still held, but the down edge belongs to the frame before.
    Tick();
    EXPECT_FALSE(Input::GetButtonDown("Fire"));
    Input::SimulateKeyUp(KeyCode::LeftControl);
    Tick();
    EXPECT_TRUE(Input::GetButtonUp("Fire"));
    EXPECT_FALSE(Input::GetButton("Fire"));
    // Unknown names read as released or zero, the same as an idle axis, so HasAxis is the way to
    // tell the two apart.
    EXPECT_FALSE(Input::GetButton("NoSuchButton"));
    EXPECT_FALSE(Input::GetButtonDown("NoSuchButton"));
    EXPECT_EQ(Input::GetAxis("NoSuchAxis"), 0.0f);
    EXPECT_EQ(Input::GetAxisRaw("NoSuchAxis"), 0.0f);
    EXPECT_FALSE(Input::HasAxis("NoSuchAxis"));
    EXPECT_TRUE(Input::HasAxis("Fire"));
}

TEST_F(InputTest, DefaultAxesCoverTheGameNames) {
    // Runs on the plain fixture, without AxisTest's SetAxes, so these names must come from the
    // module's own defaults.
    for (const char* name : {"Horizontal",
                             "Vertical",
                             "Horizontal_R",
                             "Vertical_R",
                             "Mouse X",
                             "Mouse Y",
                             "Mouse ScrollWheel",
                             "Aim",
                             "Fire",
                             "Fire2",
                             "Jump",
                             "Sprint",
                             "Crouch",
                             "Walk",
                             "Jab",
                             "Cross",
                             "ShootRope",
                             "Fly",
                             "Reset",
                             "ZoomIn",
                             "ZoomOut",
                             "SwitchWeapon",
                             "Lean",
                             "Vertical_Heli",
                             "Horizontal_Map",
                             "Vertical_Map",
                             "MapZoom",
                             "TurnLeft",
                             "TurnRight",
                             "SuperKick",
                             "Pan",
                             "RotatePan",
                             "RotateLeft",
                             "RotateRight",
                             "Waypoint",
                             "Radio"})
        EXPECT_TRUE(Input::HasAxis(name)) << name;
    Input::SimulateKeyDown(KeyCode::W);
    Tick();
    // Tests just the sign, so the default rates can change without breaking this test.
    EXPECT_GT(Input::GetAxis("Vertical"), 0.0f);
    EXPECT_TRUE(Input::GetButton("Jump") == false);
}

TEST(InputAxisJson, ReadsDefinitionsAndReportsBadEntries) {
    // Entries 0 to 2 are good and 3 to 7 each break one rule. The first uses the short keys
    // "negative" and "positive", which fill negativeButton and positiveButton. "mouseAxis" makes
    // the second a mouse axis without a "type".
    const auto j = nlohmann::ordered_json::parse(R"([
        {"name": "Horizontal", "negative": "left", "positive": "right", "gravity": 3, "sensitivity": 3,
         "deadZone": 0.01, "snap": true},
        {"name": "Mouse X", "mouseAxis": 0, "sensitivity": 0.1},
        {"name": "Pad", "type": "JoystickAxis", "axis": 4, "invert": true},
        {"name": "Broken", "positiveButton": "no such key"},
        {"positiveButton": "a"},
        {"name": "Typed", "type": "Sideways"},
        {"name": "Odd", "snap": "yes"},
        7
    ])");
    std::vector<std::string> errors;
    const auto defs = InputAxisDef::ListFromJson(j, &errors);
    // A bad entry is dropped without stopping the rest. The number in each message is the entry's
    // place in the JSON array, so the first error names [3].
    ASSERT_EQ(defs.size(), 3u);
    EXPECT_EQ(defs[0].negativeButton, "left");
    EXPECT_FLOAT_EQ(defs[0].dead, 0.01f);
    EXPECT_TRUE(defs[0].snap);
    EXPECT_EQ(defs[1].type, InputAxisType::MouseMovement);
    EXPECT_EQ(defs[2].type, InputAxisType::JoystickAxis);
    EXPECT_EQ(defs[2].axis, 4);
    EXPECT_TRUE(defs[2].invert);
    ASSERT_EQ(errors.size(), 5u);
    EXPECT_EQ(errors[0], "input axis [3]: unknown key \"no such key\"");
    EXPECT_EQ(errors[1], "input axis [4]: an axis needs a name");
    EXPECT_EQ(errors[2], "input axis [5]: unknown axis type \"Sideways\"");
    EXPECT_EQ(errors[3], "input axis [6]: \"snap\" must be true or false");
    EXPECT_EQ(errors[4], "input axis [7]: expected an object");
}

}  // namespace

namespace {

TEST_F(InputTest, ProjectSettingsReplaceTheAxes) {
    // Loading succeeds even with the unknown key; that entry is reported when the settings are
    // applied.
    ASSERT_TRUE(engine::ProjectSettings::LoadFromText(R"({"inputAxes": [
        {"name": "Only", "positiveButton": "k"},
        {"name": "Bad", "positiveButton": "no key"}
    ]})",
                                                      "project.json"));
    engine::LogCapture log;
    EXPECT_TRUE(module_->ApplyProjectSettings());
    // Empties the static settings, which makes the second ApplyProjectSettings return false and
    // keeps this project out of later tests.
    engine::ProjectSettings::Reset();
    EXPECT_TRUE(Input::HasAxis("Only"));
    // The project's list replaces the defaults as a whole and is not merged with them.
    EXPECT_FALSE(Input::HasAxis("Horizontal"));
    EXPECT_TRUE(log.Contains(LogLevel::Error, "project settings: input axis [1]: unknown key \"no key\""));
    EXPECT_FALSE(module_->ApplyProjectSettings());  // nothing loaded: the axes stay
    EXPECT_TRUE(Input::HasAxis("Only"));
}

}  // namespace
