#pragma once

#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"

namespace engine {
class AudioClip;
class AudioSource;
class GameObject;
class Image;
class Sprite;
class Text;
}  // namespace engine

namespace DunorGame::GlobalComponent {

// The vehicle radio of the game scene: while the player sits in a vehicle with a radio it plays one
// of several stations on the music source it borrows from BackgroundMusic. Leaving a station and
// coming back resumes it as if it had kept playing. The "Radio" axis changes station on release.
class RadioManager : public engine::Behaviour {
  public:
    struct RadioStation {
        std::string Name;
        engine::Ref<engine::Sprite> LogoSprite;
        std::vector<engine::Ref<engine::AudioClip>> AudioClips;
        // Kept while the game scene lives, not stored in scene data.
        int CurrentClipIndex = 0;
        bool StationEnabled = false;  // played before
        float LastTime = 0;           // physics time when the player left the station
        float LastClipTime = 0;       // position in the clip at that moment, seconds
    };

    // The margin kept before a clip's end, seconds.
    static constexpr float ClipOffset = 1.5f;

    engine::Ref<engine::GameObject> RadioPanel;
    engine::Ref<engine::Image> RadioLogoImage;
    engine::Ref<engine::Text> RadioNameText;
    std::vector<RadioStation> RadioStations;
    // Set while a timed mission's music plays: the radio may not start.
    bool BlockRadio = false;

    int currentRadioIndex = 0;
    engine::Ref<engine::AudioSource> audioSource;
    bool isPlay = false;
    float prevRadioInput = 0;

    // The last one created, or null.
    static RadioManager* Instance();

    // The player got into a vehicle with a radio: a random station plays.
    void EnableRadio();
    // The player got out or died; the station being left is not recorded.
    void DisableRadio();
    void NextStation();
    void PrevStation();

    void Awake() override;
    void FixedUpdate() override;
    void Update() override;

    static void Register(engine::TypeRegistry& registry);

  private:
    void EnableStation();
    void DisableStation();
    // An offset of 0 picks a random position; any offset is kept inside the clip, short of its end.
    void PlayCurrentClip(float offset);
    static int RandomOtherIndex(int count, int current);
};

}  // namespace DunorGame::GlobalComponent
