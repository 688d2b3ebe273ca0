#pragma once

namespace engine {

// Root motion for characters with a rigid body: instead of moving the transform (which would
// teleport the body), a dynamic body takes the animation's horizontal velocity (its vertical one
// too when the clip climbs or sinks) and its rotation; a kinematic body is moved to the new pose.
// Objects without a body keep the transform path. Lives in engine_anim_physics, so that the
// animation module itself does not depend on physics.
void InstallRigidbodyRootMotion();

}  // namespace engine
