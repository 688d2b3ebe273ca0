/*
 * Turns JSON object entries into live game objects. A first walk creates the objects and
 * components and sets names, tags, layers and active flags, while the fields of transforms and
 * components are queued in pending_ with their JSON path. AssignValues and then ResolveReferences
 * replay that queue, once the objects a reference may name exist. The queue points into the JSON
 * document, which must stay alive and unchanged until both have run. Mistakes in the content go to
 * the context as errors, and the walk goes on with the next key or entry.
 */
#include "engine/data/ContentBuilder.h"

#include <map>

#include "engine/core/Layers.h"
#include "engine/core/Reflect.h"
#include "engine/core/Runtime.h"
#include "engine/data/ProjectSettings.h"

namespace engine {

// One JSON path segment for the context's errors and for the deferred phases.
class ContentBuilder::Scope {
  public:
    Scope(ContentBuilder& b, std::string segment) : b_(b) { b_.PushPath(std::move(segment)); }
    ~Scope() { b_.PopPath(); }
    Scope(const Scope&) = delete;
    Scope& operator=(const Scope&) = delete;

  private:
    ContentBuilder& b_;
};

namespace {

std::string Index(size_t i) {
    return "[" + std::to_string(i) + "]";
}

const TypeInfo* TransformType() {
    return TypeRegistry::Of<Transform>();
}

}  // namespace

ContentBuilder::ContentBuilder(ContentContext& ctx, Runtime& runtime, Scene& scene, bool templateScope)
    : ctx_(ctx), runtime_(runtime), scene_(scene), templateScope_(templateScope) {
    // The resolver captures this builder, so the context must not resolve references once the
    // builder is gone.
    ctx_.SetResolver([this](const Json& j, const std::type_info& expected) { return Resolve(j, expected); });
}

// Keeps the context's path and path_ in step: the context names the place in errors raised now,
// and Defer copies path_ for errors raised in the later passes. The context is served first
// because the second line moves the text away.
void ContentBuilder::PushPath(std::string segment) {
    ctx_.Push(segment);
    path_.push_back(std::move(segment));
}

void ContentBuilder::PopPath() {
    ctx_.Pop();
    path_.pop_back();
}

// An entry with "template" becomes a copy of that template, any other a fresh object. Null means
// that nothing was built for the entry; the loops that call this ignore the result and go on.
GameObject* ContentBuilder::BuildObject(const Json& entry, Transform* parent) {
    if (!entry.is_object()) {
        ctx_.Error("an object is a JSON object, got " + detail::JsonTypeName(entry));
        return nullptr;
    }
    if (entry.contains("template")) return BuildInstance(entry, parent);
    GameObject* go = NewObject(entry, parent);
    Made(go, parent);
    ApplyObjectKeys(go, entry, false);
    return go;
}

void ContentBuilder::Made(GameObject* go, Transform* parent) {
    // Listed as soon as it exists, so that a build that fails part way can take it away again.
    if (go && !parent) roots_.push_back(go);
}

// Only parentless objects are in roots_, so children rely on their root to take them along. The
// queue is emptied as well, since it holds pointers to objects that are now gone.
void ContentBuilder::DestroyBuilt() {
    for (GameObject* root : roots_)
        if (IsAlive(root)) runtime_.DestroyImmediate(root);
    roots_.clear();
    pending_.clear();
}

// The transform's type must be known when the object is created, so "$type" is read ahead here,
// while the other transform fields wait in the queue. A bad type is reported and the object still
// gets made, with the plain Transform.
GameObject* ContentBuilder::NewObject(const Json& entry, Transform* parent) {
    std::string name = "GameObject";
    if (auto n = entry.find("name"); n != entry.end() && n->is_string()) name = n->get<std::string>();
    const TypeInfo* transformType = nullptr;
    if (auto t = entry.find("transform"); t != entry.end() && t->is_object()) {
        if (auto type = t->find("$type"); type != t->end()) {
            Scope a(*this, "transform");
            Scope b(*this, "$type");
            const TypeInfo* named =
                type->is_string() ? TypeRegistry::FindByName(type->get<std::string>()) : nullptr;
            if (!named || !named->IsA(TransformType()) || named->IsAbstract())
                ctx_.Error("unknown transform type " + type->dump());
            else if (named != TransformType())
                transformType = named;
        }
    }
    return runtime_.NewObject(std::move(name), &scene_, parent, transformType);
}

// The entry must hold "template", as BuildObject has checked: reading a missing key of a const
// JSON object is undefined.
GameObject* ContentBuilder::BuildInstance(const Json& entry, Transform* parent) {
    const Json& t = entry["template"];
    if (!t.is_string()) {
        Scope s(*this, "template");
        ctx_.Error("a template is named by its path, got " + detail::JsonTypeName(t));
        return nullptr;
    }
    const std::string path = t.get<std::string>();
    std::string error;
    GameObject* tpl = TemplateForInstance(path, error);
    if (!tpl) {
        Scope s(*this, "template");
        ctx_.Error("cannot load template \"" + path + "\": " + error);
        return nullptr;
    }
    GameObject* go = runtime_.Instantiate(tpl, parent, false);
    if (!go) return nullptr;
    // A copy made without a parent may land in another scene than the one being built, so it is
    // moved over. With a parent it is left where the parent put it.
    if (!parent && go->GetScene() != &scene_) runtime_.MoveToScene(go, &scene_);
    Made(go, parent);
    // Gives the copy the template's own name first, so that a "name" in the entry, applied next,
    // wins.
    go->SetName(tpl->GetName());
    // The copy already has its components, so the entry's components are matched against them
    // before new ones are added. This runs before the overrides, whose paths therefore see renamed
    // and added children.
    ApplyObjectKeys(go, entry, true);

    auto overrides = entry.find("overrides");
    if (overrides == entry.end()) return go;
    Scope s(*this, "overrides");
    if (!overrides->is_object()) {
        ctx_.Error("overrides are an object from path to changes, got " + detail::JsonTypeName(*overrides));
        return go;
    }
    for (auto it = overrides->begin(); it != overrides->end(); ++it) {
        Scope key(*this, it.key());
        GameObject* target = go;
        // An empty key or "." means the instance's root; any other key is a path below it.
        if (!it.key().empty() && it.key() != ".") {
            Transform* found = go->GetTransform()->Find(it.key());
            if (!found) {
                ctx_.Error("no object \"" + it.key() + "\" in template \"" + path + "\"");
                continue;
            }
            target = found->GetGameObject();
        }
        if (!it.value().is_object()) {
            ctx_.Error("an override is a JSON object, got " + detail::JsonTypeName(it.value()));
            continue;
        }
        // ApplyObjectKeys skips both keys in an entry that holds "template", so without this check
        // a nested template would be dropped without a word.
        if (it.value().contains("template") || it.value().contains("overrides")) {
            ctx_.Error("an override cannot hold \"template\" or \"overrides\"");
            continue;
        }
        ApplyObjectKeys(target, it.value(), true);
    }
    return go;
}

// Name, tag, layer and active take effect at once, transform and component fields are only queued,
// and children are built recursively. With isOverride the object existed before this entry, so its
// transform type is fixed and component entries first look for a component to change.
void ContentBuilder::ApplyObjectKeys(GameObject* go, const Json& entry, bool isOverride) {
    if (!go) return;
    const bool isInstance = entry.contains("template");
    for (auto it = entry.begin(); it != entry.end(); ++it) {
        const std::string& key = it.key();
        const Json& v = it.value();
        if (isInstance && (key == "template" || key == "overrides")) continue;
        Scope s(*this, key);
        if (key == "name") {
            if (v.is_string())
                go->SetName(v.get<std::string>());
            else
                ctx_.Error("expected a text, got " + detail::JsonTypeName(v));
        } else if (key == "tag") {
            if (!v.is_string()) {
                ctx_.Error("expected a text, got " + detail::JsonTypeName(v));
                continue;
            }
            // An undefined tag is reported but still set.
            if (!ProjectSettings::HasTag(v.get<std::string>()))
                ctx_.Error("tag \"" + v.get<std::string>() + "\" is not defined in the project settings");
            go->SetTag(v.get<std::string>());
        } else if (key == "layer") {
            // Stays -1 for a value that is neither a text nor a whole number, such as 1.5, so the
            // one range check below reports that case too.
            int layer = -1;
            if (v.is_string())
                layer = Layers::NameToLayer(v.get<std::string>());
            else if (v.is_number_integer())
                layer = v.get<int>();
            if (layer < 0 || layer >= Layers::kCount)
                ctx_.Error("unknown layer " + v.dump());
            else
                go->SetLayer(layer);
        } else if (key == "active") {
            if (v.is_boolean())
                go->SetActive(v.get<bool>());
            else
                ctx_.Error("expected a flag, got " + detail::JsonTypeName(v));
        } else if (key == "transform") {
            if (!v.is_object()) {
                ctx_.Error("expected an object, got " + detail::JsonTypeName(v));
                continue;
            }
            Transform* t = go->GetTransform();
            const TypeInfo* type = t->GetType() ? t->GetType() : TransformType();
            if (isOverride && v.contains("$type")) {
                const Json& named = v["$type"];
                const TypeInfo* want =
                    named.is_string() ? TypeRegistry::FindByName(named.get<std::string>()) : nullptr;
                // Only reports the mismatch: the fields are still queued and read by the type the
                // transform really has. An unknown type name gives a null `want` and ends up here
                // as well.
                if (want != type) ctx_.Error("the transform type of an existing object cannot change");
            }
            Defer(t, type, v);
        } else if (key == "components") {
            AddComponents(go, v, isOverride);
        } else if (key == "children") {
            if (!v.is_array()) {
                ctx_.Error("expected an array, got " + detail::JsonTypeName(v));
                continue;
            }
            // The depth counts open "children" arrays. With a limit of 100, the outermost array is
            // entered at depth 0 and the hundredth at 99; one nested below that is refused, which
            // bounds the recursion through BuildObject.
            if (childDepth_ >= kMaxChildDepth) {
                ctx_.Error("children nest deeper than " + std::to_string(kMaxChildDepth) + " levels");
                continue;
            }
            ++childDepth_;
            for (size_t i = 0; i < v.size(); ++i) {
                Scope index(*this, Index(i));
                BuildObject(v[i], go->GetTransform());
            }
            --childDepth_;
        } else if (key == "overrides") {
            ctx_.Error("overrides belong to a template instance");
        } else {
            ctx_.Error("unknown key of an object");
        }
    }
}

void ContentBuilder::AddComponents(GameObject* go, const Json& list, bool matchExisting) {
    if (!list.is_array()) {
        ctx_.Error("expected an array, got " + detail::JsonTypeName(list));
        return;
    }
    // Counts the entries seen per type, to pair them with existing components in order. Take an
    // object with one component of type A and a list with two A entries: the first has wanted = 0
    // and changes the existing one, the second has wanted = 1, finds no match and adds a new A.
    std::map<const TypeInfo*, int> matched;
    for (size_t i = 0; i < list.size(); ++i) {
        Scope s(*this, Index(i));
        const Json& entry = list[i];
        auto t = entry.is_object() ? entry.find("$type") : entry.end();
        if (!entry.is_object() || t == entry.end() || !t->is_string()) {
            ctx_.Error("a component is an object with \"$type\"");
            continue;
        }
        const std::string name = t->get<std::string>();
        const TypeInfo* type = TypeRegistry::FindByName(name);
        if (!type) {
            Scope st(*this, "$type");
            ctx_.Error("unknown type \"" + name + "\"");
            continue;
        }
        // Transforms count as components too, but an object's transform is made together with it
        // and must not be added again.
        if (!type->IsComponent() || type->IsA(TransformType())) {
            Scope st(*this, "$type");
            ctx_.Error(type->IsComponent() ? "the transform is given under \"transform\""
                                           : "\"" + name + "\" is not a component type");
            continue;
        }
        Component* c = nullptr;
        if (matchExisting) {
            // The n-th entry of a type changes the n-th component of exactly that type.
            int wanted = matched[type]++;
            for (Component* existing : go->Components())
                if (existing->IsAlive() && existing->GetType() == type && wanted-- == 0) {
                    c = existing;
                    break;
                }
        }
        if (!c) {
            if (type->IsAbstract()) {
                Scope st(*this, "$type");
                ctx_.Error("type \"" + name + "\" cannot be created");
                continue;
            }
            c = go->AddComponent(*type);
            if (!c) continue;
        }
        Defer(c, type, entry);
    }
}

// Keeps the address of the JSON fields, not a copy. The path is copied, because path_ will have
// been unwound by the time the fields are read.
void ContentBuilder::Defer(Object* target, const TypeInfo* type, const Json& fields) {
    if (target && type) pending_.push_back(Pending{target, type, &fields, path_});
}

// Runs one pass over one queued target. The saved path is pushed back onto the context around the
// reads, so that errors name the same place as during the build; the pops at the end must match
// those pushes.
void ContentBuilder::ReadFields(const Pending& p, bool references) {
    // The target may have been destroyed since it was queued.
    if (!IsAlive(p.target)) return;
    if (references && !p.type->HasReferenceFields()) return;
    for (const std::string& seg : p.path) ctx_.Push(seg);
    ctx_.phase = references ? ReadContext::Phase::References : ReadContext::Phase::Values;
    for (auto it = p.fields->begin(); it != p.fields->end(); ++it) {
        if (it.key() == "$type") continue;
        PathScope key(ctx_, it.key());
        const TypeInfo* level = nullptr;
        // FindField also yields the type that declares the field, which may be a base of the
        // target's type. FromObject then turns the target into the address the field's reader
        // expects for that type.
        const FieldInfo* f = p.type->FindField(it.key(), &level);
        if (!f) {
            // Both passes can meet the same unknown key; reporting it in the value pass alone
            // avoids a second error.
            if (!references) ctx_.Error("unknown field of " + p.type->FullName());
            continue;
        }
        // The value pass reads every known field, including those with references; the context's
        // phase tells the reader which pass it is in.
        if (references && !f->Codec().HasReferences()) continue;
        void* self = level->FromObject(p.target);
        if (!self) continue;
        // A reader that throws costs only its own field: the error is reported and the next field
        // is read.
        try {
            f->Read(self, it.value(), ctx_);
        } catch (const std::exception& e) {
            ctx_.Error(e.what());
        }
    }
    for (size_t i = 0; i < p.path.size(); ++i) ctx_.Pop();
}

void ContentBuilder::AssignValues() {
    for (const Pending& p : pending_) ReadFields(p, false);
}

// Must follow AssignValues. The phase is put back to Values afterwards, since ReadFields leaves it
// at the last one used.
void ContentBuilder::ResolveReferences() {
    for (const Pending& p : pending_) ReadFields(p, true);
    ctx_.phase = ReadContext::Phase::Values;
}

// Searches only the roots this builder made, not the rest of the scene. In a scene,
// "Car/Body/Door" looks for a root named "Car" and then for "Body/Door" below it. When several
// roots share the name, the search goes on until one of them has the rest of the path; a path
// without a slash gives the first live root of that name.
GameObject* ContentBuilder::FindPath(const std::string& path) const {
    if (templateScope_) {
        if (roots_.empty()) return nullptr;
        if (path.empty() || path == ".") return roots_.front();
        Transform* t = roots_.front()->GetTransform()->Find(path);
        return t ? t->GetGameObject() : nullptr;
    }
    const size_t slash = path.find('/');
    const std::string first = path.substr(0, slash);
    for (GameObject* root : roots_) {
        if (!IsAlive(root) || root->GetName() != first) continue;
        if (slash == std::string::npos) return root;
        if (Transform* t = root->GetTransform()->Find(path.substr(slash + 1))) return t->GetGameObject();
    }
    return nullptr;
}

}  // namespace engine
