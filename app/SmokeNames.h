#pragma once

#include <cstddef>
#include <map>
#include <optional>
#include <string>
#include <vector>

namespace app {

// The script name of an enum value, for the smoke steps' failure texts; "?" for a value the table lacks.
template <class E>
std::string NameOf(const std::map<std::string, E>& names, E value) {
    for (const auto& [name, v] : names)
        if (v == value) return name;
    return "?";
}

// Whether the step `w` is one of `words` (a step's name -> its count of words, the name included): empty
// when it is none of them, false with `problem` said when it has too few words, else true.
inline std::optional<bool> KnownStep(const std::map<std::string, size_t>& words,
                                     const std::vector<std::string>& w, std::string& problem) {
    const auto found = words.find(w[0]);
    if (found == words.end()) return std::nullopt;
    if (w.size() >= found->second) return true;
    problem = "the step needs " + std::to_string(found->second - 1) + " argument(s)";
    return false;
}

}  // namespace app
