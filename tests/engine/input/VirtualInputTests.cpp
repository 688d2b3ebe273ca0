/*
 * Checks how VirtualInput combines on-screen axes and buttons with the hardware ones read through
 * Input. A name that is not registered falls through to the hardware; a registered one is answered
 * from its virtual value, the hardware value or both, depending on the active input method and on
 * whether the axis is tied. Values and held states change at once, while the down and up edges of
 * a button depend on the frame. Registrations are counted per name, so they must be paired with
 * removals.
 */
#include <gtest/gtest.h>

#include "engine/core/Log.h"
#include "engine/input/VirtualInput.h"
#include "tests/engine/input/InputFixture.h"

using namespace engine;
using testing_support::InputTest;

namespace {

class VirtualInputTest : public InputTest {
  protected:
    // Starts from the Touch method, under which a registered name hides the hardware unless it is
    // tied; tests that need Hardware switch over themselves.
    void SetUp() override {
        InputTest::SetUp();
        VirtualInput::SetActiveInputMethod(ActiveInputMethod::Touch);
    }
    // Holds the hardware "Horizontal" keys until the smoothed value is 1.
    void HoldRight() {
        Input::SimulateKeyDown(KeyCode::RightArrow);
        // Smoothing needs several frames to get to exactly 1, which the tests compare without a
        // tolerance.
        Ticks(30);
    }
};

TEST_F(VirtualInputTest, UnregisteredAxisFallsThroughToHardware) {
    HoldRight();
    EXPECT_EQ(VirtualInput::GetAxis("Horizontal"), 1.0f);
    EXPECT_EQ(VirtualInput::GetAxis("NoSuchAxis"), 0.0f);
    EXPECT_FALSE(VirtualInput::GetButton("NoSuchButton"));
}

TEST_F(VirtualInputTest, RegisteredAxisReadsItsValueUntilRemoved) {
    HoldRight();
    VirtualInput::RegisterAxis("Horizontal");
    // A fresh virtual axis reads 0 and hides the hardware value of 1 that is still held
    // underneath.
    EXPECT_EQ(VirtualInput::GetAxis("Horizontal"), 0.0f);
    VirtualInput::SetAxis("Horizontal", -0.25f);
    EXPECT_EQ(VirtualInput::GetAxis("Horizontal"), -0.25f);
    EXPECT_EQ(VirtualInput::GetAxisRaw("Horizontal"), -0.25f);
    VirtualInput::UnregisterAxis("Horizontal");
    EXPECT_FALSE(VirtualInput::AxisExists("Horizontal"));
    EXPECT_EQ(VirtualInput::GetAxis("Horizontal"), 1.0f);
}

struct TieCase {
    bool tied;
    ActiveInputMethod method;
    float virtualValue;
    float expected;  // with the hardware at 1
};

class TieTest : public VirtualInputTest, public ::testing::WithParamInterface<TieCase> {};

// The larger magnitude keeps its sign. A tied 0.5 loses to the hardware's 1, while -1 against 1 is
// equal in size and the virtual value wins. Untied under Touch, 0.5 stands because the hardware is
// not looked at.
TEST_P(TieTest, LargerMagnitudeWinsWhenTiedOrOnHardware) {
    const TieCase& c = GetParam();
    VirtualInput::SetActiveInputMethod(c.method);
    HoldRight();
    VirtualInput::RegisterAxis("Horizontal", c.tied);
    VirtualInput::SetAxis("Horizontal", c.virtualValue);
    EXPECT_EQ(VirtualInput::GetAxis("Horizontal"), c.expected);
}

INSTANTIATE_TEST_SUITE_P(Cases, TieTest,
                         ::testing::Values(TieCase{false, ActiveInputMethod::Touch, 0.5f, 0.5f},
                                           TieCase{true, ActiveInputMethod::Touch, 0.5f, 1.0f},
                                           TieCase{true, ActiveInputMethod::Touch, -1.0f, -1.0f},
                                           TieCase{false, ActiveInputMethod::Hardware, 0.5f, 1.0f},
                                           TieCase{false, ActiveInputMethod::Hardware, -1.0f, -1.0f}));

TEST_F(VirtualInputTest, SharedNamesAreReferenceCounted) {
    VirtualInput::RegisterAxis("Vertical");
    VirtualInput::RegisterAxis("Vertical", true);
    VirtualInput::SetAxis("Vertical", 0.7f);
    // Two registrations need two removals, and the first removal must leave the shared value
    // alone.
    VirtualInput::UnregisterAxis("Vertical");
    ASSERT_TRUE(VirtualInput::AxisExists("Vertical"));
    EXPECT_EQ(VirtualInput::GetAxis("Vertical"), 0.7f);
    VirtualInput::UnregisterAxis("Vertical");
    EXPECT_FALSE(VirtualInput::AxisExists("Vertical"));
    VirtualInput::UnregisterAxis("Vertical");  // one too many: harmless
    EXPECT_FALSE(VirtualInput::AxisExists("Vertical"));
}

TEST_F(VirtualInputTest, SettingAnUnregisteredAxisWarnsOnce) {
    LogCapture log;
    VirtualInput::SetAxis("MapZoom", 1);
    VirtualInput::SetAxis("MapZoom", 1);
    EXPECT_EQ(log.Count("There is no virtual axis called MapZoom registered"), 1);
    // Setting a value does not create the axis, unlike SetButtonDown, which registers an unknown
    // button.
    EXPECT_FALSE(VirtualInput::AxisExists("MapZoom"));
}

TEST_F(VirtualInputTest, ButtonPressReadsDownForTheWholeNextFrame) {
    Tick();
    VirtualInput::SetButtonDown("Jump");  // between frames: as from an Update of frame 1
    EXPECT_TRUE(VirtualInput::ButtonExists("Jump"));
    EXPECT_TRUE(VirtualInput::GetButton("Jump"));
    // The held state is there at once, but the down edge waits for the next frame. That way every
    // reader in that frame sees it, whatever its place in the update order.
    EXPECT_FALSE(VirtualInput::GetButtonDown("Jump"));
    Tick();
    EXPECT_TRUE(VirtualInput::GetButtonDown("Jump"));
    VirtualInput::SetButtonDown("Jump");  // already held: no second press
    Tick();
    EXPECT_FALSE(VirtualInput::GetButtonDown("Jump"));
    VirtualInput::SetButtonUp("Jump");
    EXPECT_FALSE(VirtualInput::GetButton("Jump"));
    Tick();
    EXPECT_TRUE(VirtualInput::GetButtonUp("Jump"));
    Tick();
    EXPECT_FALSE(VirtualInput::GetButtonUp("Jump"));
}

class DownReader : public Behaviour {
  public:
    int fixedDowns = 0;
    int updateDowns = 0;
    // The bool adds 0 or 1, so each counter holds the number of calls that saw the press.
    void FixedUpdate() override { fixedDowns += VirtualInput::GetButtonDown("SuperKick"); }
    void Update() override { updateDowns += VirtualInput::GetButtonDown("SuperKick"); }
};

TEST_F(VirtualInputTest, ScriptedPressIsSeenByTheStepsOfItsOwnFrame) {
    auto* r = GameObject::Create("r")->AddComponent<DownReader>();
    InputScript s;
    // A scripted step runs inside frame 2 ahead of its fixed steps, so the edge shows in that same
    // frame and not one later.
    s.Do(2, [] { VirtualInput::SetButtonDown("SuperKick"); });
    Input::RunScript(s);
    Tick(0.02);
    Tick(0.04);  // frame 2: two steps
    Tick(0.02);
    // Frame 2 lasts 0.04 s and holds two fixed steps of 0.02 s but one Update, so the same press
    // counts twice in one and once in the other.
    EXPECT_EQ(r->fixedDowns, 2);
    EXPECT_EQ(r->updateDowns, 1);
}

TEST_F(VirtualInputTest, HardwareMethodAddsVirtualButtonsToKeys) {
    VirtualInput::SetActiveInputMethod(ActiveInputMethod::Hardware);
    VirtualInput::RegisterButton("Jump");
    Input::SimulateKeyDown(KeyCode::Space);
    Tick();
    // The virtual button is registered but not pressed; under Hardware the Space key alone is
    // enough.
    EXPECT_TRUE(VirtualInput::GetButton("Jump"));
    EXPECT_TRUE(VirtualInput::GetButtonDown("Jump"));
    VirtualInput::SetActiveInputMethod(ActiveInputMethod::Touch);
    // Under Touch the registered button hides the key, which is still held, until it is
    // unregistered.
    EXPECT_FALSE(VirtualInput::GetButton("Jump"));
    VirtualInput::UnregisterButton("Jump");
    EXPECT_TRUE(VirtualInput::GetButton("Jump"));
}

TEST_F(VirtualInputTest, ClearForgetsEverything) {
    VirtualInput::RegisterAxis("A");
    VirtualInput::SetButtonDown("B");
    VirtualInput::Clear();
    EXPECT_FALSE(VirtualInput::AxisExists("A"));
    EXPECT_FALSE(VirtualInput::ButtonExists("B"));
}

}  // namespace
