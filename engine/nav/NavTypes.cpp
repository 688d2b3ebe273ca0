/*
 * Describes the navigation enums, the hit result and the two components to the type registry, so
 * that they can be reached by name. RegisterNavTypes does it in one pass: core types first, then
 * the enums, then the types whose fields use them. The names are string literals kept apart from
 * the C++ identifiers, so a renamed member keeps its registered name until the string is changed
 * too.
 */
#include "engine/nav/NavTypes.h"

#include "engine/core/CoreTypes.h"
#include "engine/core/Reflect.h"
#include "engine/nav/NavMeshAgent.h"
#include "engine/nav/NavMeshObstacle.h"

namespace engine {

void RegisterNavTypes() {
    // Goes first because the components below name Behaviour as their base.
    RegisterCoreTypes();
    TypeRegistry& r = TypeRegistry::Instance();
    // Each value is listed by hand; an enumerator added in C++ has no registered name until it
    // gets a pair here.
    r.Enum<NavMeshPathStatus>("Engine.NavMeshPathStatus", {{"PathComplete", NavMeshPathStatus::PathComplete},
                                                           {"PathPartial", NavMeshPathStatus::PathPartial},
                                                           {"PathInvalid", NavMeshPathStatus::PathInvalid}});
    r.Enum<ObstacleAvoidanceType>(
        "Engine.ObstacleAvoidanceType",
        {{"NoObstacleAvoidance", ObstacleAvoidanceType::NoObstacleAvoidance},
         {"LowQualityObstacleAvoidance", ObstacleAvoidanceType::LowQualityObstacleAvoidance},
         {"MedQualityObstacleAvoidance", ObstacleAvoidanceType::MedQualityObstacleAvoidance},
         {"GoodQualityObstacleAvoidance", ObstacleAvoidanceType::GoodQualityObstacleAvoidance},
         {"HighQualityObstacleAvoidance", ObstacleAvoidanceType::HighQualityObstacleAvoidance}});
    r.Enum<NavMeshObstacleShape>("Engine.NavMeshObstacleShape",
                                 {{"Capsule", NavMeshObstacleShape::Capsule}, {"Box", NavMeshObstacleShape::Box}});
    // A plain value type: no base is given, only its fields.
    r.Type<NavMeshHit>("Engine.NavMeshHit")
        .Field("position", &NavMeshHit::position)
        .Field("normal", &NavMeshHit::normal)
        .Field("distance", &NavMeshHit::distance)
        .Field("mask", &NavMeshHit::mask)
        .Field("hit", &NavMeshHit::hit);

    // Most entries are direct member pointers. The stopped state goes through IsStopped and
    // SetIsStopped instead, so a write by name runs the agent's own setter, and ResetPath is
    // registered as a callable method.
    r.Type<NavMeshAgent>("Engine.NavMeshAgent")
        .Base<Behaviour>()
        .Field("speed", &NavMeshAgent::speed)
        .Field("angularSpeed", &NavMeshAgent::angularSpeed)
        .Field("acceleration", &NavMeshAgent::acceleration)
        .Field("stoppingDistance", &NavMeshAgent::stoppingDistance)
        .Field("radius", &NavMeshAgent::radius)
        .Field("height", &NavMeshAgent::height)
        .Field("baseOffset", &NavMeshAgent::baseOffset)
        .Field("autoBraking", &NavMeshAgent::autoBraking)
        .Field("autoRepath", &NavMeshAgent::autoRepath)
        .Field("autoTraverseOffMeshLink", &NavMeshAgent::autoTraverseOffMeshLink)
        .Field("updatePosition", &NavMeshAgent::updatePosition)
        .Field("updateRotation", &NavMeshAgent::updateRotation)
        .Field("areaMask", &NavMeshAgent::areaMask)
        .Field("obstacleAvoidanceType", &NavMeshAgent::obstacleAvoidanceType)
        .Field("avoidancePriority", &NavMeshAgent::avoidancePriority)
        .Property<bool>(
            "isStopped", [](const NavMeshAgent& a) { return a.IsStopped(); },
            [](NavMeshAgent& a, const bool& v) { a.SetIsStopped(v); })
        .Method("ResetPath", &NavMeshAgent::ResetPath);

    // Fields only, with no property or method, so no setter of the obstacle is named here for a
    // change to shape, size or carving.
    r.Type<NavMeshObstacle>("Engine.NavMeshObstacle")
        .Base<Behaviour>()
        .Field("shape", &NavMeshObstacle::shape)
        .Field("center", &NavMeshObstacle::center)
        .Field("size", &NavMeshObstacle::size)
        .Field("radius", &NavMeshObstacle::radius)
        .Field("height", &NavMeshObstacle::height)
        .Field("carving", &NavMeshObstacle::carving)
        .Field("carveOnlyStationary", &NavMeshObstacle::carveOnlyStationary)
        .Field("carvingMoveThreshold", &NavMeshObstacle::carvingMoveThreshold)
        .Field("carvingTimeToStationary", &NavMeshObstacle::carvingTimeToStationary);
}

}  // namespace engine
