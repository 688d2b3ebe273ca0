#pragma once

// Internal to the data module: builds the objects of one scene or template file in three phases.

#include <string>
#include <typeinfo>
#include <vector>

#include "engine/core/TypeRegistry.h"
#include "engine/data/ContentContext.h"

namespace engine {

class GameObject;
class Object;
class Runtime;
class Scene;
class Transform;

class ContentBuilder {
  public:
    // A template file's paths are relative to its one root; a scene's start at a root's name.
    ContentBuilder(ContentContext& ctx, Runtime& runtime, Scene& scene, bool templateScope);

    // Phase 1: objects, components and template instances of one entry (and below), no values yet.
    GameObject* BuildObject(const Json& entry, Transform* parent);
    // Phase 2: plain field values. Phase 3: references.
    void AssignValues();
    void ResolveReferences();

    const std::vector<GameObject*>& Roots() const { return roots_; }
    // After a build that failed part way: destroys every object it made.
    void DestroyBuilt();
    // A JSON path segment above the entries built next (the scene's "objects", "[0]"...).
    void PushPath(std::string segment);
    void PopPath();

  private:
    struct Pending {
        Object* target;
        const TypeInfo* type;
        const Json* fields;
        std::vector<std::string> path;
    };
    class Scope;

    // Objects hold their children a level deeper each; the build recurses per level.
    static constexpr int kMaxChildDepth = 100;

    GameObject* BuildInstance(const Json& entry, Transform* parent);
    void Made(GameObject* go, Transform* parent);
    GameObject* NewObject(const Json& entry, Transform* parent);
    // Keys of an object entry that an override may also carry: name, tag, layer, active, transform,
    // components, children.
    void ApplyObjectKeys(GameObject* go, const Json& entry, bool isOverride);
    void AddComponents(GameObject* go, const Json& list, bool matchExisting);
    void Defer(Object* target, const TypeInfo* type, const Json& fields);
    void ReadFields(const Pending& p, bool references);

    Object* Resolve(const Json& j, const std::type_info& expected);
    Object* ResolveInFile(const std::string& path, const Json* componentName, const Json* index,
                          const TypeInfo* want);
    Object* ResolveTemplate(const Json& j, const TypeInfo* want);
    Object* ResolveAsset(const std::string& path, const std::type_info& expected);
    Object* Pick(GameObject* go, const Json* componentName, const Json* index, const TypeInfo* want,
                 const std::string& where);
    GameObject* FindPath(const std::string& path) const;

    ContentContext& ctx_;
    Runtime& runtime_;
    Scene& scene_;
    bool templateScope_;
    std::vector<std::string> path_;
    std::vector<Pending> pending_;
    std::vector<GameObject*> roots_;
    int childDepth_ = 0;
};

// A template by path for a reference: the root being loaded when the file refers to itself.
GameObject* TemplateForReference(const std::string& path, std::string& error);
// A template by path for an instance; a template cannot contain an instance of itself.
GameObject* TemplateForInstance(const std::string& path, std::string& error);

}  // namespace engine
