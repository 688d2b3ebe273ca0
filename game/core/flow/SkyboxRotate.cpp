/*
 * Sets the sky's angle from the game clock in each fixed update, if a skybox is present.
 */
#include "game/core/flow/SkyboxRotate.h"

#include "engine/core/Reflect.h"
#include "engine/core/Time.h"
#include "engine/render/Material.h"
#include "engine/render/RenderSettings.h"

namespace DunorGame::GlobalComponent {

void SkyboxRotate::FixedUpdate() {
    // The angle comes from total time rather than added steps, so skipped updates cause no drift:
    // 100 seconds give 35 degrees.
    if (engine::Material* sky = engine::RenderSettings::Skybox())
        sky->SetFloat("_Rotation", engine::Time::GameTime() * kDegreesPerSecond);
}

void SkyboxRotate::Register(engine::TypeRegistry& r) {
    r.Type<SkyboxRotate>("DunorGame.GlobalComponent.SkyboxRotate").Base<engine::Behaviour>();
}

}  // namespace DunorGame::GlobalComponent
