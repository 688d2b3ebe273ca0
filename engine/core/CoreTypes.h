#pragma once

namespace engine {

// Registers the object model's own types. Idempotent.
void RegisterCoreTypes();

}  // namespace engine
