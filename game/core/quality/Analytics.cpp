/*
 * Sends the device check's events through whatever manager QualitySeams supplies at that moment,
 * holding none between calls.
 */
#include "game/core/quality/Analytics.h"

#include "engine/core/Reflect.h"
#include "game/core/quality/QualitySeams.h"

namespace DunorGame::GlobalComponent {

namespace {

// Null both when no supplier is set and when the supplier returns null, so each sender tests the
// result first.
IAnalyticsEvents* Manager() {
    return QualitySeams::AnalyticsManager ? QualitySeams::AnalyticsManager() : nullptr;
}

}  // namespace

void Analytics::InitialQualitySet(const std::string& qualityName, int qualityValue) {
    if (IAnalyticsEvents* m = Manager()) m->SendIntEvent("set-initial-quality", qualityName, qualityValue);
}

void Analytics::PlayBonusGame() {
    if (IAnalyticsEvents* m = Manager()) m->SendEvent("play-bonus-game");
}

void Analytics::PlayOnSlowDevice() {
    if (IAnalyticsEvents* m = Manager()) m->SendEvent("play-on-slow-device");
}

// The two events without parameters are registered by name; InitialQualitySet is left to C++
// callers.
void Analytics::Register(engine::TypeRegistry& r) {
    r.Type<Analytics>("DunorGame.GlobalComponent.Analytics")
        .Base<engine::Behaviour>()
        .StaticMethod("PlayBonusGame", &Analytics::PlayBonusGame)
        .StaticMethod("PlayOnSlowDevice", &Analytics::PlayOnSlowDevice);
}

}  // namespace DunorGame::GlobalComponent
