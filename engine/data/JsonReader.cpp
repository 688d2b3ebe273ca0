#include "engine/data/JsonReader.h"

#include <unordered_map>
#include <utility>
#include <vector>

#include <nlohmann/json.hpp>

namespace engine {

namespace {

// Objects this wide look keys up by hash; narrower ones by a scan, which is cheaper for them.
constexpr size_t kHashFrom = 16;

// Builds the document itself rather than through the library's own builder: that one inserts
// members into the ordered object one by one, and every growth of the object copies the members
// already in it, deep members included, which makes a deep member followed by keys quadratic.
class Builder {
  public:
    explicit Builder(int maxDepth) : maxDepth_(maxDepth) {}

    bool null() { return Add(Json(nullptr)); }
    bool boolean(bool v) { return Add(Json(v)); }
    bool number_integer(Json::number_integer_t v) { return Add(Json(v)); }
    bool number_unsigned(Json::number_unsigned_t v) { return Add(Json(v)); }
    bool number_float(Json::number_float_t v, const std::string&) { return Add(Json(v)); }
    bool string(std::string& v) { return Add(Json(std::move(v))); }
    bool binary(Json::binary_t&) { return Fail("binary values are not JSON"); }

    bool start_object(std::size_t) { return Open(true); }
    bool key(std::string& k) {
        stack_.back().key = std::move(k);
        return true;
    }
    bool end_object() {
        Frame f = std::move(stack_.back());
        stack_.pop_back();
        Json o = Json::object();
        auto& members = static_cast<Json::object_t::Container&>(o.get_ref<Json::object_t&>());
        members.reserve(f.members.size());
        // Emplaced straight into the reserved storage: nothing already in it is moved or copied.
        for (auto& [k, v] : f.members) members.emplace_back(std::move(k), std::move(v));
        return Add(std::move(o));
    }
    bool start_array(std::size_t) { return Open(false); }
    bool end_array() {
        Frame f = std::move(stack_.back());
        stack_.pop_back();
        return Add(std::move(f.items));
    }

    bool parse_error(std::size_t, const std::string&, const nlohmann::detail::exception& e) {
        std::string what = e.what();
        // Drop the library's "[json.exception.parse_error.101] " prefix.
        if (auto close = what.find("] "); what.rfind("[json.", 0) == 0 && close != std::string::npos)
            what.erase(0, close + 2);
        return Fail(what);
    }

    std::optional<Json> Take() { return std::move(root_); }
    JsonReadError& Error() { return error_; }

  private:
    struct Frame {
        bool object = false;
        std::vector<std::pair<std::string, Json>> members;
        std::unordered_map<std::string, size_t> index;
        Json items = Json::array();
        std::string key;
    };

    bool Open(bool object) {
        if (static_cast<int>(stack_.size()) >= maxDepth_)
            return Fail("nested deeper than " + std::to_string(maxDepth_) + " levels");
        Frame f;
        f.object = object;
        stack_.push_back(std::move(f));
        return true;
    }

    bool Add(Json v) {
        if (stack_.empty()) {
            root_ = std::move(v);
            return true;
        }
        Frame& f = stack_.back();
        if (!f.object) {
            f.items.get_ref<Json::array_t&>().push_back(std::move(v));
            return true;
        }
        if (const size_t at = Find(f); at < f.members.size()) {
            f.members[at].second = std::move(v);
            return true;
        }
        if (f.members.size() + 1 == kHashFrom)
            for (size_t i = 0; i < f.members.size(); ++i) f.index.emplace(f.members[i].first, i);
        if (f.members.size() + 1 >= kHashFrom) f.index.emplace(f.key, f.members.size());
        f.members.emplace_back(std::move(f.key), std::move(v));
        return true;
    }

    // The member named by the current key, or the member count when there is none.
    static size_t Find(const Frame& f) {
        if (f.members.size() >= kHashFrom) {
            auto it = f.index.find(f.key);
            return it == f.index.end() ? f.members.size() : it->second;
        }
        size_t i = 0;
        while (i < f.members.size() && f.members[i].first != f.key) ++i;
        return i;
    }

    bool Fail(const std::string& message) {
        error_.message = message;
        error_.path = Path();
        return false;
    }

    std::string Path() const {
        std::string p;
        for (const Frame& f : stack_) {
            if (f.object) {
                if (f.key.empty()) continue;
                if (!p.empty()) p += '.';
                p += f.key;
            } else {
                p += "[" + std::to_string(f.items.size()) + "]";
            }
        }
        return p;
    }

    int maxDepth_;
    std::vector<Frame> stack_;
    std::optional<Json> root_;
    JsonReadError error_;
};

}  // namespace

std::optional<Json> ReadJson(std::string_view text, int maxDepth, JsonReadError* error) {
    Builder b(maxDepth);
    bool ok = false;
    try {
        ok = Json::sax_parse(text.begin(), text.end(), &b);
    } catch (const std::exception& e) {
        b.Error().message = e.what();
    }
    if (ok) return b.Take();
    if (error) *error = std::move(b.Error());
    return std::nullopt;
}

}  // namespace engine
