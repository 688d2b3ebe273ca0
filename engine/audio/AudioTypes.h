#pragma once

namespace engine {

// Registers the audio components, assets and enums and the asset loaders for clips (WAV files)
// and mixer groups. Idempotent.
void RegisterAudioTypes();

}  // namespace engine
