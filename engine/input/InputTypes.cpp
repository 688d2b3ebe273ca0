/*
 * Publishes the input enums and the axis record to the shared TypeRegistry under string names. One
 * function does it all: enums become lists of name and value pairs, and InputAxisDef becomes a
 * chain of field names bound to member pointers.
 */
#include "engine/input/InputTypes.h"

#include "engine/core/Reflect.h"
#include "engine/input/Cursor.h"
#include "engine/input/InputAxisDef.h"
#include "engine/input/KeyCode.h"
#include "engine/input/Touch.h"
#include "engine/input/VirtualInput.h"

namespace engine {

void RegisterInputTypes() {
    TypeRegistry& r = TypeRegistry::Instance();
// The # operator turns each key's identifier into its string, so KEY(Tab, 9) yields {"Tab",
// KeyCode::Tab}. A key added to DUNOR_KEYCODES is therefore registered with no edit here.
#define DUNOR_KEYCODE_MEMBER(name, value) {#name, KeyCode::name},
    r.Enum<KeyCode>("Engine.KeyCode", {DUNOR_KEYCODES(DUNOR_KEYCODE_MEMBER)});
#undef DUNOR_KEYCODE_MEMBER
    // Unlike the key codes, the lists from here on are written by hand, so a new enumerator has no
    // registered name until it is added here too.
    r.Enum<TouchPhase>("Engine.TouchPhase", {{"Began", TouchPhase::Began},
                                             {"Moved", TouchPhase::Moved},
                                             {"Stationary", TouchPhase::Stationary},
                                             {"Ended", TouchPhase::Ended},
                                             {"Canceled", TouchPhase::Canceled}});
    r.Enum<InputAxisType>("Engine.InputAxisType", {{"KeyOrMouseButton", InputAxisType::KeyOrMouseButton},
                                                   {"MouseMovement", InputAxisType::MouseMovement},
                                                   {"JoystickAxis", InputAxisType::JoystickAxis}});
    r.Enum<CursorLockMode>("Engine.CursorLockMode", {{"None", CursorLockMode::None},
                                                     {"Locked", CursorLockMode::Locked},
                                                     {"Confined", CursorLockMode::Confined}});
    r.Enum<ActiveInputMethod>("Engine.ActiveInputMethod", {{"Hardware", ActiveInputMethod::Hardware},
                                                           {"Touch", ActiveInputMethod::Touch}});
    // Strings and member pointers are paired by hand: a new member stays unregistered until it
    // gets a Field line, and renaming a member does not change its registered string.
    r.Type<InputAxisDef>("Engine.InputAxisDef")
        .Field("name", &InputAxisDef::name)
        .Field("descriptiveName", &InputAxisDef::descriptiveName)
        .Field("negativeButton", &InputAxisDef::negativeButton)
        .Field("positiveButton", &InputAxisDef::positiveButton)
        .Field("altNegativeButton", &InputAxisDef::altNegativeButton)
        .Field("altPositiveButton", &InputAxisDef::altPositiveButton)
        .Field("gravity", &InputAxisDef::gravity)
        .Field("dead", &InputAxisDef::dead)
        .Field("sensitivity", &InputAxisDef::sensitivity)
        .Field("snap", &InputAxisDef::snap)
        .Field("invert", &InputAxisDef::invert)
        .Field("type", &InputAxisDef::type)
        .Field("axis", &InputAxisDef::axis)
        .Field("joyNum", &InputAxisDef::joyNum);
}

}  // namespace engine
