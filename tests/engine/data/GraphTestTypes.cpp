/*
 * Enters the graph test records in the type registry, under the names that the JSON tests put in
 * "$type". Unregistered gets no entry, and a writer test relies on that.
 */
#include "tests/engine/data/GraphTestTypes.h"

#include "engine/core/CoreTypes.h"
#include "engine/data/GraphTypes.h"

namespace graphtest {

void RegisterGraphTestTypes() {
    using engine::GraphType;
    engine::RegisterCoreTypes();
    // The strings are what the writer emits for a Fruit; the reader also takes the number, so 2 is
    // Pear.
    engine::TypeRegistry::Instance().Enum<Fruit>("Test.Graph.Fruit",
                                                 {{"Apple", Fruit::Apple}, {"Pear", Fruit::Pear}});
    GraphType<DialogLine>("Test.Graph.DialogLine")
        .Field("Actor", &DialogLine::Actor)
        .Field("Replica", &DialogLine::Replica);
    GraphType<Dialog>("Test.Graph.Dialog")
        .Field("DialogName", &Dialog::DialogName)
        .Field("SaveDialog", &Dialog::SaveDialog)
        .Field("Replics", &Dialog::Replics)
        .Field("Mood", &Dialog::Mood);
    GraphType<Shape>("Test.Graph.Shape").Field("Name", &Shape::Name);
    // Naming the base gives Circle the Name field of Shape, written ahead of Radius, and lets a
    // Circle stand where a Shape is declared.
    GraphType<Circle>("Test.Graph.Circle").Base<Shape>().Field("Radius", &Circle::Radius);
    GraphType<Square>("Test.Graph.Square").Base<Shape>().Field("Side", &Square::Side);
    GraphType<Chain>("Test.Graph.Chain").Field("Name", &Chain::Name).Field("Next", &Chain::Next);
    GraphType<Counted>("Test.Graph.Counted").Field("Next", &Counted::Next).Field("Value", &Counted::Value);
    GraphType<Lane>("Test.Graph.Lane")
        .Field("Link", &Lane::Link)
        .Field("SpacerLineWidth", &Lane::SpacerLineWidth);
    // The order of these calls is the order of the members in the written text, which the tests
    // compare exactly.
    GraphType<LanePoint>("Test.Graph.LanePoint")
        .Field("Point", &LanePoint::Point)
        .Field("RoadLinks", &LanePoint::RoadLinks)
        .Field("LineCount", &LanePoint::LineCount)
        .Field("SpeedLimit", &LanePoint::SpeedLimit);
}

}  // namespace graphtest
