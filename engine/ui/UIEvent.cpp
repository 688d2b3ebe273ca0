/*
 * Runs the calls that scene data binds to UI events. UIEvent::Invoke turns its value into a Value
 * and hands it to InvokePersistent, which goes through the stored calls in order before the
 * run-time listeners get their turn. Each call picks its argument and reaches its target's method
 * by name through the runtime.
 */
#include "engine/ui/UIEvent.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Runtime.h"
#include "engine/core/TypeRegistry.h"

namespace engine {

namespace {
// Numbers count as true when they are not zero, so 2 and 0.5 give true. Text, an object or an
// empty value gives false, even the text "true".
bool AsBool(const Value& v) {
    if (auto* b = std::get_if<bool>(&v)) return *b;
    if (auto* i = std::get_if<int>(&v)) return *i != 0;
    if (auto* f = std::get_if<float>(&v)) return *f != 0;
    return false;
}

bool HasRegisteredMethod(const Object* o, const std::string& name) {
    const TypeInfo* t = o->GetType();
    return t && t->FindMethod(name);
}
}  // namespace

void PersistentCall::Invoke(const Value& eventValue) const {
    Object* t = target.Get();
    if (!t) {
        // A target that was never set is skipped silently; the warning is kept for one that was
        // set and no longer resolves.
        if (target.WasSet()) Log::Warning("UI event target of " + method + " is gone; the call is skipped");
        return;
    }
    const Value& arg = dynamic ? eventValue : argument.value;
    // A registered method takes precedence over the two built-in names below. Any other
    // unregistered name still goes on to CallMethod.
    if (!HasRegisteredMethod(t, method)) {
        if (auto* go = dynamic_cast<GameObject*>(t); go && method == "SetActive") {
            go->SetActive(AsBool(arg));
            return;
        }
        if (auto* c = dynamic_cast<Component*>(t); c && method == "SetEnabled") {
            c->SetEnabled(AsBool(arg));
            return;
        }
    }
    Runtime::Get().CallMethod(t, method, arg);
}

std::string UIEventBase::GetPersistentMethodName(int index) const {
    if (index < 0 || index >= GetPersistentEventCount()) return {};
    return persistentCalls[index].method;
}

Object* UIEventBase::GetPersistentTarget(int index) const {
    // Null can therefore mean a bad index as well as a target that no longer resolves.
    if (index < 0 || index >= GetPersistentEventCount()) return nullptr;
    return persistentCalls[index].target.Get();
}

void UIEventBase::AddPersistentCall(Object* target, std::string method, Value argument, bool dynamic) {
    PersistentCall c;
    c.target = target;
    c.method = std::move(method);
    c.argument.value = std::move(argument);
    c.dynamic = dynamic;
    persistentCalls.push_back(std::move(c));
}

void UIEventBase::InvokePersistent(const Value& eventValue) const {
    // A call may change the list (a panel reloading its bindings): walk a copy.
    const std::vector<PersistentCall> calls = persistentCalls;
    for (const PersistentCall& c : calls) c.Invoke(eventValue);
}

}  // namespace engine
