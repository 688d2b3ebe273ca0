/*
 * Holds the process-wide list of graphics presets and the index of the current one, which the
 * static methods read and change through a single shared state. The index is kept inside the list
 * and the list is never left empty, so Current can index it unchecked. SetQualityLevel and
 * SetPresets announce their change through Changed. They can also raise a pending flag for
 * anti-aliasing, which stays up until ClearExpensiveChanges or ResetToBuiltIn.
 */
#include "engine/render/QualitySettings.h"

#include <algorithm>

#include "engine/core/Log.h"

namespace engine {

namespace {

struct QualityState {
    std::vector<QualitySettings::Preset> presets = QualitySettings::BuiltInPresets();
    int level = QualitySettings::kDefaultLevel;
    bool expensivePending = false;
    Event<int> changed;
};

QualityState& State() {
    // Created on first use and never deleted, so code that runs during static destruction can
    // still use it.
    static QualityState* s = new QualityState();
    return *s;
}

}  // namespace

std::vector<QualitySettings::Preset> QualitySettings::BuiltInPresets() {
    // name, pixel lights, shadow distance, MSAA, lod bias, raycast budget, texture limit, vsync,
    // soft particles, cascades. 6 to 9 are the game's Low, Mid, High and Ultra.
    return {
        {"Minimal", 0, 15, 0, 0.3f, 4, 2, 0, false, 1},
        {"VeryLow", 0, 20, 0, 0.4f, 16, 1, 0, false, 1},
        {"Low", 1, 30, 0, 0.5f, 32, 1, 1, false, 1},
        {"Medium", 2, 50, 0, 0.7f, 64, 0, 1, false, 1},
        {"High", 3, 80, 2, 1.0f, 256, 0, 1, true, 2},
        {"VeryHigh", 4, 150, 4, 1.5f, 1024, 0, 1, true, 4},
        {"LowQuality", 1, 50, 0, 0.5f, 64, 1, 1, false, 1},
        {"MidQuality", 2, 250, 0, 1.0f, 256, 0, 1, false, 1},
        {"HighQuality", 4, 450, 2, 1.5f, 1024, 0, 1, true, 2},
        {"UltraQuality", 8, 650, 4, 2.0f, 4096, 0, 1, true, 4},
    };
}

int QualitySettings::GetQualityLevel() { return State().level; }

void QualitySettings::SetQualityLevel(int index, bool applyExpensiveChanges) {
    QualityState& s = State();
    // With ten presets, 12 becomes 9 and -1 becomes 0.
    const int clamped = std::clamp(index, 0, static_cast<int>(s.presets.size()) - 1);
    if (clamped != index) Log::Warning("Quality level " + std::to_string(index) + " does not exist; using " +
                                       std::to_string(clamped));
    // Taken before the level moves, to compare sample counts: in the built-in list, going from
    // level 6 (0 samples) to 8 (2 samples) sets the flag, 6 to 7 does not.
    const int oldSamples = Current().antiAliasing;
    s.level = clamped;
    if (applyExpensiveChanges && Current().antiAliasing != oldSamples) s.expensivePending = true;
    s.changed.Invoke(s.level);
}

std::vector<std::string> QualitySettings::Names() {
    std::vector<std::string> out;
    for (const auto& p : State().presets) out.push_back(p.name);
    return out;
}

// The reference points into the list, so SetPresets and ResetToBuiltIn can invalidate it.
const QualitySettings::Preset& QualitySettings::Current() {
    const QualityState& s = State();
    return s.presets[static_cast<size_t>(s.level)];
}

const std::vector<QualitySettings::Preset>& QualitySettings::Presets() { return State().presets; }

void QualitySettings::SetPresets(std::vector<QualitySettings::Preset> presets) {
    if (presets.empty()) return;
    QualityState& s = State();
    s.presets = std::move(presets);
    // A shorter list may not reach the old level: level 6 with four new presets becomes 3.
    s.level = std::clamp(s.level, 0, static_cast<int>(s.presets.size()) - 1);
    s.expensivePending = true;
    s.changed.Invoke(s.level);
}

void QualitySettings::ResetToBuiltIn() {
    QualityState& s = State();
    s.presets = BuiltInPresets();
    s.level = kDefaultLevel;
    s.expensivePending = false;
}

Event<int>& QualitySettings::Changed() { return State().changed; }

bool QualitySettings::ExpensiveChangesPending() { return State().expensivePending; }

void QualitySettings::ClearExpensiveChanges() { State().expensivePending = false; }

}  // namespace engine
