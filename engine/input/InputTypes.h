#pragma once

namespace engine {

// Registers the input module's enums and records; idempotent.
void RegisterInputTypes();

}  // namespace engine
