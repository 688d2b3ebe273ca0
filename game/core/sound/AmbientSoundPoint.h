#pragma once

#include <string>
#include <vector>

#include "engine/core/Color.h"
#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/Routine.h"
#include "engine/core/Vector3.h"

namespace engine {
class AudioClip;
class AudioMixer;
class AudioSource;
class BoxCollider;
class GameObject;
class Transform;
}  // namespace engine

namespace DunorGame::GlobalComponent {

// An ambient sound zone of the city: a sphere or a box around which a set of looping sounds starts
// when the player comes near, fades down while the player is near the edge or inside a nested zone,
// and stops (a box: fades out) when the player leaves. Follows the in-game sound channel.
class AmbientSoundPoint : public engine::Behaviour {
  public:
    enum class ZoneType { Sphere = 0, Box = 1 };

    struct AmbientPoint {
        std::string Name;
        engine::Ref<engine::AudioClip> AmbientSound;
        float MinVolume = 0;
        float MaxVolume = 1;
        // Filled by Init: the pooled object's source and the mixer of its output group.
        engine::Ref<engine::AudioSource> AudioSource;
        engine::Ref<engine::AudioMixer> AudioMixer;
        // The point's volume before the channel factor.
        float CurrentVolume = 0;
    };

    static constexpr const char* AmbiantSoundLayerName = "AmbiantSound";
    static constexpr const char* PointsParetName = "AudioSorses";
    static constexpr float MuteLerpSpeed = 0.5f;
    static constexpr float DetectTimeOut = 0.5f;
    static constexpr float MuteLerpSensitivity = 0.9f;
    static constexpr float SwithOfset = 20.0f;

    ZoneType CurrZoneType = ZoneType::Sphere;
    engine::Vector3 BoxRect = engine::Vector3::One();
    engine::Ref<engine::GameObject> AmbiantPointPrefab;
    std::vector<AmbientPoint> AmbientPoints;
    // The radius within which the zone plays, and its sources' maximum distance.
    float SwitchingDistance = 10.0f;
    engine::Ref<engine::BoxCollider> BoxTrigger;
    bool IsPlaing = false;
    bool muting = false;
    // The in-game channel volume.
    float currentVolume = 1.0f;
    engine::Color GizmosColor = engine::Color::Cyan();
    // Draw every zone, not only the selected one.
    static inline bool AllGizmos = false;
    static inline int ambiantSoundLayer = -1;

    // Whom the zone measures its distance to: the player, or the main camera until a player exists.
    engine::Transform* Player() const;
    const std::vector<engine::Ref<AmbientSoundPoint>>& Zones() const { return ambientSoundPoints_; }

    // Runs 0.5 s after the first frame.
    void Init();

    void Start() override;
    void Update() override;
    void OnTriggerEnter(engine::Collider* other) override;
    void OnTriggerExit(engine::Collider* other) override;
    void OnDrawGizmos() override;

    static void Register(engine::TypeRegistry& registry);

  private:
    engine::Routine Detection();
    engine::Routine SoftStop();
    void PlayAll();
    void StopAll();
    float PlayerDistance() const;
    // Binds the player, else the main camera; a zone bound to the camera keeps looking for the player.
    void FindListener();
    // True when the zone should fade down.
    bool ChildPointCheck() const;
    // One pass over the points; true once a point has reached its limit (the rest wait a frame).
    bool FadeDown();
    bool FadeUp();
    // Moves every point's volume towards its limit (up: the limit lies above).
    bool FadeTowards(float AmbientPoint::*limit, bool up);

    engine::Ref<engine::Transform> player_;
    bool listenerIsPlayer_ = false;
    engine::Ref<engine::Transform> pointsParent_;
    std::vector<engine::Ref<AmbientSoundPoint>> ambientSoundPoints_;
    engine::RoutineHandle softStop_;
};

}  // namespace DunorGame::GlobalComponent
