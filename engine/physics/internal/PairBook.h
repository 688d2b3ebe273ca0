#pragma once

// Internal to engine/physics: the records of touching pairs by key. Every step looks up each
// touching pair and walks all records, so the records lie side by side in chunks (a record stays
// where it is while others join; one that leaves takes the last one's place) and the keys sit in a
// flat open-addressed table beside them.

#include <cstddef>
#include <cstdint>
#include <memory>
#include <utility>
#include <vector>

#include "engine/physics/internal/PairKey.h"

namespace engine::contact_pairs {

template <class Record>
class PairBook {
  public:
    // The record of `key`, value-initialised when it is new (second is true then).
    std::pair<Record*, bool> TryEmplace(const PairKey& key) {
        if ((size_ + 1) * 2 > slots_.size()) Grow();
        size_t s = Home(key);
        for (; slots_[s].index != kEmpty; s = (s + 1) & mask_)
            if (slots_[s].key == key) return {&At(slots_[s].index), false};
        if (size_ == chunks_.size() * kChunk) chunks_.push_back(std::make_unique<Item[]>(kChunk));
        const auto index = static_cast<uint32_t>(size_++);
        Item& item = ItemAt(index);
        item.key = key;
        item.record = Record{};
        slots_[s] = {key, index};
        return {&item.record, true};
    }
    size_t Size() const { return size_; }
    Record& At(size_t i) { return ItemAt(i).record; }
    // Drops record i; the last record moves into its place, so records after i keep theirs.
    void RemoveAt(size_t i) {
        Unlink(SlotOf(ItemAt(i).key));
        const size_t last = size_ - 1;
        if (i != last) {
            Item& moved = ItemAt(last);
            slots_[SlotOf(moved.key)].index = static_cast<uint32_t>(i);
            ItemAt(i).key = moved.key;
            ItemAt(i).record = std::move(moved.record);
        }
        --size_;
    }

  private:
    static constexpr uint32_t kEmpty = ~0u;
    static constexpr size_t kChunk = 256;
    struct Item {
        PairKey key;
        Record record;
    };
    struct Slot {
        PairKey key;
        uint32_t index = kEmpty;
    };

    Item& ItemAt(size_t i) { return chunks_[i / kChunk][i % kChunk]; }
    // Object ids differ mostly in their index bits, so both halves of each are mixed down.
    size_t Home(const PairKey& k) const {
        uint64_t x = k.a * 0x9e3779b97f4a7c15ull ^ (k.b + 0x632be59bd9b4e019ull);
        x ^= x >> 29;
        x *= 0xbf58476d1ce4e5b9ull;
        x ^= x >> 32;
        return static_cast<size_t>(x) & mask_;
    }
    size_t SlotOf(const PairKey& key) const {
        size_t s = Home(key);
        while (!(slots_[s].key == key)) s = (s + 1) & mask_;
        return s;
    }
    // Empties slot s, moving back the entries after it that would no longer be found.
    void Unlink(size_t hole) {
        for (size_t j = (hole + 1) & mask_; slots_[j].index != kEmpty; j = (j + 1) & mask_) {
            const size_t home = Home(slots_[j].key);
            if (((j - home) & mask_) >= ((j - hole) & mask_)) {
                slots_[hole] = slots_[j];
                hole = j;
            }
        }
        slots_[hole].index = kEmpty;
    }
    void Grow() {
        slots_.assign(slots_.empty() ? 64 : slots_.size() * 2, Slot{});
        mask_ = slots_.size() - 1;
        for (size_t i = 0; i < size_; ++i) {
            const PairKey& key = ItemAt(i).key;
            size_t s = Home(key);
            while (slots_[s].index != kEmpty) s = (s + 1) & mask_;
            slots_[s] = {key, static_cast<uint32_t>(i)};
        }
    }

    std::vector<std::unique_ptr<Item[]>> chunks_;
    std::vector<Slot> slots_;
    size_t mask_ = 0;
    size_t size_ = 0;
};

}  // namespace engine::contact_pairs
