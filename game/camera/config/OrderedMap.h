/*
 * Keeps key and value pairs in one vector, in the order the keys were first added. Adding goes
 * through Find first, so a key is not added twice. Appending may move the entries and erasing
 * shifts the later ones, so a pointer, reference or iterator into the map must not be used after
 * either.
 */
#pragma once

#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace DunorGame::CameraSystem {

// A map from text keys that keeps insertion order; small, so lookups walk the entries.
template <class V>
class OrderedMap {
  public:
    using Entry = std::pair<std::string, V>;

    V* Find(std::string_view key) {
        for (Entry& e : entries_)
            if (e.first == key) return &e.second;
        return nullptr;
    }
    const V* Find(std::string_view key) const {
        for (const Entry& e : entries_)
            if (e.first == key) return &e.second;
        return nullptr;
    }
    bool Contains(std::string_view key) const { return Find(key) != nullptr; }
    // The entry's value, appended (default-constructed) when missing.
    V& operator[](const std::string& key) {
        if (V* v = Find(key)) return *v;
        entries_.emplace_back(key, V{});
        return entries_.back().second;
    }
    // A known key keeps its place and gets the new value; a missing one is first appended empty,
    // so V must be default-constructible.
    void Set(const std::string& key, V value) { (*this)[key] = std::move(value); }
    bool Erase(std::string_view key) {
        for (auto it = entries_.begin(); it != entries_.end(); ++it)
            if (it->first == key) {
                entries_.erase(it);
                // Leaves at once, because the erase has invalidated the iterator.
                return true;
            }
        return false;
    }
    void Clear() { entries_.clear(); }
    size_t Size() const { return entries_.size(); }
    bool Empty() const { return entries_.empty(); }
    // No range check: i must be below Size().
    const Entry& At(size_t i) const { return entries_[i]; }
    Entry& At(size_t i) { return entries_[i]; }
    auto begin() { return entries_.begin(); }
    auto end() { return entries_.end(); }
    auto begin() const { return entries_.begin(); }
    auto end() const { return entries_.end(); }

  private:
    std::vector<Entry> entries_;
};

}  // namespace DunorGame::CameraSystem
