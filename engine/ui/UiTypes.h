#pragma once

namespace engine {

// Registers every UI type (components, records, enums, the font and skin assets and their
// loaders) and the input module's types; idempotent.
void RegisterUiTypes();

}  // namespace engine
