/*
 * Runs an ambient zone from a slow polling routine and a per-frame fade. Start schedules Init,
 * which takes a pooled source for each sound and launches Detection. That routine binds the
 * listener, starts and stops sphere zones by distance, switches a box zone's trigger on near the
 * listener, and refreshes muting. Box zones start and stop through the trigger callbacks instead.
 * While IsPlaing is set, Update fades towards the lower or upper limit as muting says; after a box
 * exit SoftStop takes over the fade.
 */
#include "game/core/sound/AmbientSoundPoint.h"

#include <algorithm>

#include "engine/audio/AudioMixerGroup.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/DebugDraw.h"
#include "engine/core/Layers.h"
#include "engine/core/Mathf.h"
#include "engine/core/Reflect.h"
#include "engine/core/Runtime.h"
#include "engine/core/Time.h"
#include "engine/physics/BoxCollider.h"
#include "game/core/pool/PoolManager.h"
#include "game/core/sound/ActivateOnTriggerStayHack.h"
#include "game/core/sound/AudioSeams.h"
#include "game/core/sound/SoundManager.h"

namespace DunorGame::GlobalComponent {

using engine::AudioSource;

namespace {

// The platform's source volume is a 0..1 gain.
void SetVolume(AudioSource* s, float v) {
    s->volume = std::clamp(v, 0.0f, 1.0f);
}

}  // namespace

engine::Transform* AmbientSoundPoint::Player() const {
    return player_.Get();
}

void AmbientSoundPoint::Start() {
    ambiantSoundLayer = engine::Layers::NameToLayer(AmbiantSoundLayerName);
    Invoke("Init", DetectTimeOut);
    SoundManager& sounds = SoundManager::instance();
    currentVolume = sounds.GetSoundValue();
    // The channel already carries the volume (0 while muted); scaling it by the stored volume again
    // would square it.
    engine::Ref<AmbientSoundPoint> self(this);
    // The handler holds a weak handle rather than a raw pointer, so a volume change after the zone
    // is destroyed finds null and does nothing.
    sounds.GameSoundChanged.Add(
        [self](float v) {
            if (AmbientSoundPoint* z = self.Get()) z->currentVolume = v;
        },
        this);
}

void AmbientSoundPoint::FindListener() {
    // A living player ends the search; once it is destroyed the handle reads null and the lookup
    // runs again, with the camera as fallback.
    if (listenerIsPlayer_ && player_) return;
    engine::Transform* player = AudioSeams::FindPlayer();
    listenerIsPlayer_ = player != nullptr;
    player_ = player ? player : AudioSeams::MainCamera();
}

void AmbientSoundPoint::Init() {
    FindListener();
    pointsParent_ = GetTransform()->Root()->Find(PointsParetName);
    ambientSoundPoints_.clear();
    for (AmbientSoundPoint* z : GetComponentsInChildren<AmbientSoundPoint>())
        ambientSoundPoints_.emplace_back(z);
    if (ambiantSoundLayer >= 0) GetGameObject()->SetLayer(ambiantSoundLayer);

    engine::GameObject* prefab = AmbiantPointPrefab.Get();
    for (size_t i = 0; i < AmbientPoints.size(); ++i) {
        AmbientPoint& p = AmbientPoints[i];
        engine::GameObject* o = prefab ? PoolManager::Instance()->GetFromPool(prefab) : nullptr;
        if (!o) continue;  // no template, or its pool is at its limit: this sound is skipped
        o->GetTransform()->SetParent(pointsParent_.Get());
        o->GetTransform()->SetPosition(GetTransform()->Position());
        o->SetName(GetGameObject()->GetName() + "_" + std::to_string(i));
        AudioSource* s = o->GetComponent<AudioSource>();
        p.AudioSource = s;
        if (!s) continue;
        s->SetClip(p.AmbientSound.Get());
        // Starting at the lower limit lets the first entry fade in. A MinVolume of 0.2 with the
        // channel at 0.5 gives a source volume of 0.1.
        p.CurrentVolume = p.MinVolume;
        SetVolume(s, p.CurrentVolume * currentVolume);
        s->maxDistance = SwitchingDistance;
        engine::AudioMixerGroup* group = s->outputAudioMixerGroup.Get();
        p.AudioMixer = group ? group->audioMixer.Get() : nullptr;
    }

    if (CurrZoneType == ZoneType::Box) {
        engine::BoxCollider* box = GetGameObject()->AddComponent<engine::BoxCollider>();
        box->SetSize(BoxRect);
        box->SetIsTrigger(true);
        BoxTrigger = box;
        GetGameObject()->AddComponent<ActivateOnTriggerStayHack>();
        // The box's mean side replaces the set radius for the distance checks: sides 30, 6 and 24
        // give 20, so Detection enables the trigger within 40 of the zone's position.
        SwitchingDistance = (BoxRect.x + BoxRect.y + BoxRect.z) / 3.0f;
    }
    StartRoutine(Detection());
}

// Zero here can mean no listener rather than a listener at the centre, so callers test player_
// first.
float AmbientSoundPoint::PlayerDistance() const {
    const engine::Transform* p = player_.Get();
    return p ? engine::Vector3::Distance(GetTransform()->Position(), p->Position()) : 0.0f;
}

engine::Routine AmbientSoundPoint::Detection() {
    for (;;) {
        if (!player_) {
            co_await engine::WaitForSeconds{DetectTimeOut};
            // The player may appear after the zone: look again on every pass until it is found.
            FindListener();
        } else if (!listenerIsPlayer_) {
            FindListener();
        }
        if (player_) {
            const float d = PlayerDistance();
            if (CurrZoneType == ZoneType::Sphere) {
                // Both comparisons are strict, so a listener exactly on the radius leaves the zone
                // as it is.
                if (d < SwitchingDistance && !IsPlaing) PlayAll();
                if (d > SwitchingDistance && IsPlaing) {
                    StopAll();
                    IsPlaing = false;
                }
            } else if (engine::BoxCollider* box = BoxTrigger.Get()) {
                box->SetEnabled(d < SwitchingDistance + SwithOfset);
            }
        }
        muting = ChildPointCheck();
        co_await engine::WaitForSeconds{DetectTimeOut};
    }
}

bool AmbientSoundPoint::ChildPointCheck() const {
    if (!player_) return false;
    // At a SwitchingDistance of 10 this fades the zone beyond 9, one unit before a sphere stops.
    if (PlayerDistance() > MuteLerpSensitivity * SwitchingDistance) return true;
    // The list may hold this zone itself, which must be left out or it would mute itself as soon
    // as it plays.
    for (const engine::Ref<AmbientSoundPoint>& z : ambientSoundPoints_)
        if (z.Get() && z.Get() != this && z->IsPlaing) return true;
    return false;
}

void AmbientSoundPoint::PlayAll() {
    // A zone entered again while it fades out keeps its sources and fades back up.
    if (softStop_) StopRoutine(softStop_);
    softStop_ = {};
    for (AmbientPoint& p : AmbientPoints)
        if (AudioSource* s = p.AudioSource.Get(); s && !s->IsPlaying()) s->Play();
    IsPlaing = true;
}

// Leaves IsPlaing alone: Detection clears it after the call, and OnTriggerExit has cleared it
// before SoftStop gets here.
void AmbientSoundPoint::StopAll() {
    for (AmbientPoint& p : AmbientPoints)
        if (AudioSource* s = p.AudioSource.Get()) s->Stop();
}

bool AmbientSoundPoint::FadeDown() {
    return FadeTowards(&AmbientPoint::MinVolume, false);
}

bool AmbientSoundPoint::FadeUp() {
    return FadeTowards(&AmbientPoint::MaxVolume, true);
}

bool AmbientSoundPoint::FadeTowards(float AmbientPoint::*limit, bool up) {
    // A 0.02 s frame gives t = 0.01, one percent of the remaining gap, so fades slow as they near
    // the limit. Clamping stops a frame longer than 2 s from overshooting.
    const float t = engine::Mathf::Clamp01(engine::Time::DeltaTime() * MuteLerpSpeed);
    for (AmbientPoint& p : AmbientPoints) {
        AudioSource* s = p.AudioSource.Get();
        if (!s) continue;
        const float target = p.*limit;
        // CurrentVolume stays free of the channel factor, so a muted channel does not lose the
        // fade's progress.
        p.CurrentVolume = engine::Mathf::Lerp(p.CurrentVolume, target, t);
        SetVolume(s, p.CurrentVolume * currentVolume);
        if (up ? !(s->volume < target - 0.001f) : !(s->volume > target + 0.001f)) return true;
    }
    return false;
}

void AmbientSoundPoint::Update() {
    if (!IsPlaing) return;
    if (muting)
        FadeDown();
    else
        FadeUp();
}

void AmbientSoundPoint::OnTriggerEnter(engine::Collider*) {
    // The layer matrix of "AmbiantSound" decides which colliders get here.
    if (!IsPlaing) PlayAll();
}

void AmbientSoundPoint::OnTriggerExit(engine::Collider*) {
    if (!IsPlaing) return;
    // Cleared before the fade starts, so Update no longer drives the volumes against SoftStop and
    // a new entry reaches PlayAll, which cancels the fade.
    IsPlaing = false;
    softStop_ = StartRoutine(SoftStop());
}

engine::Routine AmbientSoundPoint::SoftStop() {
    for (;;) {
        if (FadeDown()) {
            StopAll();
            softStop_ = {};
            co_return;
        }
        co_await engine::NextFrame{};
    }
}

void AmbientSoundPoint::OnDrawGizmos() {
    if (!AllGizmos) return;
    const engine::Transform* t = GetTransform();
    // The sphere is drawn with the unscaled SwitchingDistance, as Detection compares it; only the
    // box follows the object's scale.
    if (CurrZoneType == ZoneType::Box)
        engine::DebugDraw::WireBox(t->Position(), engine::Vector3::Scale(BoxRect, t->LossyScale()),
                                   t->Rotation(), GizmosColor);
    else
        engine::DebugDraw::WireSphere(t->Position(), SwitchingDistance, GizmosColor);
}

void AmbientSoundPoint::Register(engine::TypeRegistry& r) {
    r.Enum<ZoneType>("DunorGame.GlobalComponent.AmbientSoundPoint.ZoneType",
                     {{"Sphere", ZoneType::Sphere}, {"Box", ZoneType::Box}});
    // AudioSource, AudioMixer and CurrentVolume are not registered, as Init fills them at run
    // time.
    r.Type<AmbientPoint>("DunorGame.GlobalComponent.AmbientSoundPoint.AmbientPoint")
        .Field("Name", &AmbientPoint::Name)
        .Field("AmbientSound", &AmbientPoint::AmbientSound)
        .Field("MinVolume", &AmbientPoint::MinVolume)
        .Field("MaxVolume", &AmbientPoint::MaxVolume);
    r.Type<AmbientSoundPoint>("DunorGame.GlobalComponent.AmbientSoundPoint")
        .Base<engine::Behaviour>()
        .Field("CurrZoneType", &AmbientSoundPoint::CurrZoneType)
        .Field("BoxRect", &AmbientSoundPoint::BoxRect)
        .Field("AmbiantPointPrefab", &AmbientSoundPoint::AmbiantPointPrefab)
        .Field("AmbientPoints", &AmbientSoundPoint::AmbientPoints)
        .Field("SwitchingDistance", &AmbientSoundPoint::SwitchingDistance)
        .Field("GizmosColor", &AmbientSoundPoint::GizmosColor)
        .Method("Init", &AmbientSoundPoint::Init);
}

}  // namespace DunorGame::GlobalComponent
