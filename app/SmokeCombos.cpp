/*
 * Checks combo multipliers, the combo bar, boosts, player values, sky and lighting against what a
 * script step expects. ComboStep looks the command up in a table of word counts, reads the live
 * value once and compares it, without letting game time pass. Steps on global state come first,
 * then those on the combo manager, and last those that need an object resolved from a path.
 * Measured values are printed even when the check passes, and a failure leaves its reason in
 * problem.
 */
#include "app/SmokeCombos.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <map>

#include "engine/core/GameObject.h"
#include "engine/core/TypeRegistry.h"
#include "engine/render/Light.h"
#include "engine/render/Material.h"
#include "engine/render/RenderSettings.h"
#include "engine/ui/Slider.h"
#include "game/characters/animation/AnimationController.h"
#include "game/characters/interactions/PlayerInteractionsManager.h"
#include "game/characters/player/Player.h"
#include "game/weapons/combos/ComboManager.h"
#include "game/weapons/combos/EnrageCombo.h"
#include "game/weapons/controller/WeaponController.h"
#include "game/weapons/kinds/Weapon.h"

namespace app {

namespace {

using DunorGame::Weapon::ComboManager;

// Text that is no number gives 0, since atof reports no error.
float Number(const std::string& s) {
    return static_cast<float>(std::atof(s.c_str()));
}

// Both ends are widened by 0.0001 to absorb rounding, so 1.00005 passes a maximum of 1. For large
// values the margin vanishes in float precision: at 10000 the bounds are exact.
bool Within(const char* what, float value, float lo, float hi, std::string& problem) {
    std::printf("smoke:   %s %.3f\n", what, value);
    if (value >= lo - 1e-4f && value <= hi + 1e-4f) return true;
    problem = std::string(what) + " is " + std::to_string(value);
    return false;
}

// Returns empty with problem set when there is no player or the value cannot be read, so the
// caller need not add a message.
std::optional<float> PlayerValue(const std::string& name, std::string& problem) {
    using DunorGame::Character::PlayerInteractionsManager;
    DunorGame::Character::Player* p =
        PlayerInteractionsManager::HasInstance() ? PlayerInteractionsManager::Instance().Player() : nullptr;
    if (!p) {
        problem = "no player";
        return std::nullopt;
    }
    auto* anim = p->Controller();
    DunorGame::Weapon::WeaponController* wc = p->WeaponController();
    DunorGame::Weapon::Weapon* current = wc ? wc->CurrentWeapon() : nullptr;
    if (name == "health") return p->Health.Current;
    if (name == "max-health") return p->Health.Max;
    if (name == "regen") return p->Health.RegenPerSecond;
    if (name == "experience") return p->stats.experience.Current;
    // A flag becomes 1 or 0 so that it fits the range check: a script expects it on with the range
    // 1 to 1.
    if (name == "steady") return p->RDFullInvul() ? 1.0f : 0.0f;
    if (name == "speed" && anim) return anim->SpeedMults().x;
    if (name == "air-speed" && anim) return anim->AirSpeed();
    if (name == "damage" && current) return current->Damage;
    // Also reached for speed, air-speed and damage when the player has no animation controller or
    // no current weapon.
    problem = "no player value " + name;
    return std::nullopt;
}

// False means either idle or not found, and only the second writes to problem. The caller must
// therefore pass in an empty string to tell them apart.
bool BoostRuns(engine::GameObject* go, const std::string& type, std::string& problem) {
    // The step gives the bare class name: EnrageCombo is looked up as
    // DunorGame.Weapon.EnrageCombo.
    const engine::TypeInfo* info = engine::TypeRegistry::FindByName("DunorGame.Weapon." + type);
    for (engine::Component* c : go->Components()) {
        // Compares for the exact type, so a component of a derived class is passed over. The cast
        // below relies on the named type being a BaseComboEffect.
        if (!info || c->GetType() != info) continue;
        auto* effect = static_cast<ComboManager::BaseComboEffect*>(c);
        // Either a recorded start time or the active flag counts as running, and the first
        // matching component decides.
        return effect->startEffectTime != 0 || effect->effectIsAvtive;
    }
    problem = "no " + type + " on " + go->GetName();
    return false;
}

}  // namespace

std::optional<bool> ComboStep(const std::vector<std::string>& w, SmokeResolve resolve, std::string& problem) {
    // The counts include the command word, so expect-boost has 4 for its path, type and state.
    static const std::map<std::string, size_t> kArgs = {
        {"expect-combo", 3}, {"expect-combo-bar", 3}, {"expect-boost", 4},  {"expect-player", 4},
        {"expect-sky", 2},   {"expect-light", 5},     {"expect-ambient", 5}};
    auto arity = kArgs.find(w[0]);
    if (arity == kArgs.end()) return std::nullopt;
    // Only a shortage fails; surplus words are ignored.
    if (w.size() < arity->second) {
        problem = "the step needs " + std::to_string(arity->second - 1) + " argument(s)";
        return false;
    }
    const std::string& cmd = w[0];
    if (cmd == "expect-player") {
        std::optional<float> v = PlayerValue(w[1], problem);
        // When no value came back, the comparison is skipped and the reason from PlayerValue
        // stands.
        return v && Within(w[1].c_str(), *v, Number(w[2]), Number(w[3]), problem);
    }
    if (cmd == "expect-sky") {
        const engine::Material* sky = engine::RenderSettings::Skybox();
        const std::string path = sky ? sky->Path() : "";
        std::printf("smoke:   sky %s\n", path.c_str());
        if (path == w[1]) return true;
        problem = "the sky is " + (path.empty() ? std::string("none") : path);
        return false;
    }
    if (cmd == "expect-ambient") {
        const engine::Color a = engine::RenderSettings::ambientLight;
        std::printf("smoke:   ambient %.3f %.3f %.3f\n", a.r, a.g, a.b);
        // The script sets the tolerance, which applies to each channel separately: 0.5 with 0.05
        // accepts about 0.45 to 0.55. Alpha is not compared.
        const float tol = Number(w[4]);
        if (std::fabs(a.r - Number(w[1])) <= tol && std::fabs(a.g - Number(w[2])) <= tol &&
            std::fabs(a.b - Number(w[3])) <= tol)
            return true;
        problem = "the ambient light differs";
        return false;
    }
    // May be null, which only the two combo steps treat as a failure; the boost and light steps do
    // not use it.
    ComboManager* manager = ComboManager::Instance();
    if (cmd == "expect-combo" || cmd == "expect-combo-bar") {
        if (!manager) {
            problem = "the scene has no combo manager";
            return false;
        }
        if (cmd == "expect-combo-bar") {
            engine::Slider* bar = manager->ComboMeterSlider.Get();
            if (!bar) {
                problem = "the meter has no bar";
                return false;
            }
            return Within("combo bar", bar->Value(), Number(w[1]), Number(w[2]), problem);
        }
        const int overall = manager->OverallComboInfo().ComboMultiplier;
        const int weapon = manager->WeaponComboInfo().ComboMultiplier;
        std::printf("smoke:   combo overall x%d, weapon x%d\n", overall, weapon);
        // Both multipliers must match exactly, the overall one first and the weapon's second.
        if (overall == std::atoi(w[1].c_str()) && weapon == std::atoi(w[2].c_str())) return true;
        problem = "the combo is x" + std::to_string(overall) + " / x" + std::to_string(weapon);
        return false;
    }
    engine::GameObject* go = resolve(w[1]);
    if (!go) {
        problem = "no object " + w[1];
        return false;
    }
    if (cmd == "expect-boost") {
        // A fresh string, because its emptiness is the signal and problem might already hold text.
        std::string missing;
        const bool runs = BoostRuns(go, w[2], missing);
        if (!missing.empty()) {
            problem = missing;
            return false;
        }
        std::printf("smoke:   %s %s\n", w[2].c_str(), runs ? "runs" : "idle");
        // Any word other than on means that the boost is expected to be idle.
        if (runs == (w[3] == "on")) return true;
        problem = w[2] + (runs ? " runs" : " does not run");
        return false;
    }
    // Only expect-light is left here, and no test says so; a new command in the table needs its
    // branch above this point.
    auto* light = go->GetComponent<engine::Light>();
    if (!light) {
        problem = "no light there";
        return false;
    }
    const engine::Color c = light->color;
    std::printf("smoke:   light %.3f %.3f %.3f\n", c.r, c.g, c.b);
    // The tolerance is fixed at 0.01 per channel: against 0.5 a value of 0.505 passes and 0.52
    // fails.
    if (std::fabs(c.r - Number(w[2])) <= 0.01f && std::fabs(c.g - Number(w[3])) <= 0.01f &&
        std::fabs(c.b - Number(w[4])) <= 0.01f)
        return true;
    problem = "the light's colour differs";
    return false;
}

}  // namespace app
