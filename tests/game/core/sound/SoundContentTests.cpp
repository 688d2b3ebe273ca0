// The committed sound content: the menu's music, sound settings and credits, and the game's sounds.
#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "app/Boot.h"
#include "engine/anim/Animator.h"
#include "engine/audio/AudioListener.h"
#include "engine/core/Log.h"
#include "engine/core/Transform.h"
#include "engine/data/ContentLoader.h"
#include "engine/data/DataTypes.h"
#include "engine/data/ProjectSettings.h"
#include "engine/data/SceneManager.h"
#include "engine/render/Camera.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"
#include "engine/ui/Toggle.h"
#include "game/camera/manager/CameraMode.h"
#include "game/core/GameCoreTypes.h"
#include "game/core/flow/MenuPanelManager.h"
#include "game/core/flow/UIGame.h"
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

// Loads the shipped Menu and Game scenes and works their sound much as a player would: opening
// panels, moving sliders, winning or losing a level, flying the camera through a zone. Objects are
// reached by name and path, so renaming one in the content can break a test here while the sound
// itself still works. SetUp has to register the component types and install the scene manager
// before a scene is loaded. The tests then change settings through the SoundManager behind
// Sounds() and read the effect on live audio sources.
class SoundContentTest : public SoundTest {
  protected:
    void SetUp() override {
        SoundTest::SetUp();
        // The scenes hold every subsystem's components, as the game registers them.
        app::RegisterAllTypes();
        // A fatal failure in SetUp makes GoogleTest skip the test body, so no scene is tried
        // without its project settings.
        ASSERT_TRUE(engine::ProjectSettings::Load());
        engine::ProjectSettings::Apply();
        engine::SceneManager::Install(Rt());
        // Past the first-run check, so that the menu plays its music.
        BaseProfile::StoreValue(true, "PerformanceDetected");
    }
    void LoadScene(const char* name) {
        // Capturing starts before the load and lasts through three ticks, so errors from the
        // components' first frames fail the test as well. The ASSERT below leaves just this
        // helper, not the calling test, which is why callers check for null themselves.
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
    // Leads to objects inside the settings panel, which is closed when the menu loads. Open the
    // panel before looking up its sliders.
    static constexpr const char* kSettings = "MenuCanvas/SettingsPanel/Card/SoundSettings/SoundSettings";
};

TEST_F(SoundContentTest, TheMenuPlaysItsMusicAndTheSettingsSlidersChangeItAcrossARestart) {
    LoadScene("Menu");
    BackgroundMusic* music = BackgroundMusic::instance();
    ASSERT_NE(music, nullptr);
    ASSERT_EQ(music->Clips.size(), 3u);
    engine::AudioSource* source = music->GetAudioSource();
    EXPECT_TRUE(source->IsPlaying());
    // Which of the three tracks plays is left open; it just has to be one from the configured
    // list.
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
    // The slider's 0.4 × the music's own factor of 0.5. The stored setting checked next stays at
    // 0.4, because the factor applies to the source alone.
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
    // Moves the value off the toggle's 0.5, so the check after the restart can tell the slider's
    // last position from the level the toggle brings back.
    musicSlider->SetValue(0.4f);

    SaveCycle();
    Restart();
    // Drops the instance that still holds the values in memory. The next Sounds() call has to read
    // them from the profile, which proves that 0.4 and 0.7 were saved.
    SoundManager::ResetInstance();
    EXPECT_FLOAT_EQ(Sounds().GetMusicValue(), 0.4f);
    EXPECT_FLOAT_EQ(Sounds().GetSoundValue(), 0.7f);
}

TEST_F(SoundContentTest, TheMenuMusicPlaysAtItsFactorFromTheFirstFrames) {
    BaseProfile::SetMusicVolume(0.8f);
    SoundManager::ResetInstance();  // reads the stored volume afresh, as at start-up
    // Loads directly and not through LoadScene, which would run three ticks before returning and
    // so hide a wrong volume in the first frames.
    ASSERT_TRUE(engine::SceneManager::LoadImmediately("Menu"));
    BackgroundMusic* music = BackgroundMusic::instance();
    ASSERT_NE(music, nullptr);
    engine::AudioSource* source = music->GetAudioSource();
    engine::GameObject* settings =
        engine::GameObject::Find("MenuCanvas")->GetTransform()->Find("SettingsPanel")->GetGameObject();
    for (int frame = 1; frame <= 5; ++frame) {
        Tick(1.0 / 60);
        SCOPED_TRACE(frame);
        // The panel stays closed throughout, so its sliders cannot be what sets the volume. The
        // expected level is 0.5 × 0.8 = 0.4 from the first frame on.
        EXPECT_FALSE(settings->ActiveInHierarchy());
        EXPECT_FLOAT_EQ(source->volume, music->MusicVolumeFactor * 0.8f);
    }
    EXPECT_TRUE(source->IsPlaying());
    EXPECT_FLOAT_EQ(music->MusicVolumeFactor, 0.5f);
}

// How a panel's sound is set off in the shipped scenes.
enum class PanelAction { OpenSettings, OpenPause, Win, Loose };

struct PanelSoundCase {
    const char* scene;
    const char* path;  // from the root object; inactive objects included
    const char* clip;
    PanelAction action;
};

void PrintTo(const PanelSoundCase& c, std::ostream* os) {
    *os << c.scene << ": " << c.path;
}

class PanelSounds : public SoundContentTest, public ::testing::WithParamInterface<PanelSoundCase> {
  protected:
    // Splits at the first slash: "GameHUD/Main/WinPanel" gives the root "GameHUD" and the child
    // path "Main/WinPanel". The child goes through Transform::Find because that also reaches
    // inactive objects, as closed panels are. A path without a slash names the root itself, and a
    // root or child that is not found gives null.
    static engine::GameObject* At(const std::string& path) {
        const size_t slash = path.find('/');
        engine::GameObject* root = engine::GameObject::Find(path.substr(0, slash));
        if (!root || slash == std::string::npos) return root;
        engine::Transform* t = root->GetTransform()->Find(path.substr(slash + 1));
        return t ? t->GetGameObject() : nullptr;
    }
};

TEST_P(PanelSounds, ShippedPanelsCarryTheirSoundAndPlayItAtTheSoundVolume) {
    const PanelSoundCase& c = GetParam();
    LoadScene(c.scene);
    engine::GameObject* holder = At(c.path);
    ASSERT_NE(holder, nullptr);
    engine::AudioSource* source = holder->GetComponent<engine::AudioSource>();
    ASSERT_NE(source, nullptr);
    ASSERT_NE(source->Clip(), nullptr);
    EXPECT_EQ(source->Clip()->GetName(), c.clip);
    source->Stop();  // a canvas plays its sound when it opens its first panel

    const char* canvas = std::string(c.scene) == "Menu" ? "MenuCanvas" : "GameHUD";
    auto* panels = engine::GameObject::Find(canvas)->GetComponent<MenuPanelManager>();
    // Used by the Win and Loose cases alone, and their rows load the Game scene. A new row with
    // either action must do the same.
    auto* hud = engine::GameObject::Find(canvas)->GetComponent<Game::UI::UIGame>();
    switch (c.action) {
        case PanelAction::OpenSettings:
            panels->OpenPanel(At("MenuCanvas/SettingsPanel")->GetComponent<engine::Animator>());
            break;
        case PanelAction::OpenPause:
            panels->OpenPanel(At("GameHUD/Main/PausePanel")->GetComponent<engine::Animator>());
            break;
        case PanelAction::Win:
            hud->Win();
            break;
        case PanelAction::Loose:
            hud->Loose();
            break;
    }
    Tick(1.0 / 60);
    // The source was stopped above, so if it plays now the action must have started it.
    EXPECT_TRUE(source->IsPlaying());
    // The sound setting, not the in-game channel that the pause of a won or lost level silences.
    Sounds().SetSoundValue(0.6f);
    // The source follows the setting one to one, with no factor of its own, and does so while the
    // clip is already playing.
    EXPECT_FLOAT_EQ(source->volume, 0.6f);
}

INSTANTIATE_TEST_SUITE_P(
    Shipped, PanelSounds,
    ::testing::Values(PanelSoundCase{"Menu", "MenuCanvas", "panel_switch", PanelAction::OpenSettings},
                      PanelSoundCase{"Game", "GameHUD", "panel_switch", PanelAction::OpenPause},
                      PanelSoundCase{"Game", "GameHUD/Main/WinPanel", "win", PanelAction::Win},
                      PanelSoundCase{"Game", "GameHUD/Main/LoosePanel", "lose", PanelAction::Loose}));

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
    // Two ticks after opening, just the first line has appeared. Closing the panel must then clear
    // the lines at once, as no tick runs before the last check.
    ASSERT_EQ(credits->Lines().size(), 1u);
    EXPECT_EQ(credits->Lines()[0].first->text, lines[0]);
    panel->SetActive(false);
    EXPECT_TRUE(credits->Lines().empty());
}

TEST_F(SoundContentTest, TheGameConfiguresEverySoundItsCallersAskFor) {
    LoadScene("Game");
    PointSoundManager* sounds = PointSoundManager::Instance();
    ASSERT_NE(sounds, nullptr);
    // Starts after the load, so it holds just what the requests below log. The test relies on a
    // kind or name without a usable entry being logged as an error. Names must match the content's
    // spelling exactly, "QwestFailed" included.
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
    // The flags gather over the whole list, so the scene needs at least one zone of both shapes,
    // in whatever order they are found.
    bool box = false, sphere = false;
    for (AmbientSoundPoint* z : zones) {
        box = box || z->CurrZoneType == AmbientSoundPoint::ZoneType::Box;
        sphere = sphere || z->CurrZoneType == AmbientSoundPoint::ZoneType::Sphere;
    }
    EXPECT_TRUE(box && sphere);
}

TEST_F(SoundContentTest, WithoutAPlayerTheCityZoneSoundsForTheCameraFlyingThroughIt) {
    LoadScene("Game");
    // The Game scene has its player now; with the player hook answering nothing the camera hears.
    DunorGame::GlobalComponent::AudioSeams::PlayerTransform = nullptr;
    engine::Camera* camera = engine::Camera::Main();
    ASSERT_NE(camera, nullptr);
    ASSERT_NE(camera->GetComponent<engine::AudioListener>(), nullptr);
    EXPECT_EQ(engine::AudioListener::Active(), camera->GetComponent<engine::AudioListener>());
    AmbientSoundPoint* city =
        engine::GameObject::Find("GameAudio/AmbientZones/City")->GetComponent<AmbientSoundPoint>();
    ASSERT_NE(city, nullptr);
    ASSERT_EQ(city->CurrZoneType, AmbientSoundPoint::ZoneType::Sphere);
    const engine::Vector3 centre = city->GetTransform()->Position();
    engine::Transform* eye = camera->GetTransform();
    // The on-foot camera would put the eye back behind its target each frame; frozen, it stays where
    // the test flies it.
    engine::GameObject::Find("GameCamera/ThirdPersonCamera")
        ->GetComponent<DunorGame::CameraSystem::CameraMode>()
        ->disableInput = true;
    // Along the diagonal, so that the far point stays inside the sector grid.
    auto flyTo = [&](float distance) {
        // Equal steps along x and z make the horizontal distance come out as asked: for 100, side
        // is about 70.7, and √(70.7² + 70.7²) = 100. The height of 22 adds a little, giving about
        // 102.4 in a straight line.
        const float side = distance / std::sqrt(2.0f);
        eye->SetPosition(centre + engine::Vector3{side, 22, -side});
        // 1.5 s of frames, time for the zone to notice the move and start or stop its sound.
        for (int i = 0; i < 90; ++i) Tick(1.0 / 60);
    };
    // Starts from outside, so that the zone is known to be silent and the playing seen later comes
    // from flying in.
    flyTo(city->SwitchingDistance + 100);
    EXPECT_EQ(city->Player(), eye);
    EXPECT_FALSE(city->IsPlaing);
    flyTo(city->SwitchingDistance * 0.3f);
    ASSERT_TRUE(city->IsPlaing);
    engine::AudioSource* source = city->AmbientPoints.at(0).AudioSource.Get();
    ASSERT_NE(source, nullptr);
    EXPECT_TRUE(source->IsPlaying());
    // The exact level is left open; being audible inside the zone is enough here.
    EXPECT_GT(source->volume, 0.0f);
    flyTo(city->SwitchingDistance + 100);
    EXPECT_FALSE(city->IsPlaing);
    EXPECT_FALSE(source->IsPlaying());
}

TEST_F(SoundContentTest, TheShowcaseFootstepsFollowTheSoundVolumeAndGoQuietInThePause) {
    LoadScene("Game");
    // The player walks the street now; the showcase humanoid comes from its template.
    engine::GameObject* prefab =
        engine::ContentLoader::LoadTemplate("templates/characters/HumanoidShowcase.json");
    ASSERT_NE(prefab, nullptr);
    engine::GameObject* showcase =
        engine::Instantiate(prefab, engine::Vector3(9, 0.15f, -430), engine::Quaternion::Identity());
    ASSERT_NE(showcase, nullptr);
    engine::AudioSource* steps = showcase->GetComponent<engine::AudioSource>();
    ASSERT_NE(steps, nullptr);
    // Set after the humanoid is created, so its source has to follow a change of the setting and
    // not just read it once at the start.
    Sounds().SetSoundValue(0.3f);
    EXPECT_FLOAT_EQ(steps->volume, 0.3f);
    Sounds().SetGameSoundMuted(true);
    EXPECT_FLOAT_EQ(steps->volume, 0.0f);
    Sounds().SetGameSoundMuted(false);
    // Lifting the mute must return to the player's 0.3, not to full volume.
    EXPECT_FLOAT_EQ(steps->volume, 0.3f);
}

}  // namespace
}  // namespace sound_test
