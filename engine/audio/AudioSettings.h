#pragma once

namespace engine {

class AudioSettings {
  public:
    // The audio clock in seconds: advanced by real frame time at the start of every frame, also at
    // time scale 0. Scheduled playback is expressed in it. 0 without an audio module.
    static double DspTime();
    // Mixing rate of the output device; 0 without one.
    static int OutputSampleRate();
};

}  // namespace engine
