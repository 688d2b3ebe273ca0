// JSON loaders for physic materials and physics meshes: an object whose keys are the type's
// registered fields, e.g. assets/physics/ZeroFriction.json.
#include <fstream>
#include <sstream>

#include <nlohmann/json.hpp>

#include "engine/core/Asset.h"
#include "engine/core/Log.h"
#include "engine/core/ReflectContext.h"
#include "engine/core/TypeRegistry.h"
#include "engine/physics/PhysicMaterial.h"
#include "engine/physics/PhysicsMesh.h"

namespace engine {

namespace {

// Read context for assets that may hold plain values but no references to other objects. Errors
// are gathered rather than thrown, so one bad field does not stop the rest.
class FieldsOnly final : public ReadContext {
  public:
    explicit FieldsOnly(std::string file) : file_(std::move(file)) {}
    void Error(const std::string& message) override {
        errors_ += (errors_.empty() ? "" : "; ") + (Path().empty() ? message : Path() + ": " + message);
    }
    Object* ResolveReference(const Json&, const std::type_info&) override {
        Error("references are not allowed in " + file_);
        return nullptr;
    }
    const std::string& Errors() const { return errors_; }

  private:
    std::string file_;
    std::string errors_;
};

// A null result comes with a message in error. A non-null asset was made with new and passes to
// the caller, even if some fields were bad.
template <class T>
Object* LoadFields(const std::string& path, std::string& error) {
    std::ifstream in(Assets::FullPath(path));
    if (!in) {
        error = "cannot open " + path;
        return nullptr;
    }
    std::stringstream text;
    text << in.rdbuf();
    // With exceptions turned off, a parse failure comes back as a discarded value.
    const Json j = Json::parse(text.str(), nullptr, false);
    if (j.is_discarded() || !j.is_object()) {
        error = path + ": expected a JSON object";
        return nullptr;
    }
    const TypeInfo* type = TypeRegistry::Of<T>();
    if (!type) {
        error = "physics types are not registered";
        return nullptr;
    }
    auto* asset = new T();
    asset->SetName(path);
    FieldsOnly ctx(path);
    for (auto it = j.begin(); it != j.end(); ++it) {
        const TypeInfo* level = nullptr;
        const FieldInfo* field = type->FindField(it.key(), &level);
        // Opened before the lookup result is checked, so an unknown key is also named in its
        // error.
        PathScope scope(ctx, it.key());
        if (!field) {
            ctx.Error("unknown field");
            continue;
        }
        // The field may be declared on a base type; level is the type it was found on, and
        // FromObject gives Read the asset as that type.
        field->Read(level->FromObject(asset), it.value(), ctx);
    }
    // A bad value is reported; the asset still loads with what could be read.
    if (!ctx.Errors().empty()) Log::Error("asset \"" + path + "\": " + ctx.Errors());
    return asset;
}

}  // namespace

void RegisterPhysicsLoaders() {
    Assets::RegisterLoader(typeid(PhysicMaterial), LoadFields<PhysicMaterial>);
    Assets::RegisterLoader(typeid(PhysicsMesh), [](const std::string& path, std::string& error) -> Object* {
        Object* o = LoadFields<PhysicsMesh>(path, error);
        // The cast also gives null when loading failed, so the message from LoadFields passes
        // through. A mesh with bad indices is deleted here, because the caller gets null and could
        // not free it.
        if (auto* m = dynamic_cast<PhysicsMesh*>(o); m && !m->IsValid()) {
            error = path + ": triangles must be whole and within the vertices";
            delete m;
            return nullptr;
        }
        return o;
    });
}

}  // namespace engine
