// Number and text forms of the JSON graph, and its compact printer.
#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <limits>

#include "engine/data/GraphCodec.h"

namespace engine::graph {

namespace {

// The first value a double must reach to round to infinity instead of the largest float.
constexpr double kSingleOverflow = 3.4028235677973366e38;

// Writes the shortest decimal text that reads back as the same double. NaN and the infinities
// throw, so they must already have become strings, as SingleJson and DoubleJson make them.
void AppendNumber(std::string& out, double d) {
    if (!std::isfinite(d)) throw JsonException("a number that is not finite cannot be written");
    char buf[64];
    auto [end, ec] = std::to_chars(buf, buf + sizeof buf, d);
    if (ec != std::errc()) throw JsonException("cannot print a number");
    std::string_view text(buf, static_cast<size_t>(end - buf));
    out.append(text);
    // Keeps a whole value a float when the text is parsed again: 3.0 prints as "3" and becomes
    // "3.0", while "1e+30" already has its mark.
    if (text.find_first_of(".eE") == std::string_view::npos) out.append(".0");
}

bool ValidUtf8(std::string_view s) {
    // Indexed by the count of continuation bytes: the smallest code point that needs that many. A
    // smaller one is an overlong form, such as C0 80, which decodes to 0 with one extra byte.
    static constexpr uint32_t kMin[] = {0, 0x80, 0x800, 0x10000};
    size_t i = 0;
    while (i < s.size()) {
        const auto c = static_cast<unsigned char>(s[i]);
        if (c < 0x80) {
            ++i;
            continue;
        }
        size_t extra = 0;
        uint32_t cp = 0;
        if ((c >> 5) == 0x6)
            extra = 1, cp = c & 0x1f;
        else if ((c >> 4) == 0xe)
            extra = 2, cp = c & 0x0f;
        else if ((c >> 3) == 0x1e)
            extra = 3, cp = c & 0x07;
        else
            return false;
        // The last continuation byte sits at i + extra, so a sequence cut off by the end of the
        // text is refused before it is read.
        if (i + extra >= s.size()) return false;
        for (size_t k = 1; k <= extra; ++k) {
            const auto cc = static_cast<unsigned char>(s[i + k]);
            if ((cc >> 6) != 0x2) return false;
            cp = (cp << 6) | (cc & 0x3f);
        }
        // Lead bytes up to F7 get this far, so the upper limit is checked here, together with
        // overlong forms and surrogate halves. E2 82 AC gives 0x20AC, above the 0x800 minimum, and
        // passes.
        if (cp < kMin[extra] || cp > 0x10ffff || (cp >= 0xd800 && cp <= 0xdfff)) return false;
        i += extra + 1;
    }
    return true;
}

// Validates before adding anything; bytes from 0x80 up are then copied unescaped.
void AppendString(std::string& out, const std::string& s) {
    if (!ValidUtf8(s)) throw JsonException("text that is not UTF-8 cannot be written");
    out.push_back('"');
    for (char ch : s) {
        // Where char is signed, bytes from 0x80 up are negative and would pass the control
        // character test below.
        const auto c = static_cast<unsigned char>(ch);
        switch (ch) {
            case '"':
                out.append("\\\"");
                break;
            case '\\':
                out.append("\\\\");
                break;
            case '\b':
                out.append("\\b");
                break;
            case '\f':
                out.append("\\f");
                break;
            case '\n':
                out.append("\\n");
                break;
            case '\r':
                out.append("\\r");
                break;
            case '\t':
                out.append("\\t");
                break;
            default:
                if (c < 0x20) {
                    char buf[8];
                    std::snprintf(buf, sizeof buf, "\\u%04x", c);
                    out.append(buf);
                } else {
                    out.push_back(ch);
                }
        }
    }
    out.push_back('"');
}

// Recurses once per nesting level, so the depth of the graph is bounded by the call stack.
// Integers print without a fraction and floats with a point or exponent, which keeps the two kinds
// apart.
void Dump(std::string& out, const Json& j) {
    switch (j.type()) {
        case Json::value_t::null:
            out.append("null");
            break;
        case Json::value_t::boolean:
            out.append(j.get<bool>() ? "true" : "false");
            break;
        case Json::value_t::number_integer:
            out.append(std::to_string(j.get<int64_t>()));
            break;
        case Json::value_t::number_unsigned:
            out.append(std::to_string(j.get<uint64_t>()));
            break;
        case Json::value_t::number_float:
            AppendNumber(out, j.get<double>());
            break;
        case Json::value_t::string:
            AppendString(out, j.get_ref<const std::string&>());
            break;
        case Json::value_t::array: {
            out.push_back('[');
            bool first = true;
            for (const Json& e : j) {
                if (!first) out.push_back(',');
                first = false;
                Dump(out, e);
            }
            out.push_back(']');
            break;
        }
        case Json::value_t::object: {
            out.push_back('{');
            bool first = true;
            for (auto it = j.begin(); it != j.end(); ++it) {
                if (!first) out.push_back(',');
                first = false;
                AppendString(out, it.key());
                out.push_back(':');
                Dump(out, it.value());
            }
            out.push_back('}');
            break;
        }
        default:
            // Binary and discarded values end up here.
            throw JsonException("a value of this kind cannot be written");
    }
}

Json NonFinite(double d) {
    if (std::isnan(d)) return "NaN";
    return d > 0 ? "Infinity" : "-Infinity";
}

}  // namespace

// The text is built in a local, so a throw from a nested value leaves the caller with no partial
// output.
std::string DumpCompact(const Json& j) {
    std::string out;
    Dump(out, j);
    return out;
}

// Goes through decimal text so that the double prints as briefly as the float: 0.1f becomes 0.1,
// where plain widening would give 0.10000000149011612.
Json SingleJson(float f) {
    if (!std::isfinite(f)) return NonFinite(f);
    char buf[48];
    std::snprintf(buf, sizeof buf, "%.7g", static_cast<double>(f));
    // Seven digits name the float in all but a few cases (the largest float among them); those keep
    // their shortest round-trip form instead, so that every float reads back as itself.
    if (std::strtof(buf, nullptr) != f) {
        // to_chars writes no terminator, so one byte is held back for the one strtod needs.
        auto [end, ec] = std::to_chars(buf, buf + sizeof buf - 1, f);
        *end = '\0';
        (void)ec;
    }
    return std::strtod(buf, nullptr);
}

Json DoubleJson(double d) {
    if (!std::isfinite(d)) return NonFinite(d);
    return d;
}

// Casting a finite double beyond float range is undefined, so those values are settled first. The
// largest float is stored by SingleJson as 3.4028235e38, slightly above its exact value, and must
// come back as itself; 1e39 becomes infinity.
float ToSingle(double d) {
    if (std::isfinite(d) && std::fabs(d) > std::numeric_limits<float>::max()) {
        const float big = std::fabs(d) < kSingleOverflow ? std::numeric_limits<float>::max()
                                                         : std::numeric_limits<float>::infinity();
        return d < 0 ? -big : big;
    }
    return static_cast<float>(d);
}

// An array must have exactly n numbers. An object may omit names, whose slots in `out` keep what
// the caller put there, and its unknown names are ignored. After a false return, earlier slots may
// already be overwritten.
bool ReadFloats(float* out, const Json& j, const char* const* names, int n) {
    if (j.is_array()) {
        if (static_cast<int>(j.size()) != n) return false;
        for (int i = 0; i < n; ++i) {
            double d = 0;
            if (!Reader::Number(j[i], d)) return false;
            out[i] = ToSingle(d);
        }
        return true;
    }
    if (!j.is_object()) return false;
    for (int i = 0; i < n; ++i) {
        auto it = j.find(names[i]);
        if (it == j.end()) continue;
        double d = 0;
        if (!Reader::Number(*it, d)) return false;
        out[i] = ToSingle(d);
    }
    return true;
}

// Always writes the object form, with members in the order of `names`.
Json WriteFloats(const float* in, const char* const* names, int n) {
    Json o = Json::object();
    for (int i = 0; i < n; ++i) o[names[i]] = SingleJson(in[i]);
    return o;
}

}  // namespace engine::graph
