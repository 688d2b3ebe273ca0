#pragma once

#include <map>
#include <string>

namespace app {

// The script name of an enum value, for the smoke steps' failure texts; "?" for a value the table lacks.
template <class E>
std::string NameOf(const std::map<std::string, E>& names, E value) {
    for (const auto& [name, v] : names)
        if (v == value) return name;
    return "?";
}

}  // namespace app
