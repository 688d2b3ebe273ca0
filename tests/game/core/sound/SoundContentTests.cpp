// The committed sound content: the menu's music, sound settings and credits, and the game's sounds.
#include <algorithm>
#include <string>
#include <vector>

#include "app/Boot.h"
#include "engine/core/Log.h"
#include "engine/data/DataTypes.h"
#include "engine/data/ProjectSettings.h"
#include "engine/data/SceneManager.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"
#include "engine/ui/Toggle.h"
#include "game/core/GameCoreTypes.h"
#include "game/core/sound/AmbientSoundPoint.h"
#include "game/core/sound/BackgroundMusic.h"
#include "game/core/sound/CreditsManager.h"
#include "game/core/sound/PointSoundManager.h"
#include "game/core/sound/RadioManager.h"
#include "tests/game/core/sound/SoundFixture.h"

using namespace DunorGame::GlobalComponent;
using engine::LogCapture;
using engine::LogLevel;

namespace sound_test {
namespace {

class SoundContentTest : public SoundTest {
  protected:
    void SetUp() override {
        SoundTest::SetUp();
        // The scenes hold every subsystem's objects: register what the game does.
        app::RegisterAllTypes();
        ASSERT_TRUE(engine::ProjectSettings::Load());
        engine::ProjectSettings::Apply();
        engine::SceneManager::Install(Rt());
        // Past the first-run check, so that the menu plays its music.
        BaseProfile::StoreValue(true, "PerformanceDetected");
    }
    void LoadScene(const char* name) {
        LogCapture log;
        ASSERT_TRUE(engine::SceneManager::LoadImmediately(name));
        Ticks(3);
        EXPECT_EQ(log.CountLevel(LogLevel::Error), 0);
        for (const auto& e : log.Entries())
            if (e.level == LogLevel::Error) ADD_FAILURE() << e.text;
    }
    static engine::Slider* SliderAt(const char* path) {
        engine::GameObject* go = engine::GameObject::Find(path);
        return go ? go->GetComponent<engine::Slider>() : nullptr;
    }
    static constexpr const char* kSettings = "MenuCanvas/SettingsPanel/Card/SoundSettings/SoundSettings";
};

TEST_F(SoundContentTest, TheMenuPlaysItsMusicAndTheSettingsSlidersChangeItAcrossARestart) {
    LoadScene("Menu");
    BackgroundMusic* music = BackgroundMusic::instance();
    ASSERT_NE(music, nullptr);
    ASSERT_EQ(music->Clips.size(), 3u);
    engine::AudioSource* source = music->GetAudioSource();
    EXPECT_TRUE(source->IsPlaying());
    EXPECT_NE(
        std::find(music->Clips.begin(), music->Clips.end(), engine::Ref<engine::AudioClip>(source->Clip())),
        music->Clips.end());

    // The settings panel wakes when it is first opened.
    engine::GameObject::Find("MenuCanvas")
        ->GetTransform()
        ->Find("SettingsPanel")
        ->GetGameObject()
        ->SetActive(true);
    Tick();
    const std::string settings = kSettings;
    engine::Slider* musicSlider = SliderAt((settings + "/Music/Slider").c_str());
    engine::Slider* soundSlider = SliderAt((settings + "/Sound/Slider").c_str());
    ASSERT_NE(musicSlider, nullptr);
    ASSERT_NE(soundSlider, nullptr);
    EXPECT_FLOAT_EQ(musicSlider->Value(), 1.0f);
    musicSlider->SetValue(0.4f);
    soundSlider->SetValue(0.7f);
    EXPECT_FLOAT_EQ(source->volume, 0.2f);
    EXPECT_FLOAT_EQ(Sounds().GetMusicValue(), 0.4f);

    // The music toggle switches the channel off and back on at a half.
    auto* musicToggle =
        engine::GameObject::Find((settings + "/Music/Toggle").c_str())->GetComponent<engine::Toggle>();
    ASSERT_TRUE(musicToggle->IsOn());
    musicToggle->SetIsOn(false);
    EXPECT_FLOAT_EQ(source->volume, 0.0f);
    EXPECT_FLOAT_EQ(musicSlider->Value(), 0.0f);
    musicToggle->SetIsOn(true);
    EXPECT_FLOAT_EQ(musicSlider->Value(), 0.5f);
    musicSlider->SetValue(0.4f);

    SaveCycle();
    Restart();
    SoundManager::ResetInstance();
    EXPECT_FLOAT_EQ(Sounds().GetMusicValue(), 0.4f);
    EXPECT_FLOAT_EQ(Sounds().GetSoundValue(), 0.7f);
}

TEST_F(SoundContentTest, TheCreditsRollListTheMusicOfTheMenuAndTheRadio) {
    LoadScene("Menu");
    engine::GameObject* panel =
        engine::GameObject::Find("MenuCanvas")->GetTransform()->Find("Credits")->GetGameObject();
    panel->SetActive(true);
    Ticks(2);
    auto* credits = engine::FindObjectOfType<CreditsManager>();
    ASSERT_NE(credits, nullptr);
    const std::vector<std::string>& lines = credits->CreditsLines;
    for (const char* name :
         {"menu_city_lights", "menu_night_drive", "menu_rooftops", "electro_neon_grid", "rock_last_exit"})
        EXPECT_NE(std::find(lines.begin(), lines.end(), name), lines.end()) << name;
    EXPECT_GT(credits->TextLifeTime(), 0.0f);
    ASSERT_EQ(credits->Lines().size(), 1u);
    EXPECT_EQ(credits->Lines()[0].first->text, lines[0]);
    panel->SetActive(false);
    EXPECT_TRUE(credits->Lines().empty());
}

TEST_F(SoundContentTest, TheGameConfiguresEverySoundItsCallersAskFor) {
    LoadScene("Game");
    PointSoundManager* sounds = PointSoundManager::Instance();
    ASSERT_NE(sounds, nullptr);
    LogCapture log;
    for (TypeOfSound kind :
         {TypeOfSound::Explosion, TypeOfSound::hit, TypeOfSound::CarHit, TypeOfSound::CarHitHuman,
          TypeOfSound::CarHitCar, TypeOfSound::Klaxon, TypeOfSound::StrongCarHit, TypeOfSound::KickHumen,
          TypeOfSound::KickCar, TypeOfSound::KickObj, TypeOfSound::NormalLanding, TypeOfSound::HardLanding,
          TypeOfSound::RopeShoot, TypeOfSound::Mech, TypeOfSound::TransformationMain})
        sounds->PlaySoundAtPoint(engine::Vector3::Zero(), kind);
    sounds->PlaySoundAtPoint(engine::Vector3::Zero(), std::string("Hit"));
    sounds->PlaySoundAtPoint(engine::Vector3::Zero(), std::string("QwestFailed"));
    EXPECT_EQ(log.CountLevel(LogLevel::Error), 0);

    RadioManager* radio = RadioManager::Instance();
    ASSERT_NE(radio, nullptr);
    EXPECT_EQ(radio->RadioStations.size(), 3u);
    for (const auto& s : radio->RadioStations) EXPECT_GE(s.AudioClips.size(), 2u) << s.Name;
    EXPECT_TRUE(radio->RadioPanel);
    EXPECT_TRUE(radio->RadioNameText);

    std::vector<AmbientSoundPoint*> zones = engine::FindObjectsOfType<AmbientSoundPoint>();
    EXPECT_GE(zones.size(), 4u);
    bool box = false, sphere = false;
    for (AmbientSoundPoint* z : zones) {
        box = box || z->CurrZoneType == AmbientSoundPoint::ZoneType::Box;
        sphere = sphere || z->CurrZoneType == AmbientSoundPoint::ZoneType::Sphere;
    }
    EXPECT_TRUE(box && sphere);
}

TEST_F(SoundContentTest, TheShowcaseFootstepsFollowTheSoundVolumeAndGoQuietInThePause) {
    LoadScene("Game");
    engine::GameObject* showcase = engine::GameObject::Find("HumanoidShowcase");
    ASSERT_NE(showcase, nullptr);
    engine::AudioSource* steps = showcase->GetComponent<engine::AudioSource>();
    ASSERT_NE(steps, nullptr);
    Sounds().SetSoundValue(0.3f);
    EXPECT_FLOAT_EQ(steps->volume, 0.3f);
    Sounds().SetGameSoundMuted(true);
    EXPECT_FLOAT_EQ(steps->volume, 0.0f);
    Sounds().SetGameSoundMuted(false);
    EXPECT_FLOAT_EQ(steps->volume, 0.3f);
}

}  // namespace
}  // namespace sound_test
