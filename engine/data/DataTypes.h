#pragma once

namespace engine {

// Registers the data module's types (project settings records, with the core types they build on)
// and lets Assets load templates. Idempotent; the app and the data tests call it.
void RegisterDataTypes();

// Part of RegisterDataTypes: the records of assets/project.json.
void RegisterProjectTypes();

}  // namespace engine
