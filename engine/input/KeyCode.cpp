/*
 * Translates keys between the KeyCode number, the binding name that settings write and the enum
 * member's own name. Two constant tables drive it, one generated from DUNOR_KEYCODES and one
 * written by hand, while runs such as keypad digits and function keys are computed from the first
 * key of the run. Parsing tries the forms in a fixed order, and the binding name of a listed key
 * other than None parses back to that key.
 */
#include "engine/input/KeyCode.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <cstring>

namespace engine {

namespace {

struct EnumEntry {
    const char* name;
    int value;
};

#define DUNOR_KEYCODE_ENTRY(name, value) {#name, value},
constexpr EnumEntry kEnumEntries[] = {DUNOR_KEYCODES(DUNOR_KEYCODE_ENTRY)};
#undef DUNOR_KEYCODE_ENTRY

// Binding names that are not simply the lower-case character of the key.
struct BindingName {
    const char* name;
    KeyCode key;
};
// Order matters where a key has two names: KeyCodeBindingName returns the first match, so Return
// is written as "return" although "enter" is read as well.
constexpr BindingName kBindingNames[] = {
    {"backspace", KeyCode::Backspace},
    {"tab", KeyCode::Tab},
    {"clear", KeyCode::Clear},
    {"return", KeyCode::Return},
    {"enter", KeyCode::Return},
    {"pause", KeyCode::Pause},
    {"escape", KeyCode::Escape},
    {"space", KeyCode::Space},
    {"delete", KeyCode::Delete},
    {"up", KeyCode::UpArrow},
    {"down", KeyCode::DownArrow},
    {"right", KeyCode::RightArrow},
    {"left", KeyCode::LeftArrow},
    {"insert", KeyCode::Insert},
    {"home", KeyCode::Home},
    {"end", KeyCode::End},
    {"page up", KeyCode::PageUp},
    {"page down", KeyCode::PageDown},
    {"numlock", KeyCode::Numlock},
    {"caps lock", KeyCode::CapsLock},
    {"scroll lock", KeyCode::ScrollLock},
    {"right shift", KeyCode::RightShift},
    {"left shift", KeyCode::LeftShift},
    {"right ctrl", KeyCode::RightControl},
    {"left ctrl", KeyCode::LeftControl},
    {"right alt", KeyCode::RightAlt},
    {"left alt", KeyCode::LeftAlt},
    {"right cmd", KeyCode::RightCommand},
    {"left cmd", KeyCode::LeftCommand},
    {"left super", KeyCode::LeftWindows},
    {"right super", KeyCode::RightWindows},
    {"alt gr", KeyCode::AltGr},
    {"help", KeyCode::Help},
    {"print screen", KeyCode::Print},
    {"sys req", KeyCode::SysReq},
    {"break", KeyCode::Break},
    {"menu", KeyCode::Menu},
    {"[.]", KeyCode::KeypadPeriod},
    {"[/]", KeyCode::KeypadDivide},
    {"[*]", KeyCode::KeypadMultiply},
    {"[-]", KeyCode::KeypadMinus},
    {"[+]", KeyCode::KeypadPlus},
    {"[enter]", KeyCode::KeypadEnter},
    {"[=]", KeyCode::KeypadEquals},
};

std::string Lower(std::string_view s) {
    std::string out(s);
    // Taking unsigned char keeps std::tolower defined for bytes above 127, which a signed char
    // would pass as negative numbers.
    std::transform(out.begin(), out.end(), out.begin(), [](unsigned char c) { return std::tolower(c); });
    return out;
}

// Accepts the prefix followed by one or more decimal digits and nothing else: with prefix "mouse
// ", "mouse 2" gives 2, while "mouse " and "mouse 2x" fail. After a failure n may hold a partial
// number, so read it only on true.
bool ParseTrailingNumber(std::string_view s, std::string_view prefix, int& n) {
    if (s.size() <= prefix.size() || s.substr(0, prefix.size()) != prefix) return false;
    n = 0;
    for (char c : s.substr(prefix.size())) {
        if (c < '0' || c > '9') return false;
        n = n * 10 + (c - '0');
    }
    return true;
}

}  // namespace

// Case is folded once up front, so "A" becomes "a" and matches KeyCode::A, 97. On failure out
// keeps its old value.
bool KeyCodeFromName(std::string_view name, KeyCode& out) {
    const std::string s = Lower(name);
    if (s.empty()) return false;
    if (s.size() == 1) {
        const char c = s[0];
        // Printable ASCII keys carry their character as their number.
        for (const EnumEntry& e : kEnumEntries)
            if (e.value == static_cast<unsigned char>(c) && e.value >= 32 && e.value < 127) {
                out = static_cast<KeyCode>(e.value);
                return true;
            }
    }
    for (const BindingName& b : kBindingNames)
        if (s == b.name) {
            out = b.key;
            return true;
        }
    int n = 0;
    if (s.size() == 3 && s[0] == '[' && s[2] == ']' && s[1] >= '0' && s[1] <= '9') {
        // The keypad digits are numbered in sequence, so "[5]" gives 256 + 5 = 261, Keypad5.
        // Bracketed signs such as "[.]" were already matched in the table.
        out = static_cast<KeyCode>(static_cast<int>(KeyCode::Keypad0) + (s[1] - '0'));
        return true;
    }
    if (ParseTrailingNumber(s, "mouse ", n) && n <= 6) {
        out = MouseButtonKey(n);
        return true;
    }
    if (ParseTrailingNumber(s, "joystick button ", n) && n <= 19) {
        out = JoystickButtonKey(n);
        return true;
    }
    if (ParseTrailingNumber(s, "f", n) && n >= 1 && n <= 15) {
        // Function keys count from 1, hence the minus one: "f5" gives 282 + 5 - 1 = 286. A lone
        // "f" has already matched the letter key.
        out = static_cast<KeyCode>(static_cast<int>(KeyCode::F1) + n - 1);
        return true;
    }
    // Enum names come last and are folded too, so "LeftShift" compares as "leftshift". "none"
    // succeeds here and yields KeyCode::None.
    for (const EnumEntry& e : kEnumEntries)
        if (s == Lower(e.name)) {
            out = static_cast<KeyCode>(e.value);
            return true;
        }
    return false;
}

std::string KeyCodeBindingName(KeyCode key) {
    const int v = static_cast<int>(key);
    if (key == KeyCode::None) return {};
    // The table goes first so that Space yields "space"; the character range below starts after 32
    // for the same reason.
    for (const BindingName& b : kBindingNames)
        if (b.key == key) return b.name;
    if (v > 32 && v < 127) return std::string(1, static_cast<char>(v));
    if (key >= KeyCode::Keypad0 && key <= KeyCode::Keypad9)
        return "[" + std::to_string(v - static_cast<int>(KeyCode::Keypad0)) + "]";
    if (key >= KeyCode::F1 && key <= KeyCode::F15)
        return "f" + std::to_string(v - static_cast<int>(KeyCode::F1) + 1);
    if (key >= KeyCode::Mouse0 && key <= KeyCode::Mouse6)
        return "mouse " + std::to_string(v - static_cast<int>(KeyCode::Mouse0));
    if (key >= KeyCode::JoystickButton0 && key <= KeyCode::JoystickButton19)
        return "joystick button " + std::to_string(v - static_cast<int>(KeyCode::JoystickButton0));
    // The listed keys have all returned by now, so a number that gets here is not in
    // DUNOR_KEYCODES and comes out as "none".
    return Lower(KeyCodeEnumName(key));
}

const char* KeyCodeEnumName(KeyCode key) {
    for (const EnumEntry& e : kEnumEntries)
        if (e.value == static_cast<int>(key)) return e.name;
    return "None";
}

}  // namespace engine
