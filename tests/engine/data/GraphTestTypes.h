#pragma once

#include <limits>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/TypeRegistry.h"
#include "engine/core/Vector3.h"

// Records used by the JSON graph tests, shaped like the game's own: a dialog value struct, a polymorphic
// record family, a linked chain, and lane points whose links point back weakly.
namespace graphtest {

enum class Fruit { Apple = 1, Pear = 2 };

struct DialogLine {
    std::string Actor;
    std::string Replica;
};

struct Dialog {
    std::string DialogName;
    bool SaveDialog = false;
    std::vector<DialogLine> Replics;
    Fruit Mood = Fruit::Apple;
};

struct Shape : engine::Record {
    std::string Name;
};
struct Circle : Shape {
    float Radius = 1;
};
struct Square : Shape {
    float Side = 1;
};

struct Chain : engine::Record {
    std::string Name;
    std::shared_ptr<Chain> Next;
};

struct LanePoint;
struct Lane : engine::Record {
    std::weak_ptr<LanePoint> Link;
    float SpacerLineWidth = 0;
};
struct LanePoint : engine::Record {
    engine::Vector3 Point;
    std::vector<std::shared_ptr<Lane>> RoadLinks;
    int LineCount = 0;
    float SpeedLimit = std::numeric_limits<float>::max();
};

// Counts its live instances, so that a test can see what a read left behind.
struct Counted : engine::Record {
    std::shared_ptr<Counted> Next;
    int Value = 0;
    static inline int live = 0;
    Counted() { ++live; }
    Counted(const Counted& other) : engine::Record(other), Next(other.Next), Value(other.Value) { ++live; }
    Counted& operator=(const Counted&) = default;
    ~Counted() override { --live; }
};

struct Unregistered : engine::Record {};

// Idempotent; registers the core types too.
void RegisterGraphTestTypes();

}  // namespace graphtest
