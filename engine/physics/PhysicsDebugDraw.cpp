// Collider outlines, contacts and joints as debug lines, when Physics::debugDraw is on.
#include "engine/core/Color.h"
#include "engine/core/DebugDraw.h"
#include "engine/core/Log.h"
#include "engine/physics/Physics.h"
#include "engine/physics/WheelCollider.h"
#include "engine/physics/internal/PhysicsWorld.h"
#include "engine/physics/internal/ShapeBuilder.h"

namespace engine {

namespace {

Color ToColor(const btVector3& c) {
    return Color{c.x(), c.y(), c.z(), 1.0f};
}

// Bullet asks getDebugMode which kinds of things to draw, so mode_ decides what debugDrawWorld
// sends here. 3D text is discarded.
class LineDrawer final : public btIDebugDraw {
  public:
    void drawLine(const btVector3& from, const btVector3& to, const btVector3& color) override {
        DebugDraw::Line(FromBt(from), FromBt(to), ToColor(color));
    }
    void drawContactPoint(const btVector3& point, const btVector3& normal, btScalar, int,
                          const btVector3& color) override {
        DebugDraw::Line(FromBt(point), FromBt(point + normal * 0.3f), ToColor(color));
    }
    void reportErrorWarning(const char* text) override { Log::Warning(std::string("physics: ") + text); }
    void draw3dText(const btVector3&, const char*) override {}
    void setDebugMode(int mode) override { mode_ = mode; }
    int getDebugMode() const override { return mode_; }

  private:
    int mode_ = DBG_DrawWireframe | DBG_DrawContactPoints | DBG_DrawConstraints | DBG_DrawConstraintLimits;
};

}  // namespace

// The caller owns the drawer. Bullet works with a raw pointer to it, so it must stay alive while a
// world uses it.
std::unique_ptr<btIDebugDraw> MakeDebugDrawer() {
    return std::make_unique<LineDrawer>();
}

void PhysicsWorld::DrawDebug() {
    // Both switches must be on. Bullet draws its own objects first, then the wheels are added by
    // hand.
    if (!Physics::debugDraw || !DebugDraw::Enabled()) return;
    world_.debugDrawWorld();
    for (BodyState* b : bodies_)
        for (WheelCollider* w : b->wheels) {
            Vector3 p;
            Quaternion q;
            // The sphere follows the wheel's current position and is green on the ground, yellow
            // in the air; the cyan line links it to the wheel's centre point on the transform. The
            // rotation is not used.
            w->GetWorldPose(p, q);
            const Transform& t = *w->GetTransform();
            DebugDraw::WireSphere(p, w->Radius(), w->IsGrounded() ? Color::Green() : Color::Yellow());
            DebugDraw::Line(t.TransformPoint(w->Center()), p, Color::Cyan());
        }
}

}  // namespace engine
