#pragma once

// JSON reading shared by the animation asset loaders. Internal to engine/anim: include from .cpp
// files only.

#include <stdexcept>
#include <string>

#include <nlohmann/json.hpp>

#include "engine/core/Quaternion.h"
#include "engine/core/Vector3.h"

namespace engine::animjson {

using Json = nlohmann::ordered_json;

// Thrown while parsing; the loader turns it into the asset's error text.
struct ParseError : std::runtime_error {
    using std::runtime_error::runtime_error;
};

// Parses text, reporting a syntax error as a ParseError.
Json ParseText(const std::string& text);
// Reads a whole file below the asset root; throws when it cannot be read.
std::string ReadAssetFile(const std::string& path);

float NumberAt(const Json& j, size_t index, const std::string& where);
float Number(const Json& obj, const char* key, float fallback);
int Integer(const Json& obj, const char* key, int fallback);
bool Flag(const Json& obj, const char* key, bool fallback);
std::string Text(const Json& obj, const char* key, const std::string& fallback = {});
Vector3 Vec3(const Json& j, const std::string& where);
// [x, y, z, w], or Euler degrees as {"euler": [x, y, z]}.
Quaternion Rotation(const Json& j, const std::string& where);
// A pose's rotation from "rotation" ([x,y,z,w]) or "euler" (degrees); identity when neither.
Quaternion PoseRotation(const Json& obj, const std::string& where);

}  // namespace engine::animjson
