#pragma once

namespace engine {

// Registers the navigation components, records and enums. Idempotent.
void RegisterNavTypes();

}  // namespace engine
