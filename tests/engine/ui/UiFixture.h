#pragma once

#include <string>
#include <type_traits>

#include "engine/core/TypeRegistry.h"
#include "engine/data/Device.h"
#include "engine/input/Input.h"
#include "engine/input/InputModule.h"
#include "engine/input/InputScript.h"
#include "engine/render/Window.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/GraphicRaycaster.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UiModule.h"
#include "engine/ui/UiTypes.h"
#include "tests/support/RuntimeFixture.h"

namespace testing_support {

// A runtime with input and UI on an 800 x 600 screen.
class UiTest : public RuntimeTest {
  protected:
    static constexpr float kWidth = 800, kHeight = 600;

    void SetUp() override {
        RuntimeTest::SetUp();
        engine::RegisterUiTypes();
        // The headless window size is the screen's too (cameras read the one, canvases the other).
        engine::Window::SetSize(static_cast<int>(kWidth), static_cast<int>(kHeight));
        engine::Screen::SetSize(static_cast<int>(kWidth), static_cast<int>(kHeight));
        engine::InputModule::Install(Rt());
        ui_ = engine::UiModule::Install(Rt());
    }
    void TearDown() override {
        RuntimeTest::TearDown();
        engine::Screen::Reset();
    }

    static engine::GameObject* NewUiObject(const std::string& name, engine::Transform* parent = nullptr) {
        engine::GameObject* go =
            engine::GameObject::CreateWithTransform(name, *engine::TypeRegistry::Of<engine::RectTransform>());
        if (parent) RT(go)->SetParent(parent, false);
        return go;
    }
    static engine::RectTransform* RT(engine::GameObject* go) {
        return dynamic_cast<engine::RectTransform*>(go->GetTransform());
    }
    static engine::RectTransform* RT(engine::Component* c) { return RT(c->GetGameObject()); }

    // An overlay canvas with a ray caster.
    engine::Canvas* NewCanvas(const std::string& name = "Canvas", int sortingOrder = 0) {
        engine::GameObject* go = NewUiObject(name);
        auto* c = go->AddComponent<engine::Canvas>();
        c->sortingOrder = sortingOrder;
        go->AddComponent<engine::GraphicRaycaster>();
        return c;
    }
    engine::EventSystem* NewEventSystem() {
        return engine::GameObject::Create("EventSystem")->AddComponent<engine::EventSystem>();
    }

    // A centred rectangle of the given size at a screen position (its pivot there).
    template <class T = engine::Image>
    T* NewWidget(const std::string& name, engine::Transform* parent, engine::Vector2 screenCenter,
                 engine::Vector2 size) {
        engine::GameObject* go = NewUiObject(name, parent);
        engine::RectTransform* rt = RT(go);
        rt->SetAnchorMin({0, 0});
        rt->SetAnchorMax({0, 0});
        rt->SetSizeDelta(size);
        rt->SetAnchoredPosition(screenCenter);
        // Every widget gets an image, which its selectable takes as the target graphic.
        auto* image = go->AddComponent<engine::Image>();
        if constexpr (std::is_same_v<T, engine::Image>)
            return image;
        else
            return go->AddComponent<T>();
    }

    engine::UiModule* ui_ = nullptr;
};

}  // namespace testing_support
