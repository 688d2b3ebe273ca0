#pragma once

namespace engine {

// Registers the animation types, their enums and the loaders of skeletons, clips and controllers.
// Idempotent.
void RegisterAnimTypes();

}  // namespace engine
