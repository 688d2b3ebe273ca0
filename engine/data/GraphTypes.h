#pragma once

// Registration of records for the JSON object graph, and the graph's per-field codecs. Include only
// from .cpp files: it brings in the JSON library and Reflect.h.
//
//   GraphType<RoadPoint>("DunorGame.Traffic.RoadPoint")
//       .Field("Point", &RoadPoint::Point)
//       .Field("RoadLinks", &RoadPoint::RoadLinks);
//
// registers the type with the TypeRegistry exactly as TypeRegistry::Type<T> does, and also teaches the
// graph each field's C++ type, so that shared_ptr / weak_ptr fields (and vectors and maps of them) keep
// one object per record with "$id"/"$ref". Fields of plain scalar, text, vector, colour and AnyValue
// types work for any registered record; other field types of plainly registered records fall back to
// the registry's own codec (written inline, no sharing).

#include <string>

#include "engine/core/Reflect.h"
#include "engine/data/GraphCodec.h"

namespace engine {

// TypeRegistry::Type<T> plus the graph's knowledge of each field's C++ type.
template <class T>
class GraphTypeBuilder {
  public:
    explicit GraphTypeBuilder(TypeBuilder<T> builder) : builder_(builder) {}

    template <class B>
    GraphTypeBuilder& Base() {
        builder_.template Base<B>();
        return *this;
    }
    template <class C, class M>
    GraphTypeBuilder& Field(const char* name, M C::*member) {
        builder_.Field(name, member);
        graph::Install<M>();
        return *this;
    }
    TypeBuilder<T>& Registry() { return builder_; }

  private:
    TypeBuilder<T> builder_;
};

template <class T>
GraphTypeBuilder<T> GraphType(std::string fullName) {
    return GraphTypeBuilder<T>(TypeRegistry::Instance().Type<T>(std::move(fullName)));
}

}  // namespace engine
