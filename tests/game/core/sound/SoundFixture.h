#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "engine/anim/AnimTypes.h"
#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioModule.h"
#include "engine/audio/AudioSource.h"
#include "engine/audio/AudioTypes.h"
#include "engine/core/Random.h"
#include "engine/core/Time.h"
#include "engine/physics/PhysicsModule.h"
#include "engine/ui/UiTypes.h"
#include "game/core/sound/AudioSeams.h"
#include "game/core/sound/SoundManager.h"
#include "tests/game/core/profile/ProfileFixture.h"

namespace sound_test {

// A loaded profile on a fresh store, the audio module on the silent output (sources still play and
// finish in time), no SoundManager yet and empty player and controls hooks.
class SoundTest : public profile_test::ProfileTest {
  protected:
    void SetUp() override {
        ProfileTest::SetUp();
        engine::RegisterAudioTypes();
        engine::RegisterAnimTypes();
        engine::RegisterPhysicsTypes();
        engine::RegisterUiTypes();
        engine::AudioModule::Install(Rt(), engine::AudioOutput::None);
        engine::Random::InitState(7);
        SoundManager::ResetInstance();
        DunorGame::GlobalComponent::AudioSeams::Reset();
    }
    void TearDown() override {
        SoundManager::ResetInstance();
        DunorGame::GlobalComponent::AudioSeams::Reset();
        ProfileTest::TearDown();
    }

    static SoundManager& Sounds() { return SoundManager::instance(); }

    // A silent clip of `seconds` at 100 Hz, so that even minutes of music stay small.
    static engine::AudioClip* Clip(const std::string& name, float seconds) {
        return engine::AudioClip::Create(name, static_cast<int>(seconds * 100 + 0.5f), 1, 100);
    }
    // A source that starts only when told to.
    static engine::AudioSource* Source(engine::GameObject* go) {
        auto* s = go->AddComponent<engine::AudioSource>();
        s->playOnAwake = false;
        return s;
    }
    // Runs frames of 0.24 s (12 physics steps each) until the physics time reaches `time`.
    void RunUntilPhysicsTime(float time) {
        while (engine::Time::FixedTime() + 0.0001f < time)
            Tick(std::min(0.24, static_cast<double>(time - engine::Time::FixedTime())));
    }
};

}  // namespace sound_test
