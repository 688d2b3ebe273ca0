/*
 * Drives the event system with simulated mouse and touch input and checks which widgets get which
 * pointer events, in which order. Recorder widgets append entries such as "Front.down" to one log
 * owned by the fixture, so the order across widgets can be compared too. A test sets input, ticks
 * a frame so that it is dispatched, and drains the log with Take. Other tests call RaycastAll
 * directly and look at the hits.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Mask.h"
#include "tests/engine/ui/UiFixture.h"

using namespace engine;
using testing_support::UiTest;

namespace {

// Writes every pointer event it gets into a shared log.
class Recorder : public Behaviour,
                 public IPointerDownHandler,
                 public IPointerUpHandler,
                 public IPointerClickHandler,
                 public IPointerEnterHandler,
                 public IPointerExitHandler,
                 public IBeginDragHandler,
                 public IDragHandler,
                 public IEndDragHandler {
  public:
    std::vector<std::string>* log = nullptr;
    std::vector<Vector2> dragDeltas;
    // Starts at a value that no test expects, so an id of 0 shows that an event really arrived.
    int lastPointer = -99;
    void Add(const char* what, const PointerEventData& e) {
        lastPointer = e.pointerId;
        if (log) log->push_back(GetName() + "." + what);
    }
    void OnPointerDown(PointerEventData& e) override { Add("down", e); }
    void OnPointerUp(PointerEventData& e) override { Add("up", e); }
    void OnPointerClick(PointerEventData& e) override { Add("click", e); }
    void OnPointerEnter(PointerEventData& e) override { Add("enter", e); }
    void OnPointerExit(PointerEventData& e) override { Add("exit", e); }
    void OnBeginDrag(PointerEventData& e) override { Add("begin", e); }
    void OnDrag(PointerEventData& e) override {
        Add("drag", e);
        dragDeltas.push_back(e.delta);
    }
    void OnEndDrag(PointerEventData& e) override { Add("end", e); }
};

class PointerTest : public UiTest {
  protected:
    // The base fixture must be set up before anything is created. Back covers x 200 to 600 and y
    // 150 to 450; Front covers x 350 to 450 and y 250 to 350 and, as the later sibling, lies on
    // top.
    void SetUp() override {
        UiTest::SetUp();
        NewEventSystem();
        canvas_ = NewCanvas();
        back_ = Add("Back", {400, 300}, {400, 300});
        front_ = Add("Front", {400, 300}, {100, 100});
    }
    Recorder* Add(const std::string& name, Vector2 center, Vector2 size, Transform* parent = nullptr) {
        Image* img = NewWidget(name, parent ? parent : canvas_->GetTransform(), center, size);
        auto* r = img->GetGameObject()->AddComponent<Recorder>();
        r->log = &log_;
        return r;
    }
    void Move(Vector2 p) {
        Input::SimulateMouseMove(p);
        Tick();
    }
    void Press(bool down) {
        Input::SimulateMouseButton(0, down);
        Tick();
    }
    // Empties the log as well, so the next expectation covers just the events since this call.
    std::vector<std::string> Take() {
        auto out = log_;
        log_.clear();
        return out;
    }

    Canvas* canvas_ = nullptr;
    Recorder* back_ = nullptr;
    Recorder* front_ = nullptr;
    std::vector<std::string> log_;
};

using Log = std::vector<std::string>;

TEST_F(PointerTest, TopWidgetWinsAndGetsTheWholeClick) {
    Move({400, 300});
    EXPECT_EQ(Take(), (Log{"Front.enter"}));  // Back is not an ancestor: only the hit object hovers
    Press(true);
    Press(false);
    EXPECT_EQ(Take(), (Log{"Front.down", "Front.up", "Front.click"}));
    EXPECT_EQ(front_->lastPointer, 0);
    // x = 200 is Back's left edge, 400 - 400 / 2, which counts as inside, and is well clear of
    // Front.
    Move({200, 300});
    EXPECT_EQ(Take(), (Log{"Front.exit", "Back.enter"}));
}

// Switches the event system off from inside the release of its pointers.
class DisablesEventsOnUp : public Recorder {
  public:
    void OnPointerUp(PointerEventData& e) override {
        Add("up", e);
        // Current() is null once the system is disabled, so a nested or later release finds
        // nothing left to switch off.
        if (EventSystem* es = EventSystem::Current()) es->SetEnabled(false);
    }
};

TEST_F(PointerTest, AHandlerMayDisableTheEventSystemWhileItReleasesPointers) {
    GameObject* go = front_->GetGameObject();
    auto* r = go->AddComponent<DisablesEventsOnUp>();
    r->log = &log_;
    Move({400, 300});
    Press(true);
    Take();
    // The first real touch switches the system from the mouse to touches, which releases the held mouse
    // pointer; the up handler then disables the system, which releases again from inside that release.
    Input::SimulateTouch(0, TouchPhase::Began, {100, 100});
    Tick();
    const Log got = Take();
    // Front now carries two recorders that log under the same name, so the test looks for the
    // entry instead of comparing the whole log.
    EXPECT_NE(std::find(got.begin(), got.end(), "Front.up"), got.end());
    EXPECT_EQ(EventSystem::Current(), nullptr);
}

TEST_F(PointerTest, ReleaseElsewhereStillSendsUpButNoClick) {
    Move({400, 300});
    Press(true);
    Take();
    Input::SimulateMouseMove({402, 301});  // below the drag threshold: no drag
    Tick();
    // This point is outside Front but still inside Back, so neither the pressed widget nor the one
    // under the release may get a click. The move is also long enough to start a drag, which adds
    // entries the test ignores.
    Move({250, 300});
    Press(false);
    const Log got = Take();
    EXPECT_NE(std::find(got.begin(), got.end(), "Front.up"), got.end());
    EXPECT_EQ(std::find(got.begin(), got.end(), "Front.click"), got.end());
    EXPECT_EQ(std::find(got.begin(), got.end(), "Back.click"), got.end());
}

TEST_F(PointerTest, CanvasGroupThatDoesNotBlockLetsThePointerThrough) {
    front_->GetGameObject()->AddComponent<CanvasGroup>()->blocksRaycasts = false;
    Move({400, 300});
    Press(true);
    Press(false);
    EXPECT_EQ(Take(), (Log{"Back.enter", "Back.down", "Back.up", "Back.click"}));
}

TEST_F(PointerTest, NonTargetGraphicsAreNotHit) {
    front_->GetComponent<Image>()->raycastTarget = false;
    std::vector<RaycastResult> hits;
    EventSystem::Current()->RaycastAll(Vector2{400, 300}, hits);
    ASSERT_EQ(hits.size(), 1u);
    EXPECT_EQ(hits[0].gameObject.Get(), back_->GetGameObject());
}

TEST_F(PointerTest, RaycastAllIsFrontToBackAcrossCanvases) {
    Canvas* top = NewCanvas("Top", 5);
    Recorder* overlay = Add("Overlay", {400, 300}, {50, 50}, top->GetTransform());
    std::vector<RaycastResult> hits;
    EventSystem::Current()->RaycastAll(Vector2{400, 300}, hits);
    ASSERT_EQ(hits.size(), 3u);
    EXPECT_EQ(hits[0].gameObject.Get(), overlay->GetGameObject());
    EXPECT_EQ(hits[1].gameObject.Get(), front_->GetGameObject());
    EXPECT_EQ(hits[2].gameObject.Get(), back_->GetGameObject());
    // The new order must count at the next raycast without any rebuild. The same vector is passed
    // again, so old hits must be replaced, not appended to.
    top->sortingOrder = -1;
    EventSystem::Current()->RaycastAll(Vector2{400, 300}, hits);
    EXPECT_EQ(hits[0].gameObject.Get(), front_->GetGameObject());
    EXPECT_EQ(hits[2].gameObject.Get(), overlay->GetGameObject());
}

TEST_F(PointerTest, MaskClipsHitsOfItsChildren) {
    GameObject* maskGo =
        NewWidget("MaskArea", canvas_->GetTransform(), {100, 100}, {100, 100})->GetGameObject();
    maskGo->AddComponent<RectMask2D>();
    maskGo->GetComponent<Image>()->raycastTarget = false;
    // Wide is centred at (100, 100) and spans x from -50 to 250, while the mask spans 50 to 150.
    // So x = 120 is inside both and x = 200 is inside Wide alone.
    Recorder* wide = Add("Wide", {50, 50}, {300, 40}, maskGo->GetTransform());  // centred on the mask
    (void)wide;
    std::vector<RaycastResult> hits;
    EventSystem::Current()->RaycastAll(Vector2{120, 100}, hits);
    ASSERT_FALSE(hits.empty());
    EXPECT_EQ(hits[0].gameObject->GetName(), "Wide");
    EventSystem::Current()->RaycastAll(Vector2{200, 100}, hits);  // inside Wide, outside the mask
    for (const RaycastResult& h : hits) EXPECT_NE(h.gameObject->GetName(), "Wide");
}

TEST_F(PointerTest, DragStartsPastTheThresholdAndEndsOnRelease) {
    Move({400, 300});
    Press(true);
    Take();
    Move({405, 300});  // 5 px: not yet
    EXPECT_EQ(Take(), Log{});
    // Now 20 px from the press: the begin event and the first drag event come in the same frame.
    Move({420, 300});
    EXPECT_EQ(Take(), (Log{"Front.begin", "Front.drag"}));
    Move({430, 310});
    EXPECT_EQ(Take(), (Log{"Front.drag"}));
    // The delta is the step since the previous frame, (430 - 420, 310 - 300), not the distance
    // from the press.
    EXPECT_EQ(front_->dragDeltas.back(), Vector2(10, 10));
    Press(false);
    // (430, 310) is still inside Front, so the release counts as a click even after a drag, and
    // the end of the drag comes last.
    EXPECT_EQ(Take(), (Log{"Front.up", "Front.click", "Front.end"}));
    EXPECT_TRUE(EventSystem::Current()->IsPointerOverGameObject(0));
    Move({790, 590});
    EXPECT_FALSE(EventSystem::Current()->IsPointerOverGameObject(0));
}

TEST_F(PointerTest, DestroyingThePressedWidgetIsHarmless) {
    Move({400, 300});
    Press(true);
    Destroy(front_->GetGameObject());
    Press(false);
    const Log got = Take();
    EXPECT_EQ(std::count(got.begin(), got.end(), "Front.up"), 0);
}

TEST_F(PointerTest, EachFingerIsItsOwnPointer) {
    Recorder* left = Add("Left", {100, 300}, {100, 100});
    Recorder* right = Add("Right", {700, 300}, {100, 100});
    Input::SimulateTouch(11, TouchPhase::Began, {100, 300});
    Input::SimulateTouch(22, TouchPhase::Began, {700, 300});
    Tick();
    EXPECT_EQ(Take(), (Log{"Left.enter", "Left.down", "Right.enter", "Right.down"}));
    // Handlers see small pointer ids given in the order the fingers landed, not the raw touch ids
    // 11 and 22.
    EXPECT_EQ(left->lastPointer, 0);
    EXPECT_EQ(right->lastPointer, 1);
    Input::SimulateTouch(22, TouchPhase::Ended, {700, 300});
    Tick();
    // A lifted finger no longer hovers, so exit follows the click, while the other finger keeps
    // its own state.
    EXPECT_EQ(Take(), (Log{"Right.up", "Right.click", "Right.exit"}));
    EXPECT_TRUE(EventSystem::Current()->IsPointerOverGameObject(0));
    EXPECT_FALSE(EventSystem::Current()->IsPointerOverGameObject(1));
}

TEST_F(PointerTest, DisablingTheEventSystemReleasesHeldPointers) {
    Move({400, 300});
    Press(true);
    Take();
    // No tick follows, so the release has to happen inside this call. The widget gets up and exit,
    // but no click.
    EventSystem::Current()->SetEnabled(false);
    EXPECT_EQ(Take(), (Log{"Front.up", "Front.exit"}));
}

}  // namespace
