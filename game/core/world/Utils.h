#pragma once

namespace engine {
class Transform;
}

namespace DunorGame::GlobalComponent {

class Utils {
  public:
    // Between metres per second and kilometres per hour.
    static constexpr float MsecToKmh = 3.6f;
    static constexpr float KmhToMsec = 1.0f / 3.6f;

    // Copies local position, rotation and scale from ethalon to subject, then into the children: each
    // ethalon child goes to subject's child at the same index when the names agree, else to subject's
    // first direct child of that name; children without a match are skipped.
    static void CopyTransforms(const engine::Transform* ethalon, engine::Transform* subject);
};

}  // namespace DunorGame::GlobalComponent
