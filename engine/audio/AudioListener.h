#pragma once

#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Quaternion.h"
#include "engine/core/Vector3.h"

namespace engine {

// The ears of the scene, usually on the main camera. The first enabled listener is the one used;
// with none, sounds are heard from the world origin facing +z.
class AudioListener : public Behaviour {
  public:
    ~AudioListener() override;

    // Global factor on every source that does not ignore it, 0..1.
    static float Volume();
    static void SetVolume(float volume);
    // Freezes every source that does not ignore the pause (time stops, nothing is heard).
    static bool Pause();
    static void SetPause(bool paused);

    static AudioListener* Active();
    static Vector3 ActivePosition();
    static Quaternion ActiveRotation();

    // Back to volume 1, not paused; the audio module does this when it starts.
    static void ResetGlobals();

    void OnEnable() override;
    void OnDisable() override;

  private:
    bool listed_ = false;
};

}  // namespace engine
