/*
 * Reads animation data out of JSON, turning bad input into a ParseError that names the key or
 * place at fault. Text is loaded and parsed first, then callers pick fields from the resulting
 * tree. The keyed readers return a fallback for a missing key but throw on a wrong type, while the
 * array readers accept exact lengths.
 */
#include "engine/anim/AnimJson.h"

#include <fstream>
#include <sstream>

#include "engine/core/Asset.h"

namespace engine::animjson {

Json ParseText(const std::string& text) {
    // Rethrows the library's exception as ParseError, so callers have one error type to catch.
    try {
        return Json::parse(text);
    } catch (const nlohmann::json::exception& e) {
        throw ParseError(std::string("malformed JSON: ") + e.what());
    }
}

std::string ReadAssetFile(const std::string& path) {
    std::ifstream in(Assets::FullPath(path), std::ios::binary);
    if (!in) throw ParseError("cannot open " + Assets::FullPath(path));
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
}

float NumberAt(const Json& j, size_t index, const std::string& where) {
    // The order matters: the element is looked at after the array type and bounds have been
    // checked.
    if (!j.is_array() || index >= j.size() || !j[index].is_number())
        throw ParseError(where + ": expected a number at index " + std::to_string(index));
    return j[index].get<float>();
}

float Number(const Json& obj, const char* key, float fallback) {
    auto it = obj.find(key);
    if (it == obj.end()) return fallback;
    if (!it->is_number()) throw ParseError(std::string("\"") + key + "\" must be a number");
    return it->get<float>();
}

int Integer(const Json& obj, const char* key, int fallback) {
    auto it = obj.find(key);
    if (it == obj.end()) return fallback;
    if (!it->is_number()) throw ParseError(std::string("\"") + key + "\" must be a number");
    // Fractions are accepted and cut towards zero, so 2.9 gives 2 and -2.9 gives -2.
    return static_cast<int>(it->get<double>());
}

bool Flag(const Json& obj, const char* key, bool fallback) {
    auto it = obj.find(key);
    if (it == obj.end()) return fallback;
    if (!it->is_boolean()) throw ParseError(std::string("\"") + key + "\" must be true or false");
    return it->get<bool>();
}

std::string Text(const Json& obj, const char* key, const std::string& fallback) {
    auto it = obj.find(key);
    // An explicit null counts as absent here, whereas the number and flag readers reject it.
    if (it == obj.end() || it->is_null()) return fallback;
    if (!it->is_string()) throw ParseError(std::string("\"") + key + "\" must be a string");
    return it->get<std::string>();
}

Vector3 Vec3(const Json& j, const std::string& where) {
    if (!j.is_array() || j.size() != 3) throw ParseError(where + ": expected [x, y, z]");
    return {NumberAt(j, 0, where), NumberAt(j, 1, where), NumberAt(j, 2, where)};
}

// Takes either a quaternion array or an object holding Euler angles; an object without "euler" is
// an error, not identity.
Quaternion Rotation(const Json& j, const std::string& where) {
    if (j.is_object()) {
        auto e = j.find("euler");
        if (e == j.end()) throw ParseError(where + ": expected [x, y, z, w] or {\"euler\": [x, y, z]}");
        return Quaternion::Euler(Vec3(*e, where));
    }
    if (!j.is_array() || j.size() != 4) throw ParseError(where + ": expected [x, y, z, w]");
    Quaternion q{NumberAt(j, 0, where), NumberAt(j, 1, where), NumberAt(j, 2, where), NumberAt(j, 3, where)};
    // Input need not be unit length: [0, 0, 0, 2] becomes [0, 0, 0, 1].
    return q.Normalized();
}

// "rotation" wins when both keys are present, and "euler" is then not even checked. With neither,
// the pose is unrotated.
Quaternion PoseRotation(const Json& obj, const std::string& where) {
    if (auto r = obj.find("rotation"); r != obj.end()) return Rotation(*r, where + ".rotation");
    if (auto e = obj.find("euler"); e != obj.end()) return Quaternion::Euler(Vec3(*e, where + ".euler"));
    return Quaternion::Identity();
}

}  // namespace engine::animjson
