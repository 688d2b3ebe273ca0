/*
 * Labelled edit rows for an immediate-mode GUI, where one call both draws a control and returns
 * its new value. Each row opens a horizontal group, draws the label, edits the caller's variable
 * in place and closes the group; Begin and End must stay paired on every path. The bool results
 * tell whether the value changed in this call, so the caller must call again on every GUI pass.
 */
#include "game/camera/utils/GUIUtils.h"

#include <cstdio>
#include <cstdlib>

#include "engine/ui/GuiLayout.h"

namespace DunorGame::CameraSystem {

using engine::GUILayout;

namespace {
void Label(const std::string& label) {
    GUILayout::Label(engine::GUIContent(label), {GUILayout::MaxWidth(GUIUtils::labelMaxWidth)});
}

std::string Number(float v) {
    char buffer[32];
    // %g prints at most six significant digits, so the longest float text fits the buffer easily.
    std::snprintf(buffer, sizeof buffer, "%g", v);
    return buffer;
}

// A number field: the parsed text when it is a whole number text, else the old value.
bool NumberField(float& value) {
    const std::string before = Number(value);
    const std::string after = GUILayout::TextField(before);
    // Comparing texts rather than numbers protects the value from rounding: 0.1234567 is shown as
    // 0.123457, and an untouched field must not write that back.
    if (after == before) return false;
    char* end = nullptr;
    const float parsed = std::strtof(after.c_str(), &end);
    // Rejects text with no number at the start, such as an empty field, and text with anything
    // left after it, such as 1.5x.
    if (end == after.c_str() || *end != '\0') return false;
    value = parsed;
    return true;
}
}  // namespace

bool GUIUtils::SliderEdit(const std::string& label, float min, float max, float& value) {
    GUILayout::BeginHorizontal();
    Label(label);
    const float old = value;
    value = GUILayout::HorizontalSlider(value, min, max);
    // The result can be dropped because the comparison with old below covers both the slider and
    // the field. The typed number is stored as it is, without applying min and max.
    NumberField(value);
    GUILayout::EndHorizontal();
    return value != old;
}

bool GUIUtils::SliderEdit(const std::string& label, int min, int max, int& value) {
    GUILayout::BeginHorizontal();
    Label(label);
    const int old = value;
    value = GUILayout::HorizontalSlider(value, min, max);
    GUILayout::EndHorizontal();
    return value != old;
}

bool GUIUtils::Toggle(const std::string& label, bool& value) {
    GUILayout::BeginHorizontal();
    Label(label);
    const bool old = value;
    value = GUILayout::Toggle(value, engine::GUIContent(""));
    GUILayout::EndHorizontal();
    return value != old;
}

bool GUIUtils::Selection(const std::string& label, const std::vector<std::string>& labels, int& index) {
    GUILayout::BeginHorizontal();
    Label(label);
    const int old = index;
    index = GUILayout::Toolbar(index, labels);
    GUILayout::EndHorizontal();
    return index != old;
}

void GUIUtils::EnumSelection(const std::string& label, const std::vector<std::string>& names, int& value,
                             bool& changed) {
    // Overwrites the flag instead of combining it, so a caller with several selections must read
    // it after each one.
    changed = Selection(label, names, value);
}

bool GUIUtils::String(const std::string& label, std::string& text) {
    GUILayout::BeginHorizontal();
    Label(label);
    const std::string old = text;
    text = GUILayout::TextField(text);
    GUILayout::EndHorizontal();
    return text != old;
}

bool GUIUtils::Vector2(const std::string& label, engine::Vector2& value) {
    GUILayout::BeginHorizontal();
    Label(label);
    bool changed = NumberField(value.x);
    // The field is called before the || so that it is drawn even when x has already changed; the
    // other order would short-circuit and skip it.
    changed = NumberField(value.y) || changed;
    GUILayout::EndHorizontal();
    return changed;
}

bool GUIUtils::Vector3(const std::string& label, engine::Vector3& value) {
    GUILayout::BeginHorizontal();
    Label(label);
    bool changed = NumberField(value.x);
    changed = NumberField(value.y) || changed;
    changed = NumberField(value.z) || changed;
    GUILayout::EndHorizontal();
    return changed;
}

void GUIUtils::Separator(const std::string& label, float height) {
    GUILayout::Space(height);
    // An empty label leaves just the gap.
    if (!label.empty()) GUILayout::Label(engine::GUIContent(label));
}

}  // namespace DunorGame::CameraSystem
