// How scene and template files name objects, components, templates and assets:
//   "UI/Canvas"                                          an object (or, for a component field, its
//                                                        component of the field's type) by path
//   {"object": "UI/Canvas", "component": "Engine.Button", "index": 0}
//   {"template": "templates/LevelButton.json", "path": "Stars", "component": "LevelButtonController"}
//   "sounds/click.wav" or {"asset": "sounds/click.wav"}   an asset, for a field of an asset type
//   null                                                  nothing
#include <initializer_list>

#include "engine/core/Asset.h"
#include "engine/core/Reflect.h"
#include "engine/core/Runtime.h"
#include "engine/data/ContentBuilder.h"

namespace engine {

namespace {

// Stops at the first key outside `allowed` and hands it back through `unknown`, which is left
// alone on success. `j` must be an object, since keys can be asked of nothing else. The comparison
// is of text, as it.key() is a std::string.
bool OnlyKeys(const Json& j, std::initializer_list<const char*> allowed, std::string& unknown) {
    for (auto it = j.begin(); it != j.end(); ++it) {
        bool ok = false;
        for (const char* a : allowed) ok = ok || it.key() == a;
        if (!ok) {
            unknown = it.key();
            return false;
        }
    }
    return true;
}

// The pointer leads into `j`, so it holds only while `j` lives unchanged. A key that is present
// with the value null gives a non-null pointer: "component": null is therefore reported by Pick as
// an unknown component, not taken as absent.
const Json* Member(const Json& j, const char* key) {
    auto it = j.find(key);
    return it == j.end() ? nullptr : &*it;
}

}  // namespace

// Picks the lookup from the shape of the JSON and the type of the field. A failure ends in one
// logged error and null.
Object* ContentBuilder::Resolve(const Json& j, const std::type_info& expected) {
    const TypeInfo* want = TypeRegistry::Find(expected);
    // `want` is null for a type the registry does not know. A plain text is then taken as an asset
    // path, unless the field is a GameObject.
    const bool sceneObject = expected == typeid(GameObject) || (want && want->IsComponent());
    if (j.is_string()) {
        const std::string s = j.get<std::string>();
        return sceneObject ? ResolveInFile(s, nullptr, nullptr, want) : ResolveAsset(s, expected);
    }
    if (!j.is_object()) {
        ctx_.Error("a reference is a path or an object with \"object\", \"template\" or \"asset\", got " +
                   detail::JsonTypeName(j));
        return nullptr;
    }
    std::string unknown;
    // The keys are tried in a fixed order, so an object with both "object" and "template" is an
    // object reference, and "template" is reported as its unknown key.
    if (const Json* object = Member(j, "object")) {
        if (!OnlyKeys(j, {"object", "component", "index"}, unknown)) {
            ctx_.Error("unknown key \"" + unknown + "\" of an object reference");
            return nullptr;
        }
        if (!object->is_string()) {
            ctx_.Error("\"object\" is a path text");
            return nullptr;
        }
        return ResolveInFile(object->get<std::string>(), Member(j, "component"), Member(j, "index"), want);
    }
    if (Member(j, "template")) {
        if (!OnlyKeys(j, {"template", "path", "component", "index"}, unknown)) {
            ctx_.Error("unknown key \"" + unknown + "\" of a template reference");
            return nullptr;
        }
        return ResolveTemplate(j, want);
    }
    if (const Json* asset = Member(j, "asset")) {
        if (!OnlyKeys(j, {"asset"}, unknown) || !asset->is_string()) {
            ctx_.Error("an asset reference is {\"asset\": path}");
            return nullptr;
        }
        return ResolveAsset(asset->get<std::string>(), expected);
    }
    ctx_.Error("a reference object needs \"object\", \"template\" or \"asset\"");
    return nullptr;
}

// Finds the object by path, then leaves the choice between it and one of its components to Pick.
Object* ContentBuilder::ResolveInFile(const std::string& path, const Json* componentName, const Json* index,
                                      const TypeInfo* want) {
    GameObject* go = FindPath(path);
    if (!go) {
        std::string hint;
        // The size test keeps size() - 5 from wrapping around on a short path, which would make
        // compare throw. "a.json" gets the hint, a bare ".json" does not.
        if (path.size() > 5 && path.compare(path.size() - 5, 5, ".json") == 0)
            hint = " (a template is named as {\"template\": \"" + path + "\"})";
        ctx_.Error("no object at \"" + path + "\"" + hint);
        return nullptr;
    }
    return Pick(go, componentName, index, want, "\"" + path + "\"");
}

Object* ContentBuilder::ResolveTemplate(const Json& j, const TypeInfo* want) {
    // Indexing a const Json by a missing key is undefined, so callers must have checked for
    // "template" first, as Resolve does.
    const Json& t = j["template"];
    if (!t.is_string()) {
        ctx_.Error("\"template\" is a path text");
        return nullptr;
    }
    const std::string path = t.get<std::string>();
    std::string error;
    GameObject* root = TemplateForReference(path, error);
    if (!root) {
        ctx_.Error("cannot load template \"" + path + "\": " + error);
        return nullptr;
    }
    GameObject* go = root;
    // The path is searched from the template's root; without one the root itself is meant. dump()
    // in the error also copes with a value that is not text.
    if (const Json* sub = Member(j, "path")) {
        Transform* found = sub->is_string() ? root->GetTransform()->Find(sub->get<std::string>()) : nullptr;
        if (!found) {
            ctx_.Error("no object " + sub->dump() + " in template \"" + path + "\"");
            return nullptr;
        }
        go = found->GetGameObject();
    }
    return Pick(go, Member(j, "component"), Member(j, "index"), want, "template \"" + path + "\"");
}

Object* ContentBuilder::ResolveAsset(const std::string& path, const std::type_info& expected) {
    std::string error;
    Object* o = Assets::TryLoad(path, expected, error);
    if (!o) ctx_.Error("cannot load asset \"" + path + "\": " + error);
    return o;
}

// Settles the type to look for first, then scans the components. A named component overrides the
// field's type but must derive from it, so a field of a base type can ask for one particular
// derived type.
Object* ContentBuilder::Pick(GameObject* go, const Json* componentName, const Json* index,
                             const TypeInfo* want, const std::string& where) {
    const TypeInfo* gameObjectType = TypeRegistry::Of<GameObject>();
    const TypeInfo* type = want;
    if (componentName) {
        const TypeInfo* named = componentName->is_string()
                                    ? TypeRegistry::FindByName(componentName->get<std::string>())
                                    : nullptr;
        if (!named || !named->IsComponent()) {
            ctx_.Error("unknown component type " + componentName->dump());
            return nullptr;
        }
        if (want && want != gameObjectType && !named->IsA(want)) {
            ctx_.Error(named->FullName() + " does not fit a field of type " + want->FullName());
            return nullptr;
        }
        if (want == gameObjectType) {
            ctx_.Error("a game object field takes no \"component\"");
            return nullptr;
        }
        type = named;
    }
    // With no type to look for, or with GameObject, the object itself is the answer, and "index"
    // is not looked at.
    if (!type || type == gameObjectType) return go;
    int n = 0;
    if (index) {
        // A number written as 1.0 is refused too, as JSON holds it as a float.
        if (!index->is_number_integer() || index->get<int>() < 0) {
            ctx_.Error("\"index\" is a whole number of 0 or more");
            return nullptr;
        }
        n = index->get<int>();
    }
    // The index counts living components that fit the type, derived ones included. n-- stands last
    // so that others do not use it up: with components A, B, B and index 1 for B, A is passed
    // over, the first B lowers n to 0 and the second is returned.
    for (Component* c : go->Components()) {
        const TypeInfo* t = c->GetType();
        if (c->IsAlive() && t && t->IsA(type) && n-- == 0) return c;
    }
    ctx_.Error("no " + type->FullName() + " on " + where);
    return nullptr;
}

}  // namespace engine
