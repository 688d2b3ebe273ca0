// Touch-control layouts: the committed resources load, a layout survives writing and reading, and
// bad input keeps what is there.
#include <gtest/gtest.h>

#include <filesystem>

#include "engine/core/Asset.h"
#include "engine/render/RenderTypes.h"
#include "game/core/profile/DunorSerializier.h"
#include "game/input/mobile/GestureControls.h"
#include "game/input/mobile/MobileControls.h"
#include "game/input/mobile/TouchControls.h"
#include "tests/engine/ui/UiFixture.h"

namespace input_layout_test {
namespace {

using namespace DunorGame::InputSystem;
using DunorGame::GlobalComponent::DunorSerializier;
using engine::AnyValue;

// Loads touch-control layouts into the host and checks what controls result, then sends a set of
// controls through JSON and back, and finally feeds in bad or missing input. The fixture points
// the asset root at the source tree, which the layouts and their pictures are loaded from, and
// restores the old root afterwards. Reading a layout replaces the host's controls as a whole, and
// the tests find the new ones by name or by their position in the list.
class LayoutTest : public testing_support::UiTest {
  protected:
    void SetUp() override {
        UiTest::SetUp();
        // The layouts refer to textures, so the render types are registered before any layout is
        // loaded.
        engine::RegisterRenderTypes();
        previousRoot_ = engine::Assets::Root();
        engine::Assets::SetRoot(DUNOR_SOURCE_DIR "/assets");
        host_ = MobileControls::Instance();
    }
    void TearDown() override {
        // The cache is shared and holds assets from this root, so it is emptied before the old
        // root comes back.
        engine::Assets::ClearCache();
        engine::Assets::SetRoot(previousRoot_);
        UiTest::TearDown();
    }
    MobileControls* host_ = nullptr;
    std::string previousRoot_;
};

// A layout and the number of controls its resource must give.
struct LayoutCase {
    Layout layout;
    size_t controls;
};

class CommittedLayout : public LayoutTest, public ::testing::WithParamInterface<LayoutCase> {};

TEST_P(CommittedLayout, LoadsItsControls) {
    // Put there first so that a load which did nothing would be noticed, above all for the empty
    // layout, where zero controls are expected.
    host_->CreateButton("Stale");
    ASSERT_TRUE(host_->LoadLayout(GetParam().layout));
    EXPECT_EQ(host_->GetControls().size(), GetParam().controls);
    EXPECT_EQ(host_->TryGetControl("Stale"), nullptr) << "a layout replaces the controls";
    for (BaseControl* c : host_->GetControls()) EXPECT_NE(c->Type(), ControlType::None);
}

// The counts mirror the resources: adding a control to a layout means changing its row. Empty is a
// layout that loads with success, not a missing one.
INSTANTIATE_TEST_SUITE_P(Table, CommittedLayout,
                         ::testing::Values(LayoutCase{Layout::Empty, 0}, LayoutCase{Layout::FPS, 6},
                                           LayoutCase{Layout::Orbit, 4}, LayoutCase{Layout::RPG, 5},
                                           LayoutCase{Layout::RTS, 4}, LayoutCase{Layout::ThirdPerson, 6}));

TEST_F(LayoutTest, TheThirdPersonLayoutHasItsSticksButtonsAndPictures) {
    ASSERT_TRUE(host_->LoadLayout(Layout::ThirdPerson));
    // The cast fails for a missing control and for one of another kind, so the null check covers
    // both.
    auto* move = dynamic_cast<Stick*>(host_->TryGetControl("Horizontal"));
    ASSERT_NE(move, nullptr);
    EXPECT_EQ(move->Side, ControlSide::Left);
    EXPECT_EQ(move->InputKey1, "Vertical");
    EXPECT_NE(move->MoveControlsCircle.Get(), nullptr);
    auto* look = dynamic_cast<CameraPanel*>(host_->TryGetControl("Vertical_R"));
    ASSERT_NE(look, nullptr);
    EXPECT_EQ(look->Side, ControlSide::Right);
    auto* fire = dynamic_cast<Button*>(host_->TryGetControl("Fire"));
    ASSERT_NE(fire, nullptr);
    // A button answers to its rectangle and is not tied to a half of the screen as the sticks are.
    EXPECT_EQ(fire->Side, ControlSide::Arbitrary);
    EXPECT_NE(fire->TextureDefault.Get(), nullptr);
    EXPECT_GT(fire->Size.x, 0.0f);
}

TEST_F(LayoutTest, WritingAndReadingGivesTheSameControls) {
    Button* b = host_->CreateButton("Jump");
    b->Position = {0.25f, 0.5f};
    b->Size = {0.1f, 0.2f};
    b->Toggle = true;
    b->HoldTimeout = 0.7f;
    auto* z = static_cast<Zoom*>(host_->CreateZoom("Zoom"));
    z->ReverseZoom = true;
    z->Sensitivity = 3;
    auto* pan = static_cast<Pan*>(host_->CreatePan("Pan"));
    pan->DoublePan = false;
    // The trip goes through JSON text and not just through the value tree, so numbers and flags
    // have to survive being written out.
    const AnyValue read =
        DunorSerializier::JSONDeserialize(DunorSerializier::JSONSerialize(host_->Serialize()));

    // A second host without controls does the reading, so nothing left over from the first can
    // make the checks pass.
    engine::GameObject* other = engine::GameObject::Create("Other");
    auto* copy = other->AddComponent<MobileControls>();
    copy->Deserialize(read);
    ASSERT_EQ(copy->GetControls().size(), 3u);
    // The controls come back in the order they were created: button, zoom, pan.
    auto* b2 = dynamic_cast<Button*>(copy->GetControls()[0]);
    ASSERT_NE(b2, nullptr);
    EXPECT_EQ(b2->InputKey0, "Jump");
    EXPECT_EQ(b2->Position, (engine::Vector2{0.25f, 0.5f}));
    EXPECT_EQ(b2->Size, (engine::Vector2{0.1f, 0.2f}));
    EXPECT_TRUE(b2->Toggle);
    EXPECT_FLOAT_EQ(b2->HoldTimeout, 0.7f);
    auto* z2 = dynamic_cast<Zoom*>(copy->GetControls()[1]);
    ASSERT_NE(z2, nullptr);
    EXPECT_TRUE(z2->ReverseZoom);
    EXPECT_FLOAT_EQ(z2->Sensitivity, 3.0f);
    auto* p2 = dynamic_cast<Pan*>(copy->GetControls()[2]);
    ASSERT_NE(p2, nullptr);
    EXPECT_FALSE(p2->DoublePan);
    // The test never sets the priority; 2 is what a pan has by itself, and reading must not lose
    // it.
    EXPECT_EQ(p2->Priority, 2);
}

TEST_F(LayoutTest, UnknownKindsAreSkippedAndAMissingLayoutKeepsTheControls) {
    AnyValue layout = AnyValue::Map();
    AnyValue odd = AnyValue::Map();
    // No kind of control has the number 9. The entry comes first, so skipping it must not stop the
    // reading of the next one.
    odd.Set("Type", 9);
    AnyValue button = AnyValue::Map();
    // This entry carries only a kind and a name; the fields it leaves out do not prevent the
    // control from being made.
    button.Set("Type", 3);
    button.Set("InputKey0", std::string("Jump"));
    layout.Set("0", odd);
    layout.Set("1", button);
    host_->Deserialize(layout);
    ASSERT_EQ(host_->GetControls().size(), 1u);
    EXPECT_EQ(host_->GetControls()[0]->InputKey0, "Jump");

    // An empty directory as the root makes every layout missing. Creating it again on a later run
    // is no error.
    const std::filesystem::path empty = std::filesystem::temp_directory_path() / "dunor-no-layouts";
    std::filesystem::create_directories(empty);
    engine::Assets::SetRoot(empty.string());
    EXPECT_FALSE(host_->LoadLayout(Layout::FPS));
    // A failed load must leave the list alone rather than clear it first.
    ASSERT_EQ(host_->GetControls().size(), 1u);
    EXPECT_EQ(host_->GetControls()[0]->InputKey0, "Jump");
}

}  // namespace
}  // namespace input_layout_test
