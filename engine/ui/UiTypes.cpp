/*
 * Describes the UI's enums, records, assets and components to the type registry, so that data can
 * set their members by text key and events can call their methods by name. RegisterUiTypes is the
 * entry point: it registers the input and render types, then runs the group functions from enums
 * to events. A base type registered here comes before the types that name it with Base. A Field
 * gives access to a member directly, a Property goes through a getter and a setter, and a Method
 * is what PersistentCall::Invoke looks for.
 */
#include "engine/ui/UiTypes.h"

#include "engine/input/InputTypes.h"
#include "engine/render/Camera.h"
#include "engine/render/RenderTypes.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/CanvasScaler.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/GraphicRaycaster.h"
#include "engine/ui/GuiStyle.h"
#include "engine/ui/Image.h"
#include "engine/ui/LayoutGroup.h"
#include "engine/ui/Mask.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"
#include "engine/ui/Toggle.h"
#include "engine/ui/UiCodecs.h"
#include "engine/ui/VirtualControls.h"

// Field through a getter and a setter: DUNOR_PROP(Class, Type, "json", Getter, Setter).
#define DUNOR_PROP(C, V, name, get, set) \
    Property<V>(                         \
        name, [](const C& o) { return o.get(); }, [](C& o, const V& v) { o.set(v); })

namespace engine {

namespace {

// Each entry pairs a text with an enumerator, which makes the texts part of the data format. A C++
// enumerator can be renamed freely as long as its text stays, while changing a text leaves
// existing data that uses the old one without a match. A new enumerator needs an entry here before
// data can name it.
void RegisterEnums(TypeRegistry& r) {
    r.Enum<RenderMode>("Engine.RenderMode", {{"ScreenSpaceOverlay", RenderMode::ScreenSpaceOverlay},
                                             {"ScreenSpaceCamera", RenderMode::ScreenSpaceCamera},
                                             {"WorldSpace", RenderMode::WorldSpace}});
    // The registered name need not follow the C++ scope: ScaleMode is used here without a class,
    // yet it is registered under CanvasScaler. In the same way TouchPadStyle becomes
    // Engine.TouchPad.ControlStyle further down.
    r.Enum<ScaleMode>("Engine.CanvasScaler.ScaleMode",
                      {{"ConstantPixelSize", ScaleMode::ConstantPixelSize},
                       {"ScaleWithScreenSize", ScaleMode::ScaleWithScreenSize},
                       {"ConstantPhysicalSize", ScaleMode::ConstantPhysicalSize}});
    r.Enum<ScreenMatchMode>("Engine.CanvasScaler.ScreenMatchMode",
                            {{"MatchWidthOrHeight", ScreenMatchMode::MatchWidthOrHeight},
                             {"Expand", ScreenMatchMode::Expand},
                             {"Shrink", ScreenMatchMode::Shrink}});
    // BoldAndItalic is 3, the sum of Bold (1) and Italic (2), so the values work as two bits. The
    // combination still has its own entry, because each text stands for one enumerator.
    r.Enum<FontStyle>("Engine.FontStyle", {{"Normal", FontStyle::Normal},
                                           {"Bold", FontStyle::Bold},
                                           {"Italic", FontStyle::Italic},
                                           {"BoldAndItalic", FontStyle::BoldAndItalic}});
    r.Enum<HorizontalWrapMode>("Engine.HorizontalWrapMode", {{"Wrap", HorizontalWrapMode::Wrap},
                                                             {"Overflow", HorizontalWrapMode::Overflow}});
    // Overflow is also a text of HorizontalWrapMode and of TextClipping. Each list belongs to one
    // enum type, so the same text can appear in several of them.
    r.Enum<VerticalWrapMode>("Engine.VerticalWrapMode", {{"Truncate", VerticalWrapMode::Truncate},
                                                         {"Overflow", VerticalWrapMode::Overflow}});
    r.Enum<ImageType>("Engine.Image.Type", {{"Simple", ImageType::Simple},
                                            {"Sliced", ImageType::Sliced},
                                            {"Tiled", ImageType::Tiled},
                                            {"Filled", ImageType::Filled}});
    r.Enum<FillMethod>("Engine.Image.FillMethod", {{"Horizontal", FillMethod::Horizontal},
                                                   {"Vertical", FillMethod::Vertical},
                                                   {"Radial90", FillMethod::Radial90},
                                                   {"Radial180", FillMethod::Radial180},
                                                   {"Radial360", FillMethod::Radial360}});
    r.Enum<SelectableTransition>("Engine.Selectable.Transition",
                                 {{"None", SelectableTransition::None},
                                  {"ColorTint", SelectableTransition::ColorTint},
                                  {"SpriteSwap", SelectableTransition::SpriteSwap},
                                  {"Animation", SelectableTransition::Animation}});
    r.Enum<ToggleTransition>("Engine.Toggle.ToggleTransition",
                             {{"None", ToggleTransition::None}, {"Fade", ToggleTransition::Fade}});
    r.Enum<SliderDirection>("Engine.Slider.Direction", {{"LeftToRight", SliderDirection::LeftToRight},
                                                        {"RightToLeft", SliderDirection::RightToLeft},
                                                        {"BottomToTop", SliderDirection::BottomToTop},
                                                        {"TopToBottom", SliderDirection::TopToBottom}});
    // Corner, Axis and Constraint are nested in GridLayoutGroup in C++ as well, so here the
    // registered names and the scopes agree.
    r.Enum<GridLayoutGroup::Corner>("Engine.GridLayoutGroup.Corner",
                                    {{"UpperLeft", GridLayoutGroup::Corner::UpperLeft},
                                     {"UpperRight", GridLayoutGroup::Corner::UpperRight},
                                     {"LowerLeft", GridLayoutGroup::Corner::LowerLeft},
                                     {"LowerRight", GridLayoutGroup::Corner::LowerRight}});
    r.Enum<GridLayoutGroup::Axis>(
        "Engine.GridLayoutGroup.Axis",
        {{"Horizontal", GridLayoutGroup::Axis::Horizontal}, {"Vertical", GridLayoutGroup::Axis::Vertical}});
    r.Enum<GridLayoutGroup::Constraint>("Engine.GridLayoutGroup.Constraint",
                                        {{"Flexible", GridLayoutGroup::Constraint::Flexible},
                                         {"FixedColumnCount", GridLayoutGroup::Constraint::FixedColumnCount},
                                         {"FixedRowCount", GridLayoutGroup::Constraint::FixedRowCount}});
    r.Enum<ContentSizeFitter::FitMode>("Engine.ContentSizeFitter.FitMode",
                                       {{"Unconstrained", ContentSizeFitter::FitMode::Unconstrained},
                                        {"MinSize", ContentSizeFitter::FitMode::MinSize},
                                        {"PreferredSize", ContentSizeFitter::FitMode::PreferredSize}});
    // The registered name has no class in it, unlike the TouchPad style below; VirtualJoystick and
    // TouchPad both have a field called axesToUse.
    r.Enum<AxisOption>("Engine.AxisOption", {{"Both", AxisOption::Both},
                                             {"OnlyHorizontal", AxisOption::OnlyHorizontal},
                                             {"OnlyVertical", AxisOption::OnlyVertical}});
    r.Enum<TouchPadStyle>("Engine.TouchPad.ControlStyle", {{"Absolute", TouchPadStyle::Absolute},
                                                           {"Relative", TouchPadStyle::Relative},
                                                           {"Swipe", TouchPadStyle::Swipe}});
    r.Enum<TextClipping>("Engine.TextClipping",
                         {{"Overflow", TextClipping::Overflow}, {"Clip", TextClipping::Clip}});
    r.Enum<ImagePosition>("Engine.ImagePosition", {{"ImageLeft", ImagePosition::ImageLeft},
                                                   {"ImageAbove", ImagePosition::ImageAbove},
                                                   {"ImageOnly", ImagePosition::ImageOnly},
                                                   {"TextOnly", ImagePosition::TextOnly}});
}

// These are the value types that sit inside components and assets, so none of them names a base.
// PersistentCall is the element type of the event lists that RegisterWidgets exposes as onClick
// and onValueChanged.
void RegisterRecords(TypeRegistry& r) {
    // Just the four insets are data. Horizontal() and Vertical() are sums worked out from them, so
    // left 4 and right 6 give 10 without anything more being stored.
    r.Type<RectOffset>("Engine.RectOffset")
        .Field("left", &RectOffset::left)
        .Field("right", &RectOffset::right)
        .Field("top", &RectOffset::top)
        .Field("bottom", &RectOffset::bottom);
    // The argument field uses the Codec specialization from UiCodecs.h, so that header has to stay
    // included above this line. As an example, a call with method "SetActive", argument false and
    // dynamic left at its default of false makes Invoke pass the stored false and switch the
    // target game object off. With dynamic true the stored argument is ignored in favour of the
    // event's value.
    r.Type<PersistentCall>("Engine.PersistentCall")
        .Field("target", &PersistentCall::target)
        .Field("method", &PersistentCall::method)
        .Field("argument", &PersistentCall::argument)
        .Field("dynamic", &PersistentCall::dynamic);
    r.Type<ColorBlock>("Engine.ColorBlock")
        .Field("normalColor", &ColorBlock::normalColor)
        .Field("highlightedColor", &ColorBlock::highlightedColor)
        .Field("pressedColor", &ColorBlock::pressedColor)
        .Field("selectedColor", &ColorBlock::selectedColor)
        .Field("disabledColor", &ColorBlock::disabledColor)
        .Field("colorMultiplier", &ColorBlock::colorMultiplier)
        .Field("fadeDuration", &ColorBlock::fadeDuration);
    // Four states are listed against five in ColorBlock: there is no key for a normal sprite.
    r.Type<SpriteState>("Engine.SpriteState")
        .Field("highlightedSprite", &SpriteState::highlightedSprite)
        .Field("pressedSprite", &SpriteState::pressedSprite)
        .Field("selectedSprite", &SpriteState::selectedSprite)
        .Field("disabledSprite", &SpriteState::disabledSprite);
    r.Type<GUIStyleState>("Engine.GUIStyleState")
        .Field("textColor", &GUIStyleState::textColor)
        .Field("background", &GUIStyleState::background)
        .Field("backgroundTexture", &GUIStyleState::backgroundTexture);
    // The eight state fields are two sets of four, normal to focused and the same again with an
    // "on" prefix. A state added to one set needs its partner in the other to keep them parallel.
    r.Type<GUIStyle>("Engine.GUIStyle")
        .Field("name", &GUIStyle::name)
        .Field("normal", &GUIStyle::normal)
        .Field("hover", &GUIStyle::hover)
        .Field("active", &GUIStyle::active)
        .Field("focused", &GUIStyle::focused)
        .Field("onNormal", &GUIStyle::onNormal)
        .Field("onHover", &GUIStyle::onHover)
        .Field("onActive", &GUIStyle::onActive)
        .Field("onFocused", &GUIStyle::onFocused)
        .Field("border", &GUIStyle::border)
        .Field("margin", &GUIStyle::margin)
        .Field("padding", &GUIStyle::padding)
        .Field("overflow", &GUIStyle::overflow)
        .Field("fontSize", &GUIStyle::fontSize)
        .Field("fontStyle", &GUIStyle::fontStyle)
        .Field("alignment", &GUIStyle::alignment)
        .Field("wordWrap", &GUIStyle::wordWrap)
        .Field("richText", &GUIStyle::richText)
        .Field("clipping", &GUIStyle::clipping)
        .Field("imagePosition", &GUIStyle::imagePosition)
        .Field("contentOffset", &GUIStyle::contentOffset)
        .Field("fixedWidth", &GUIStyle::fixedWidth)
        .Field("fixedHeight", &GUIStyle::fixedHeight)
        .Field("stretchWidth", &GUIStyle::stretchWidth)
        .Field("stretchHeight", &GUIStyle::stretchHeight);
}

// Asset is registered without any field, purely so that GUISkin can name it as its base.
void RegisterAssets(TypeRegistry& r) {
    r.Type<Asset>("Engine.Asset");
    // The built-in styles have a key each, while customStyles gathers further ones under a single
    // key. A style member added to GUISkin stays out of reach of data until it gets a key here.
    r.Type<GUISkin>("Engine.GUISkin")
        .Base<Asset>()
        .Field("font", &GUISkin::font)
        .Field("box", &GUISkin::box)
        .Field("button", &GUISkin::button)
        .Field("toggle", &GUISkin::toggle)
        .Field("label", &GUISkin::label)
        .Field("textField", &GUISkin::textField)
        .Field("textArea", &GUISkin::textArea)
        .Field("window", &GUISkin::window)
        .Field("horizontalSlider", &GUISkin::horizontalSlider)
        .Field("horizontalSliderThumb", &GUISkin::horizontalSliderThumb)
        .Field("verticalSlider", &GUISkin::verticalSlider)
        .Field("verticalSliderThumb", &GUISkin::verticalSliderThumb)
        .Field("horizontalScrollbar", &GUISkin::horizontalScrollbar)
        .Field("horizontalScrollbarThumb", &GUISkin::horizontalScrollbarThumb)
        .Field("verticalScrollbar", &GUISkin::verticalScrollbar)
        .Field("verticalScrollbarThumb", &GUISkin::verticalScrollbarThumb)
        .Field("scrollView", &GUISkin::scrollView)
        .Field("customStyles", &GUISkin::customStyles);
    // The type entry above describes a skin's fields; the loader is a registration of its own.
    // Making it here puts it behind the run-once guard of RegisterUiTypes.
    GUISkin::RegisterLoader();
}

// The order follows inheritance: LayoutGroup, then HorizontalOrVerticalLayoutGroup, then the row
// and column types. Keep a new layout type below its base.
void RegisterLayout(TypeRegistry& r) {
    // The macro expands to Property<V>(...) without the leading dot, which is why it is written as
    // .DUNOR_PROP in the chain. The rectangle is exposed through accessors, so loaded values take
    // the same path as values set from code and skip none of the work a setter does.
    r.Type<RectTransform>("Engine.RectTransform")
        .Base<Transform>()
        .DUNOR_PROP(RectTransform, Vector2, "anchorMin", AnchorMin, SetAnchorMin)
        .DUNOR_PROP(RectTransform, Vector2, "anchorMax", AnchorMax, SetAnchorMax)
        .DUNOR_PROP(RectTransform, Vector2, "pivot", Pivot, SetPivot)
        .DUNOR_PROP(RectTransform, Vector2, "sizeDelta", SizeDelta, SetSizeDelta)
        .DUNOR_PROP(RectTransform, Vector2, "anchoredPosition", AnchoredPosition, SetAnchoredPosition);
    // UiModule::RootCanvases reads sortingOrder afresh on each call, so a changed value counts the
    // next time the canvases are listed and needs no new registration of the canvas.
    r.Type<Canvas>("Engine.Canvas")
        .Base<Behaviour>()
        .Field("renderMode", &Canvas::renderMode)
        .Field("worldCamera", &Canvas::worldCamera)
        .Field("planeDistance", &Canvas::planeDistance)
        .Field("sortingOrder", &Canvas::sortingOrder)
        .Field("overrideSorting", &Canvas::overrideSorting)
        .Field("pixelPerfect", &Canvas::pixelPerfect)
        .Field("referencePixelsPerUnit", &Canvas::referencePixelsPerUnit);
    // UiModule::UpdateLayout calls Handle on each enabled scaler of a root canvas during the
    // frame, so the execution order set here is not what places scaling ahead of layout. Canvas
    // has a referencePixelsPerUnit key too; the two are separate members, each with its own stored
    // value.
    r.Type<CanvasScaler>("Engine.CanvasScaler")
        .Base<Behaviour>()
        .Field("uiScaleMode", &CanvasScaler::uiScaleMode)
        .Field("scaleFactor", &CanvasScaler::scaleFactor)
        .Field("referencePixelsPerUnit", &CanvasScaler::referencePixelsPerUnit)
        .Field("referenceResolution", &CanvasScaler::referenceResolution)
        .Field("screenMatchMode", &CanvasScaler::screenMatchMode)
        .Field("matchWidthOrHeight", &CanvasScaler::matchWidthOrHeight)
        .Field("fallbackScreenDPI", &CanvasScaler::fallbackScreenDPI)
        .Field("defaultSpriteDPI", &CanvasScaler::defaultSpriteDPI)
        .ExecutionOrder(-100);
    r.Type<CanvasGroup>("Engine.CanvasGroup")
        .Base<Behaviour>()
        .Field("alpha", &CanvasGroup::alpha)
        .Field("interactable", &CanvasGroup::interactable)
        .Field("blocksRaycasts", &CanvasGroup::blocksRaycasts)
        .Field("ignoreParentGroups", &CanvasGroup::ignoreParentGroups);
    r.Type<LayoutElement>("Engine.LayoutElement")
        .Base<Behaviour>()
        .Field("ignoreLayout", &LayoutElement::ignoreLayout)
        .Field("minWidth", &LayoutElement::minWidth)
        .Field("minHeight", &LayoutElement::minHeight)
        .Field("preferredWidth", &LayoutElement::preferredWidth)
        .Field("preferredHeight", &LayoutElement::preferredHeight)
        .Field("flexibleWidth", &LayoutElement::flexibleWidth)
        .Field("flexibleHeight", &LayoutElement::flexibleHeight)
        .Field("layoutPriority", &LayoutElement::layoutPriority);
    // Padding and childAlignment are registered once at this level and reach the row, column and
    // grid types through Base, so those entries do not repeat them.
    r.Type<LayoutGroup>("Engine.LayoutGroup")
        .Base<Behaviour>()
        .Field("padding", &LayoutGroup::padding)
        .Field("childAlignment", &LayoutGroup::childAlignment);
    r.Type<HorizontalOrVerticalLayoutGroup>("Engine.HorizontalOrVerticalLayoutGroup")
        .Base<LayoutGroup>()
        .Field("spacing", &HorizontalOrVerticalLayoutGroup::spacing)
        .Field("childForceExpandWidth", &HorizontalOrVerticalLayoutGroup::childForceExpandWidth)
        .Field("childForceExpandHeight", &HorizontalOrVerticalLayoutGroup::childForceExpandHeight)
        .Field("childControlWidth", &HorizontalOrVerticalLayoutGroup::childControlWidth)
        .Field("childControlHeight", &HorizontalOrVerticalLayoutGroup::childControlHeight)
        .Field("childScaleWidth", &HorizontalOrVerticalLayoutGroup::childScaleWidth)
        .Field("childScaleHeight", &HorizontalOrVerticalLayoutGroup::childScaleHeight)
        .Field("reverseArrangement", &HorizontalOrVerticalLayoutGroup::reverseArrangement);
    // Row and column groups add no keys of their own. Their data has the same shape, and the type
    // name alone tells them apart.
    r.Type<HorizontalLayoutGroup>("Engine.HorizontalLayoutGroup").Base<HorizontalOrVerticalLayoutGroup>();
    r.Type<VerticalLayoutGroup>("Engine.VerticalLayoutGroup").Base<HorizontalOrVerticalLayoutGroup>();
    // The grid derives from LayoutGroup directly, so its spacing is a separate member from the one
    // registered for rows and columns, and none of the childForceExpand or childControl keys apply
    // to it.
    r.Type<GridLayoutGroup>("Engine.GridLayoutGroup")
        .Base<LayoutGroup>()
        .Field("startCorner", &GridLayoutGroup::startCorner)
        .Field("startAxis", &GridLayoutGroup::startAxis)
        .Field("cellSize", &GridLayoutGroup::cellSize)
        .Field("spacing", &GridLayoutGroup::spacing)
        .Field("constraint", &GridLayoutGroup::constraint)
        .Field("constraintCount", &GridLayoutGroup::constraintCount);
    r.Type<ContentSizeFitter>("Engine.ContentSizeFitter")
        .Base<Behaviour>()
        .Field("horizontalFit", &ContentSizeFitter::horizontalFit)
        .Field("verticalFit", &ContentSizeFitter::verticalFit);
    r.Type<Mask>("Engine.Mask").Base<Behaviour>().Field("showMaskGraphic", &Mask::showMaskGraphic);
    r.Type<RectMask2D>("Engine.RectMask2D").Base<Behaviour>().Field("padding", &RectMask2D::padding);
}

// Color and raycastTarget live on the Graphic entry, which Image, RawImage and Text build on. A
// member is data when it has a Field or Property; it can be called from an event by name when it
// has a Method.
void RegisterGraphics(TypeRegistry& r) {
    r.Type<Graphic>("Engine.Graphic")
        .Base<Behaviour>()
        .Field("color", &Graphic::color)
        .Field("raycastTarget", &Graphic::raycastTarget)
        .Method("SetAlpha", &Graphic::SetAlpha);
    // SetFillAmount is registered twice on purpose: as the setter behind the "fillAmount" key and
    // as a method for events. If an event carrying 0.25 has a dynamic call to "SetFillAmount" on
    // an image, Invoke finds the method and passes 0.25 on; without the Method entry the name
    // would match neither a registered method nor the built-in fallbacks.
    r.Type<Image>("Engine.Image")
        .Base<Graphic>()
        .Field("sprite", &Image::sprite)
        .Field("type", &Image::type)
        .Field("preserveAspect", &Image::preserveAspect)
        .Field("fillCenter", &Image::fillCenter)
        .Field("fillMethod", &Image::fillMethod)
        .Field("fillOrigin", &Image::fillOrigin)
        .Field("fillClockwise", &Image::fillClockwise)
        .DUNOR_PROP(Image, float, "fillAmount", FillAmount, SetFillAmount)
        .Field("border", &Image::border)
        .Field("pixelsPerUnitMultiplier", &Image::pixelsPerUnitMultiplier)
        .Method("SetFillAmount", &Image::SetFillAmount)
        .Method("SetNativeSize", &Image::SetNativeSize);
    r.Type<RawImage>("Engine.RawImage")
        .Base<Graphic>()
        .Field("texture", &RawImage::texture)
        .Field("uvRect", &RawImage::uvRect);
    // These are plain fields, so loading assigns them one by one without running any code of Text.
    // Text adds no method of its own for events to call.
    r.Type<Text>("Engine.Text")
        .Base<Graphic>()
        .Field("text", &Text::text)
        .Field("font", &Text::font)
        .Field("fontSize", &Text::fontSize)
        .Field("fontStyle", &Text::fontStyle)
        .Field("lineSpacing", &Text::lineSpacing)
        .Field("supportRichText", &Text::supportRichText)
        .Field("alignment", &Text::alignment)
        .Field("alignByGeometry", &Text::alignByGeometry)
        .Field("horizontalOverflow", &Text::horizontalOverflow)
        .Field("verticalOverflow", &Text::verticalOverflow)
        .Field("resizeTextForBestFit", &Text::resizeTextForBestFit)
        .Field("resizeTextMinSize", &Text::resizeTextMinSize)
        .Field("resizeTextMaxSize", &Text::resizeTextMaxSize);
}

// Data and events take different setters here. The keys "isOn" and "value" use the WithoutNotify
// versions, so that loading does not act like a user's change, while the methods SetIsOn and
// SetValue are there for calls from events. Swapping them would let a scene trigger its own
// bindings while it is still being read.
void RegisterWidgets(TypeRegistry& r) {
    // Interactable is both a key and a method, and both lead to the same setter. Button, Toggle
    // and Slider all build on this entry, so they do not list these members again.
    r.Type<Selectable>("Engine.Selectable")
        .Base<Behaviour>()
        .DUNOR_PROP(Selectable, bool, "interactable", Interactable, SetInteractable)
        .Field("transition", &Selectable::transition)
        .Field("colors", &Selectable::colors)
        .Field("spriteState", &Selectable::spriteState)
        .Field("targetGraphic", &Selectable::targetGraphic)
        .Method("SetInteractable", &Selectable::SetInteractable);
    // Only the persistent part of onClick is data. The getter returns a copy of the list and the
    // setter replaces the whole list, while listeners added at run time are kept elsewhere in the
    // event and are left alone.
    r.Type<Button>("Engine.Button")
        .Base<Selectable>()
        .Property<std::vector<PersistentCall>>(
            "onClick", [](const Button& b) { return b.onClick.persistentCalls; },
            [](Button& b, const std::vector<PersistentCall>& v) { b.onClick.persistentCalls = v; })
        .Method("Press", &Button::Press);
    // The group is exposed as a Ref but set through SetGroup with the pointer it resolves to, so a
    // reference that leads nowhere arrives as null. As with onClick, onValueChanged covers just
    // the persistent calls.
    r.Type<Toggle>("Engine.Toggle")
        .Base<Selectable>()
        .DUNOR_PROP(Toggle, bool, "isOn", IsOn, SetIsOnWithoutNotify)
        .Field("toggleTransition", &Toggle::toggleTransition)
        .Field("graphic", &Toggle::graphic)
        .Property<Ref<ToggleGroup>>(
            "group", [](const Toggle& t) { return Ref<ToggleGroup>(t.Group()); },
            [](Toggle& t, const Ref<ToggleGroup>& g) { t.SetGroup(g.Get()); })
        .Property<std::vector<PersistentCall>>(
            "onValueChanged", [](const Toggle& t) { return t.onValueChanged.persistentCalls; },
            [](Toggle& t, const std::vector<PersistentCall>& v) { t.onValueChanged.persistentCalls = v; })
        .Method("SetIsOn", &Toggle::SetIsOn);
    // The group's data has no list of its toggles. Membership is stored on the toggle's side,
    // under its "group" key.
    r.Type<ToggleGroup>("Engine.ToggleGroup")
        .Base<Behaviour>()
        .Field("allowSwitchOff", &ToggleGroup::allowSwitchOff);
    // The range comes before the value so that loading clamps into the stored range.
    r.Type<Slider>("Engine.Slider")
        .Base<Selectable>()
        .Field("fillRect", &Slider::fillRect)
        .Field("handleRect", &Slider::handleRect)
        .Field("direction", &Slider::direction)
        .Property<float>(
            "minValue", [](const Slider& s) { return s.MinValue(); },
            [](Slider& s, const float& v) { s.SetRangeWithoutNotify(v, s.MaxValue()); })
        .Property<float>(
            "maxValue", [](const Slider& s) { return s.MaxValue(); },
            [](Slider& s, const float& v) { s.SetRangeWithoutNotify(s.MinValue(), v); })
        .Property<bool>(
            "wholeNumbers", [](const Slider& s) { return s.WholeNumbers(); },
            [](Slider& s, const bool& v) {
                // Setting the value it already has does nothing, so SetWholeNumbers runs only on a
                // real change.
                if (v != s.WholeNumbers()) {
                    // Read before the switch, while Value() still answers under the old setting.
                    const float keep = s.Value();
                    s.SetWholeNumbers(v);
                    // After whole numbers are turned off, the value seen before is written back: a
                    // slider that showed 3 goes on showing 3. Turning them on needs no such step,
                    // since the value is then left to SetWholeNumbers.
                    if (!v) s.SetValueWithoutNotify(keep);
                }
            })
        .DUNOR_PROP(Slider, float, "value", Value, SetValueWithoutNotify)
        .Property<std::vector<PersistentCall>>(
            "onValueChanged", [](const Slider& s) { return s.onValueChanged.persistentCalls; },
            [](Slider& s, const std::vector<PersistentCall>& v) { s.onValueChanged.persistentCalls = v; })
        .Method("SetValue", &Slider::SetValue);
}

// Covers the event system, the raycasters and the on-screen controls. The keys of the controls mix
// upper and lower case, and the text in quotes is the spelling that data has to use.
void RegisterEvents(TypeRegistry& r) {
    // Just this type and CanvasScaler set an execution order in these registrations, -1000 here
    // against -100 there. The types that set none are left at the registry's own default.
    r.Type<EventSystem>("Engine.EventSystem")
        .Base<Behaviour>()
        .Field("pixelDragThreshold", &EventSystem::pixelDragThreshold)
        .Field("firstSelectedGameObject", &EventSystem::firstSelectedGameObject)
        .ExecutionOrder(-1000);
    // No keys of its own; it is the common base under which UiModule keeps its raycasters, so
    // another kind of raycaster can be registered on top of it.
    r.Type<BaseRaycaster>("Engine.BaseRaycaster").Base<Behaviour>();
    r.Type<GraphicRaycaster>("Engine.GraphicRaycaster")
        .Base<BaseRaycaster>()
        .Field("ignoreReversedGraphics", &GraphicRaycaster::ignoreReversedGraphics);
    // The key "MovementRange" starts with a capital although the member is movementRange. Making
    // the two alike would change the data format.
    r.Type<VirtualJoystick>("Engine.VirtualJoystick")
        .Base<Behaviour>()
        .Field("MovementRange", &VirtualJoystick::movementRange)
        .Field("axesToUse", &VirtualJoystick::axesToUse)
        .Field("horizontalAxisName", &VirtualJoystick::horizontalAxisName)
        .Field("verticalAxisName", &VirtualJoystick::verticalAxisName);
    r.Type<TouchPad>("Engine.TouchPad")
        .Base<Behaviour>()
        .Field("axesToUse", &TouchPad::axesToUse)
        .Field("controlStyle", &TouchPad::controlStyle)
        .Field("horizontalAxisName", &TouchPad::horizontalAxisName)
        .Field("verticalAxisName", &TouchPad::verticalAxisName)
        .Field("Xsensitivity", &TouchPad::Xsensitivity)
        .Field("Ysensitivity", &TouchPad::Ysensitivity);
    // The five methods let a UI event drive the handler by name, for example a persistent call to
    // "SetDownState". They have no matching keys, so the only thing stored for a handler is its
    // Name.
    r.Type<ButtonHandler>("Engine.ButtonHandler")
        .Base<Behaviour>()
        .Field("Name", &ButtonHandler::Name)
        .Method("SetDownState", &ButtonHandler::SetDownState)
        .Method("SetUpState", &ButtonHandler::SetUpState)
        .Method("SetAxisPositiveState", &ButtonHandler::SetAxisPositiveState)
        .Method("SetAxisNeutralState", &ButtonHandler::SetAxisNeutralState)
        .Method("SetAxisNegativeState", &ButtonHandler::SetAxisNegativeState);
}

}  // namespace

// Can be called from several places, as the work is done on the first call alone and later calls
// return at once.
void RegisterUiTypes() {
    static bool done = false;
    if (done) return;
    // Set before the work begins, so a call that comes back here during registration returns
    // instead of starting over.
    done = true;
    // Input and render types go first, so they are registered by the time the UI types are added.
    RegisterInputTypes();
    RegisterRenderTypes();
    TypeRegistry& r = TypeRegistry::Instance();
    // Enums and records come ahead of the assets and components whose members are made of them. A
    // new group function must be called here, after the groups that hold its base types.
    RegisterEnums(r);
    RegisterRecords(r);
    RegisterAssets(r);
    RegisterLayout(r);
    RegisterGraphics(r);
    RegisterWidgets(r);
    RegisterEvents(r);
}

}  // namespace engine
