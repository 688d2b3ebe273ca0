// The controls facade and its panels: which panel shows, what opening and closing turn on and off,
// the vehicle table and the sub-panels.
#include <gtest/gtest.h>

#include <functional>
#include <stdexcept>

#include "engine/anim/AnimTypes.h"
#include "engine/anim/Animator.h"
#include "engine/core/Exceptions.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/input/VirtualInput.h"
#include "engine/ui/Button.h"
#include "engine/ui/VirtualControls.h"
#include "game/core/flow/MenuPanelManager.h"
#include "game/input/GameInputTypes.h"
#include "game/input/controls/CharacterPanels.h"
#include "game/input/controls/Controls.h"
#include "game/input/controls/ControlsPanelManager.h"
#include "game/input/controls/VehiclePanels.h"
#include "tests/engine/ui/UiFixture.h"

namespace input_controls_test {
namespace {

using namespace DunorGame::InputSystem;
using DunorGame::GlobalComponent::MenuPanelManager;
using DunorGame::Vehicle::VehicleType;
using engine::GameObject;

// Counts the calls it gets, as a panel kind would act on them.
class CountingPanel : public ControlPanel {
  public:
    // Tests compare exact counts, so a second open of the same panel fails just as a missing one
    // does.
    int opened = 0;
    int closed = 0;
    void OnOpen() override { ++opened; }
    void OnClose() override { ++closed; }
};

// Builds a controls root with a menu manager and lets each test hang its own panels below it. The
// order is AddPanel for the panels, then Start, which adds the controls manager and wakes the
// root.
class PanelTest : public testing_support::UiTest {
  protected:
    void SetUp() override {
        UiTest::SetUp();
        engine::RegisterAnimTypes();
        RegisterGameInputTypes();
        controls_ = NewUiObject("Controls");
        // The root stays inactive while a test builds, so the panels and managers wake with their
        // fields already set.
        controls_->SetActive(false);
        menu_ = controls_->AddComponent<MenuPanelManager>();
    }
    // The animator is needed because the menu manager names its first panel by animator, not by
    // panel. Panels start inactive unless told otherwise, as a closed panel would be.
    template <class T = CountingPanel>
    T* AddPanel(const std::string& name, ControlsType type, bool active = false) {
        GameObject* go = NewUiObject(name, controls_->GetTransform());
        go->AddComponent<engine::Animator>();
        go->SetActive(active);
        auto* p = go->AddComponent<T>();
        p->ControlsType = type;
        return p;
    }
    // FirstOpen is set before the manager is added and the root activated, since the manager's
    // start-up depends on it. The tick then lets the first panel open. Call it after the panels
    // are added, so that the manager finds them.
    ControlsPanelManager* Start(ControlPanel* first) {
        menu_->FirstOpen = first->GetComponent<engine::Animator>();
        manager_ = controls_->AddComponent<ControlsPanelManager>();
        controls_->SetActive(true);
        Tick();
        return manager_;
    }
    GameObject* controls_ = nullptr;
    MenuPanelManager* menu_ = nullptr;
    ControlsPanelManager* manager_ = nullptr;
};

// Follows the opened and closed counts through three requests: the type already showing, a type
// without a panel, and a registered one. The first two must leave the current panel untouched,
// without closing and reopening it.
TEST_F(PanelTest, OpensTheFirstPanelAndSwitchesOnlyToAnotherRegisteredType) {
    auto* character = AddPanel("Character", ControlsType::Character, true);
    auto* car = AddPanel("Car", ControlsType::Car);
    Start(character);
    EXPECT_EQ(manager_->activePanel(), character);
    EXPECT_EQ(character->opened, 1);
    EXPECT_EQ(ControlsPanelManager::Instance(), manager_);

    // Asking for the current type is no reopen: the count stays at the 1 from start-up.
    Controls::SetControlsByType(ControlsType::Character);
    Controls::SetControlsByType(ControlsType::Tank);  // no panel of that type
    EXPECT_EQ(character->opened, 1);
    EXPECT_EQ(character->closed, 0);
    EXPECT_EQ(manager_->activePanel(), character);

    Controls::SetControlsByType(ControlsType::Car);
    EXPECT_EQ(character->closed, 1);
    EXPECT_EQ(car->opened, 1);
    EXPECT_EQ(manager_->activePanel(), car);
    EXPECT_TRUE(car->GetGameObject()->ActiveInHierarchy());
    EXPECT_FALSE(character->GetGameObject()->ActiveInHierarchy());
    EXPECT_EQ(manager_->GetControlPanel(ControlsType::Car), car->GetTransform());
    // Looking up a type without a panel gives null and does not throw.
    EXPECT_EQ(manager_->GetControlPanel(ControlsType::Boat), nullptr);
}

// Runs each vehicle kind through the facade and compares the type of the panel that ends up
// active.
TEST_F(PanelTest, VehicleKindsPickTheirSetAndTheOthersKeepTheCurrentOne) {
    struct Row {
        VehicleType vehicle;
        ControlsType expected;
    };
    // The last row is a value outside the enum, which must be handled like the kinds without a set
    // of their own.
    const Row rows[] = {{VehicleType::Car, ControlsType::Car},
                        {VehicleType::Motorbike, ControlsType::Moto},
                        {VehicleType::Bicycle, ControlsType::Bike},
                        {VehicleType::Tank, ControlsType::Tank},
                        {VehicleType::Copter, ControlsType::Copter},
                        {VehicleType::Mech, ControlsType::Mech},
                        {VehicleType::Boat, ControlsType::Character},
                        {VehicleType::Plane, ControlsType::Character},
                        {VehicleType::Any, ControlsType::Character},
                        {VehicleType::None, ControlsType::Character},
                        {static_cast<VehicleType>(42), ControlsType::Character}};
    auto* character = AddPanel("Character", ControlsType::Character, true);
    // Boat and Plane get panels too. Their rows still expect Character, which shows that the
    // choice by vehicle passes them over and not that a panel was missing.
    for (ControlsType t : {ControlsType::Car, ControlsType::Moto, ControlsType::Bike, ControlsType::Tank,
                           ControlsType::Copter, ControlsType::Mech, ControlsType::Boat, ControlsType::Plane})
        AddPanel("Panel" + std::to_string(static_cast<int>(t)), t);
    Start(character);
    for (const Row& r : rows) {
        // Going back to Character first gives each row the same start, so an expected Character
        // means that the vehicle changed nothing.
        Controls::SetControlsByType(ControlsType::Character);
        Controls::SetControlsByVehicle(r.vehicle);
        EXPECT_EQ(manager_->activePanel()->ControlsType, r.expected) << static_cast<int>(r.vehicle);
    }
}

// The sub-panel call does two things: it shows the panel of the given type and then picks a part
// inside it. The test separates them with an index that is current, one that is out of range and
// one that is new.
TEST_F(PanelTest, SubPanelIndexSwitchesTheTypeEvenWhenItChangesNothingInside) {
    auto* car = AddPanel("Car", ControlsType::Car, true);
    auto* character = AddPanel<SubPanelsController>("Character", ControlsType::Character);
    GameObject* foot = NewUiObject("OnFoot", character->GetTransform());
    GameObject* fly = NewUiObject("SuperFly", character->GetTransform());
    fly->SetActive(false);
    auto* footPanel = foot->AddComponent<CountingPanel>();
    fly->SetActive(true);
    auto* flyPanel = fly->AddComponent<CountingPanel>();
    fly->SetActive(false);
    character->ControlPanels = {foot, fly};
    // A sub-panel is not a panel of the manager, whatever its type says.
    footPanel->ControlsType = ControlsType::Car;
    Start(car);
    // The on-foot part also says Car, yet the entry for Car is still the real panel, so the nested
    // one did not replace it.
    EXPECT_EQ(manager_->panels().at(ControlsType::Car).Get(), car);

    // The type switches from Car to Character, but index 0 is already chosen, so the part inside
    // is neither closed nor opened.
    Controls::SetControlsSubPanel(ControlsType::Character, 0);  // the current index
    EXPECT_EQ(manager_->activePanel(), character);
    EXPECT_EQ(footPanel->closed + footPanel->opened, 0);
    // There are two parts, so index 2 is out of range: it is ignored and part 0 keeps showing.
    Controls::SetControlsSubPanel(ControlsType::Character, 2);  // past the end
    EXPECT_EQ(character->currentPanelIndex, 0);
    EXPECT_TRUE(foot->ActiveInHierarchy());

    // A real change closes the old part, opens the new one and swaps which object is active.
    Controls::SetControlsSubPanel(ControlsType::Character, 1);
    EXPECT_EQ(character->currentPanelIndex, 1);
    EXPECT_FALSE(foot->ActiveSelf());
    EXPECT_TRUE(fly->ActiveInHierarchy());
    EXPECT_EQ(footPanel->closed, 1);
    EXPECT_EQ(flyPanel->opened, 1);

    // The choice stays inside while another panel shows.
    Controls::SetControlsByType(ControlsType::Car);
    Controls::SetControlsByType(ControlsType::Character);
    EXPECT_EQ(character->currentPanelIndex, 1);
    EXPECT_TRUE(fly->ActiveInHierarchy());
}

// The first panel has an animator but no control panel, so the manager cannot tell what to open.
// Start-up must both log the reason and throw.
TEST_F(PanelTest, WithoutAFirstPanelStartUpFails) {
    engine::LogCapture log;
    GameObject* go = NewUiObject("Plain", controls_->GetTransform());
    menu_->FirstOpen = go->AddComponent<engine::Animator>();
    auto* manager = controls_->AddComponent<ControlsPanelManager>();
    // The root is still inactive, so start-up has not run by itself and can be called here, where
    // the exception is caught.
    EXPECT_THROW(manager->Awake(), engine::ArgumentException);
    bool logged = false;
    // The capture may hold other messages as well, so the text is searched for among them and not
    // expected at a fixed place.
    for (const auto& e : log.Entries())
        logged |=
            e.text.find("Check this GameObject for having 'ControlPanel' or 'MenuPanelManager' component.") !=
            std::string::npos;
    EXPECT_TRUE(logged);
}

// Adds a helper for panels that own input widgets. The checks on those read the component's
// enabled flag, which is separate from whether its object is active.
class WidgetPanelTest : public PanelTest {
  protected:
    template <class W>
    W* Widget(const std::string& name, engine::Transform* parent, bool active = true) {
        GameObject* go = NewUiObject(name, parent);
        auto* w = go->AddComponent<W>();
        go->SetActive(active);
        return w;
    }
};

// Opening a panel enables its widgets and closing it disables them, so two sets do not feed the
// same axes at once. The aim stick is the exception: it stays off when the character set opens.
TEST_F(WidgetPanelTest, CharacterSetTurnsItsWidgetsOnAndOffAndTheCarOneReachesInactiveChildren) {
    auto* character = AddPanel<CharacterControlPanel>("Character", ControlsType::Character, true);
    character->AimJoystick = Widget<JoyPad>("Aim", character->GetTransform());
    character->RotatePad = Widget<engine::TouchPad>("Rotate", character->GetTransform());
    character->MoveJoystick = Widget<engine::VirtualJoystick>("Move", character->GetTransform());
    auto* car = AddPanel<CarControlPanel>("Car", ControlsType::Car);
    auto* stick = Widget<engine::VirtualJoystick>("Stick", car->GetTransform());
    GameObject* spare = NewUiObject("Spare", car->GetTransform());
    spare->SetActive(false);
    // The parent is inactive, so a search limited to active children would miss this pad.
    auto* hidden = Widget<JoyPad>("Hidden", spare->GetTransform());
    Start(character);
    EXPECT_FALSE(character->AimJoystick->Enabled());
    EXPECT_TRUE(character->RotatePad->Enabled());
    EXPECT_TRUE(character->MoveJoystick->Enabled());

    Controls::SetControlsByType(ControlsType::Car);
    EXPECT_FALSE(character->RotatePad->Enabled());
    EXPECT_FALSE(character->MoveJoystick->Enabled());
    EXPECT_TRUE(stick->Enabled());
    EXPECT_TRUE(hidden->Enabled());
    Controls::SetControlsByType(ControlsType::Character);
    EXPECT_FALSE(stick->Enabled());
    EXPECT_FALSE(hidden->Enabled()) << "inactive children are switched too";
    EXPECT_TRUE(character->MoveJoystick->Enabled());
}

// Opening the bike set starts a 0.5 s wait for the get-out button. The first 10 ticks of 0.02 s
// make 0.2 s, too early; the panel then closes, and 25 more bring the total to 0.7 s, so the
// button turns on although its panel is hidden.
TEST_F(WidgetPanelTest, TheGetOutButtonComesAfterTheGetInTimeEvenWhenThePanelClosedMeanwhile) {
    auto* character = AddPanel("Character", ControlsType::Character, true);
    auto* bike = AddPanel<BikeControlPanel>("Bike", ControlsType::Bike);
    bike->GetInAnimationLength = 0.5f;
    GameObject* getOut = NewUiObject("GetOut", bike->GetTransform());
    getOut->SetActive(false);
    bike->GetOutButton = getOut;
    auto* pedals = Widget<ControlButtonManager>("Pedals", bike->GetTransform());
    bike->ButtonManager = pedals;
    Start(character);
    Controls::SetControlsByType(ControlsType::Bike);
    // The pedals own this axis while their panel is open: it appears with the panel and is gone
    // after the close below.
    EXPECT_TRUE(engine::VirtualInput::AxisExists("Vertical"));
    pedals->SetAxis(1);
    EXPECT_EQ(engine::VirtualInput::GetAxis("Vertical"), 1.0f);
    Ticks(10, 0.02);
    EXPECT_FALSE(getOut->ActiveSelf());
    Controls::SetControlsByType(ControlsType::Character);
    EXPECT_FALSE(engine::VirtualInput::AxisExists("Vertical"));
    Ticks(25, 0.02);
    EXPECT_TRUE(getOut->ActiveSelf()) << "the delayed call is not cancelled by the close";
    Controls::SetControlsByType(ControlsType::Bike);
    // Closing turns the button off again, so the next ride starts without it until its own wait is
    // over.
    Controls::SetControlsByType(ControlsType::Character);
    EXPECT_FALSE(getOut->ActiveSelf());
}

// Asking for one of these panels before it exists throws with its name in the message. Once one is
// created, Instance returns that very component.
TEST_F(WidgetPanelTest, ArmedPanelsAreReachableOnlyOnceCreated) {
    struct Row {
        std::function<void()> get;
        const char* text;
    };
    const Row rows[] = {
        {[] { TankControlPanel::Instance(); }, "TankControlPanel is not initialized"},
        {[] { MechControlPanel::Instance(); }, "MechControlPanel is not initialized"},
        {[] { HelicopterControlPanel::Instance(); }, "HelicopterControlPanel is not initialized"}};
    for (const Row& r : rows) {
        // Caught by hand because the message is compared as well as the throw. The failure line
        // runs when nothing was thrown.
        try {
            r.get();
            ADD_FAILURE() << "no throw for " << r.text;
        } catch (const std::exception& e) {
            EXPECT_STREQ(e.what(), r.text);
        }
    }
    controls_->SetActive(true);  // a panel is created with its first activation
    auto* mech = AddPanel<MechControlPanel>("Mech", ControlsType::Mech, true);
    GameObject* left = NewUiObject("Left", mech->GetTransform());
    GameObject* right = NewUiObject("Right", mech->GetTransform());
    left->SetActive(false);
    right->SetActive(false);
    mech->RotateLeft = left;
    mech->RotateRight = right;
    EXPECT_EQ(&MechControlPanel::Instance(), mech);
    // Both buttons start inactive, so this call is what turns them on.
    MechControlPanel::Instance().EnableToSideRotationButtons();
    EXPECT_TRUE(left->ActiveSelf());
    EXPECT_TRUE(right->ActiveSelf());
    // Called directly, without a manager: closing hides the turn buttons again, so they have to be
    // enabled anew after the next opening.
    mech->OnClose();
    EXPECT_FALSE(left->ActiveSelf());
}

// The widget turns the press of a named virtual button into a click of the button on the same
// object. It must react to the moment of going down and not to the held state, or holding would
// click once a frame.
TEST_F(WidgetPanelTest, AVirtualButtonGoingDownClicksItsHudButtonOnce) {
    controls_->SetActive(true);
    GameObject* go = NewUiObject("GetOut", controls_->GetTransform());
    auto* button = go->AddComponent<engine::Button>();
    int clicks = 0;
    button->onClick.AddListener([&] { ++clicks; });
    go->AddComponent<InputButton>()->InputButtonName = "GetOut";
    Tick();
    EXPECT_EQ(clicks, 0);
    engine::VirtualInput::SetButtonDown("GetOut");
    // Three frames with the button held, of which the first alone may click.
    Ticks(3);
    EXPECT_EQ(clicks, 1) << "held is not down again";
    engine::VirtualInput::SetButtonDown("Jump");
    Ticks(2);
    EXPECT_EQ(clicks, 1) << "another name";
    // Up and down again without a frame between them still counts as a new press, which brings the
    // total to 2.
    engine::VirtualInput::SetButtonUp("GetOut");
    engine::VirtualInput::SetButtonDown("GetOut");
    Ticks(2);
    EXPECT_EQ(clicks, 2);
}

}  // namespace
}  // namespace input_controls_test
