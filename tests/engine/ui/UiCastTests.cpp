/*
 * Checks that the cached cast gives the same answers as dynamic_cast, and that a rectangle's
 * parent lookup follows a change of parent. One object carries many component types, and each is
 * cast to classes and interfaces in two passes, so that both first and repeated answers are
 * compared.
 */
#include <gtest/gtest.h>

#include <vector>

#include "engine/ui/Button.h"
#include "engine/ui/LayoutGroup.h"
#include "engine/ui/Mask.h"
#include "engine/ui/Text.h"
#include "engine/ui/Toggle.h"
#include "engine/ui/UiCast.h"
#include "tests/engine/ui/UiFixture.h"

using namespace engine;
using testing_support::UiTest;

namespace {

// Many distinct component types, more than the cast's per-type memory holds.
template <int N>
class Numbered : public Behaviour, public IPointerClickHandler {
  public:
    // Empty because only the type and its interface base matter here; no click is sent.
    void OnPointerClick(PointerEventData&) override {}
};

// Expands to one AddComponent call per number, in order, so a sequence of 24 adds the types
// numbered 0 to 23.
template <int... N>
void AddNumbered(GameObject* go, std::integer_sequence<int, N...>) {
    (go->AddComponent<Numbered<N>>(), ...);
}

// Every component asked for every target, twice (the second answer comes from what the first
// remembered): always what dynamic_cast says, pointer for pointer.
template <class T>
void ExpectSameAsDynamicCast(const std::vector<Component*>& comps) {
    for (int pass = 0; pass < 2; ++pass)
        for (Component* c : comps) {
            SCOPED_TRACE(typeid(*c).name());
            // Compares addresses and not just success, since an interface base can lie at an
            // offset inside the object.
            EXPECT_EQ(UiCast<T>(c), dynamic_cast<T*>(c));
            const Component* constant = c;
            EXPECT_EQ(UiCast<T>(constant), dynamic_cast<const T*>(constant));
        }
}

TEST_F(UiTest, CachedCastsAnswerAsDynamicCastDoes) {
    Canvas* canvas = NewCanvas();
    GameObject* go = NewUiObject("Widgets", canvas->GetTransform());
    go->AddComponent<Image>();
    go->AddComponent<Text>();
    go->AddComponent<Button>();
    go->AddComponent<Toggle>();
    go->AddComponent<GridLayoutGroup>();
    go->AddComponent<VerticalLayoutGroup>();
    go->AddComponent<ContentSizeFitter>();
    go->AddComponent<LayoutElement>();
    go->AddComponent<Mask>();
    AddNumbered(go, std::make_integer_sequence<int, 24>{});
    std::vector<Component*> comps(go->Components().begin(), go->Components().end());
    // The canvas sits on another object, so it is added by hand.
    comps.push_back(canvas);
    ExpectSameAsDynamicCast<Graphic>(comps);
    ExpectSameAsDynamicCast<ILayoutElement>(comps);
    ExpectSameAsDynamicCast<ILayoutController>(comps);
    ExpectSameAsDynamicCast<Selectable>(comps);
    ExpectSameAsDynamicCast<Mask>(comps);
    ExpectSameAsDynamicCast<IPointerClickHandler>(comps);  // past the remembered types
    ExpectSameAsDynamicCast<RectTransform>(comps);
    // The static_cast gives the null a component type, from which the overload can be chosen.
    EXPECT_EQ(UiCast<Graphic>(static_cast<Component*>(nullptr)), nullptr);
}

// The parent's rectangle is looked up through the parent it was found for.
TEST_F(UiTest, ParentRectFollowsReparenting) {
    Canvas* canvas = NewCanvas();
    GameObject* a = NewUiObject("A", canvas->GetTransform());
    GameObject* b = NewUiObject("B", canvas->GetTransform());
    RT(b)->SetSizeDelta({30, 40});
    GameObject* child = NewUiObject("Child", a->GetTransform());
    EXPECT_EQ(RT(child)->ParentRectTransform(), RT(a));
    GameObject* plain = GameObject::Create("Plain");
    child->GetTransform()->SetParent(plain->GetTransform());
    // A plain object has no rectangle, so the answer must become null instead of staying at A.
    EXPECT_EQ(RT(child)->ParentRectTransform(), nullptr);
    RT(child)->SetParent(b->GetTransform(), false);
    EXPECT_EQ(RT(child)->ParentRectTransform(), RT(b));
    RT(child)->SetAnchorMin({0, 0});
    RT(child)->SetAnchorMax({1, 1});
    RT(child)->SetSizeDelta({0, 0});
    // Stretched with no size delta, the child has exactly its parent's size, so a stale parent
    // would show up here too.
    EXPECT_EQ(RT(child)->Size(), Vector2(30, 40));
}

}  // namespace
