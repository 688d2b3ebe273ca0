// The flat book of touching pairs: every record stays reachable by its key through growth and
// removals in any order, and a removal leaves the others' records as they were.
#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <random>
#include <utility>
#include <vector>

#include "engine/physics/internal/PairBook.h"

namespace physics_test {
namespace {

using engine::contact_pairs::PairBook;
using engine::contact_pairs::PairKey;

struct Record {
    int value = 0;
    bool touched = false;
};

// Keys alike in their low bits (one generation, indices close together), as object ids are.
PairKey Key(uint32_t a, uint32_t b) {
    return {(uint64_t(a) << 32) | 1u, (uint64_t(b) << 32) | 1u};
}

void ExpectSame(PairBook<Record>& book, const std::map<std::pair<uint32_t, uint32_t>, int>& expected) {
    ASSERT_EQ(book.Size(), expected.size());
    for (const auto& [k, v] : expected) {
        auto [record, inserted] = book.TryEmplace(Key(k.first, k.second));
        ASSERT_FALSE(inserted) << k.first << "," << k.second;
        EXPECT_EQ(record->value, v);
    }
    ASSERT_EQ(book.Size(), expected.size());
}

TEST(PairBookTest, RecordsStayFoundThroughGrowthAndRemovals) {
    std::mt19937 random(7);
    PairBook<Record> book;
    std::map<std::pair<uint32_t, uint32_t>, int> expected;
    for (int round = 0; round < 6; ++round) {
        // Join a few hundred pairs, some already there.
        for (int n = 0; n < 400; ++n) {
            const uint32_t a = random() % 300, b = 300 + random() % 300;
            auto [record, inserted] = book.TryEmplace(Key(a, b));
            EXPECT_EQ(inserted, expected.count({a, b}) == 0);
            if (inserted) record->value = static_cast<int>(a * 1000 + b);
            expected[{a, b}] = record->value;
        }
        // Walk the book as the step does, dropping about half in place.
        for (size_t i = 0; i < book.Size();) {
            Record& r = book.At(i);
            if (random() % 2) {
                ++i;
                continue;
            }
            const int value = r.value;
            const auto key =
                std::make_pair(static_cast<uint32_t>(value / 1000), static_cast<uint32_t>(value % 1000));
            ASSERT_EQ(expected.erase(key), 1u);
            book.RemoveAt(i);
        }
        ExpectSame(book, expected);
    }
}

TEST(PairBookTest, AWalkThatDropsEveryRecordVisitsEachOnce) {
    PairBook<Record> book;
    for (uint32_t a = 0; a < 100; ++a) book.TryEmplace(Key(a, a + 1)).first->value = static_cast<int>(a);
    std::vector<int> seen;
    for (size_t i = 0; i < book.Size();) {
        seen.push_back(book.At(i).value);
        book.RemoveAt(i);
    }
    EXPECT_EQ(book.Size(), 0u);
    std::sort(seen.begin(), seen.end());
    ASSERT_EQ(seen.size(), 100u);
    for (int a = 0; a < 100; ++a) EXPECT_EQ(seen[static_cast<size_t>(a)], a);
    // A key that left comes back as a new, cleared record.
    auto [record, inserted] = book.TryEmplace(Key(5, 6));
    EXPECT_TRUE(inserted);
    EXPECT_EQ(record->value, 0);
    EXPECT_FALSE(record->touched);
}

}  // namespace
}  // namespace physics_test
