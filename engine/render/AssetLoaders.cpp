// Loaders for the render module's assets under assets/.

#include <nlohmann/json.hpp>

#include <fstream>
#include <memory>
#include <sstream>

#include "engine/core/Asset.h"
#include "engine/core/Log.h"
#include "engine/render/Font.h"
#include "engine/render/Material.h"
#include "engine/render/Mesh.h"
#include "engine/render/Primitives.h"
#include "engine/render/Shader.h"
#include "engine/render/Sprite.h"
#include "engine/render/Texture.h"

namespace engine::render_detail {

namespace {

// Reads the bytes unchanged, with no line-end translation. Only a file that cannot be opened
// fails; an empty one succeeds with empty text, which the JSON loaders then turn down as
// malformed.
bool ReadText(const std::string& path, std::string& text, std::string& error) {
    std::ifstream in(Assets::FullPath(path), std::ios::binary);
    if (!in) {
        error = "cannot open " + Assets::FullPath(path);
        return false;
    }
    std::ostringstream ss;
    ss << in.rdbuf();
    text = ss.str();
    return true;
}

// The size test comes first because the subtraction would wrap around for a string shorter than
// the suffix. For "ui.json" and ".json" the comparison starts at 7 - 5 = 2.
bool EndsWith(const std::string& s, const char* suffix) {
    const std::string x(suffix);
    return s.size() >= x.size() && s.compare(s.size() - x.size(), x.size(), x) == 0;
}

// On success the caller takes over the new texture; on failure it is deleted here and the reason
// stays in `error`.
Object* LoadTexture(const std::string& path, std::string& error) {
    auto* t = new Texture2D();
    t->SetName(path);
    if (!t->LoadFromFile(Assets::FullPath(path), error)) {
        delete t;
        return nullptr;
    }
    return t;
}

// "sheet.json" holds {"texture": "textures/ui.png", "pixelsPerUnit": 100, "rect": [x, y, w, h],
// "pivot": [0.5, 0.5]} or a list {"sprites": [{"name": "coin", "rect": [...], "pivot": [...]}]};
// "sheet.json#coin" picks an entry. Rects are in pixels from the bottom-left corner.
Object* LoadSprite(const std::string& path, std::string& error) {
    // The path is split at its first '#': "sheet.json#coin" gives the file "sheet.json" and the
    // entry "coin". Without a '#' the entry stays empty, which later accepts the first sprite of a
    // list.
    std::string file = path, entry;
    if (auto hash = path.find('#'); hash != std::string::npos) {
        file = path.substr(0, hash);
        entry = path.substr(hash + 1);
    }
    // A plain image becomes one sprite covering the whole texture, so a 256x128 image gets the
    // rect (0, 0, 256, 128) with a centred pivot. An entry after '#' has no effect here.
    if (!EndsWith(file, ".json")) {
        std::string err;
        // Goes through Assets instead of calling LoadTexture, so that the asset cache owns the
        // texture and the sprite only refers to it.
        auto* tex = dynamic_cast<Texture2D*>(Assets::TryLoad(file, typeid(Texture2D), err));
        if (!tex) {
            error = err;
            return nullptr;
        }
        auto* s = new Sprite();
        s->SetName(file);
        s->Set(tex, Rect{0, 0, float(tex->Width()), float(tex->Height())}, {0.5f, 0.5f}, 100.0f);
        return s;
    }
    std::string text;
    if (!ReadText(file, text, error)) return nullptr;
    // With exceptions switched off, a syntax error yields a discarded value instead of throwing,
    // hence the is_discarded test before the value is used.
    nlohmann::json j = nlohmann::json::parse(text, nullptr, false);
    if (j.is_discarded() || !j.is_object() || !j.contains("texture") || !j["texture"].is_string()) {
        error = file + ": expected an object with a \"texture\" path";
        return nullptr;
    }
    std::string err;
    auto* tex = dynamic_cast<Texture2D*>(Assets::TryLoad(j["texture"].get<std::string>(), typeid(Texture2D), err));
    if (!tex) {
        error = file + ": " + err;
        return nullptr;
    }
    const float ppu = j.value("pixelsPerUnit", 100.0f);
    // Without a "sprites" list the document itself describes the sprite, so the code below reads
    // both forms through the same pointer.
    const nlohmann::json* item = &j;
    if (j.contains("sprites")) {
        item = nullptr;
        // The first match wins, so a later entry with the same name cannot be reached. Items that
        // are not objects are skipped, which also keeps value() from being called on them.
        for (const auto& e : j["sprites"])
            if (e.is_object() && (entry.empty() || e.value("name", std::string()) == entry)) {
                item = &e;
                break;
            }
        if (!item) {
            error = file + ": no sprite named \"" + entry + "\"";
            return nullptr;
        }
    }
    Rect rect{0, 0, float(tex->Width()), float(tex->Height())};
    Vector2 pivot{0.5f, 0.5f};
    // A missing rect means the whole texture, but a malformed one fails the load. A malformed
    // pivot, in contrast, is ignored and the centre kept.
    if (auto r = item->find("rect"); r != item->end()) {
        if (!r->is_array() || r->size() != 4) {
            error = file + ": \"rect\" must be [x, y, width, height]";
            return nullptr;
        }
        rect = Rect{(*r)[0].get<float>(), (*r)[1].get<float>(), (*r)[2].get<float>(), (*r)[3].get<float>()};
    }
    if (auto p = item->find("pivot"); p != item->end() && p->is_array() && p->size() == 2)
        pivot = Vector2{(*p)[0].get<float>(), (*p)[1].get<float>()};
    auto* s = new Sprite();
    s->SetName(item->value("name", file));
    // The entry's own scale goes before the sheet's: with 100 on the sheet and 50 on the entry the
    // sprite gets 50, and with neither it gets 100.
    s->Set(tex, rect, pivot, item->value("pixelsPerUnit", ppu));
    return s;
}

// Returns null only when the file cannot be read. Problems in its content go to the log and not
// into `error`, so the caller sees a successful load.
Object* LoadMaterial(const std::string& path, std::string& error) {
    std::string text;
    if (!ReadText(path, text, error)) return nullptr;
    auto* m = new Material();
    m->SetName(path);
    std::string problems;
    m->ReadJson(text, problems);
    // A bad value is reported; the material still loads with what could be read.
    if (!problems.empty()) Log::Error("material \"" + path + "\": " + problems);
    return m;
}

// "builtin/Cube" (and the other primitive names) or a JSON file with "vertices", "triangles" and
// optional "normals", "uv" and "colors" arrays.
Object* LoadMesh(const std::string& path, std::string& error) {
    // The whole path must match. Any other "builtin/" name falls through and is tried as a file.
    for (PrimitiveType t : {PrimitiveType::Sphere, PrimitiveType::Capsule, PrimitiveType::Cylinder, PrimitiveType::Cube,
                            PrimitiveType::Plane, PrimitiveType::Quad})
        // A copy: the asset cache owns what loaders return, and the shared shapes must outlive it.
        if (path == std::string("builtin/") + Primitives::Name(t)) return Mesh::Copy(*Mesh::Primitive(t));
    std::string text;
    if (!ReadText(path, text, error)) return nullptr;
    nlohmann::json j = nlohmann::json::parse(text, nullptr, false);
    if (j.is_discarded() || !j.is_object() || !j.contains("vertices") || !j.contains("triangles")) {
        error = path + ": expected an object with \"vertices\" and \"triangles\"";
        return nullptr;
    }
    // at() and get() throw on short or wrongly typed elements. The catch turns that into `error`,
    // and the unique_ptr frees the half-built mesh on the way out.
    try {
        auto owned = std::make_unique<Mesh>();
        Mesh* m = owned.get();
        m->SetName(path);
        std::vector<Vector3> v;
        for (const auto& e : j["vertices"]) v.push_back({e.at(0).get<float>(), e.at(1).get<float>(), e.at(2).get<float>()});
        m->SetVertices(std::move(v));
        if (j.contains("uv")) {
            std::vector<Vector2> uv;
            for (const auto& e : j["uv"]) uv.push_back({e.at(0).get<float>(), e.at(1).get<float>()});
            m->SetUV(std::move(uv));
        }
        // The fourth component is optional: [1, 0, 0] becomes the opaque colour (1, 0, 0, 1).
        if (j.contains("colors")) {
            std::vector<Color> c;
            for (const auto& e : j["colors"])
                c.push_back({e.at(0).get<float>(), e.at(1).get<float>(), e.at(2).get<float>(), e.size() > 3 ? e[3].get<float>() : 1.0f});
            m->SetColors(std::move(c));
        }
        m->SetTriangles(j["triangles"].get<std::vector<int>>());
        if (j.contains("normals")) {
            std::vector<Vector3> n;
            for (const auto& e : j["normals"]) n.push_back({e.at(0).get<float>(), e.at(1).get<float>(), e.at(2).get<float>()});
            m->SetNormals(std::move(n));
        } else {
            // Normals are worked out from the positions and triangles, so this must stay after
            // SetVertices and SetTriangles.
            m->RecalculateNormals();
        }
        return owned.release();
    } catch (const std::exception& e) {
        error = path + ": " + e.what();
        return nullptr;
    }
}

// "fonts/x.ttf", baked at 32 pixels; "builtin/DejaVuSans" is the default font.
Object* LoadFont(const std::string& path, std::string& error) {
    if (path == "builtin/DejaVuSans") {
        Font* f = Font::Default();
        if (!f) error = "the default font is missing";
        return f;
    }
    // Held by a unique_ptr until loading has succeeded, so a failed Load frees the font and leaves
    // its reason in `error`.
    auto f = std::make_unique<Font>();
    if (!f->Load(Assets::FullPath(path), 32.0f, error)) return nullptr;
    f->SetName(path);
    return f.release();
}

}  // namespace

// Has to run before the first load of these types. LoadTexture is registered under both texture
// types, so a request for the base type gives a Texture2D as well. LoadSprite depends on the
// Texture2D entry, since it fetches its image through Assets.
void RegisterLoaders() {
    Assets::RegisterLoader(typeid(Texture2D), LoadTexture);
    Assets::RegisterLoader(typeid(Texture), LoadTexture);
    Assets::RegisterLoader(typeid(Sprite), LoadSprite);
    Assets::RegisterLoader(typeid(Material), LoadMaterial);
    Assets::RegisterLoader(typeid(Mesh), LoadMesh);
    Assets::RegisterLoader(typeid(Font), LoadFont);
}

}  // namespace engine::render_detail
