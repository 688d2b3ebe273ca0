/*
 * Runs the data module's registration steps in order, core types before project records.
 */
#include "engine/data/DataTypes.h"

#include "engine/core/CoreTypes.h"
#include "engine/data/ContentLoader.h"

namespace engine {

void RegisterDataTypes() {
    RegisterCoreTypes();
    RegisterProjectTypes();
    ContentLoader::RegisterLoaders();
}

}  // namespace engine
