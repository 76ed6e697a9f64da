/*
 * Builds and maintains `s.order`, a list of record numbers sorted by the keys in `s.keys`, or in
 * record order when there is no index. A full build counts the keys, turns the counts into
 * starting places and fills the order in one pass over the records. Lookups use binary search on
 * the result, so `s.keys` and `s.order` have to change together.
 */
#include "platform/table/ordering_index.h"

#include <algorithm>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

namespace kalendici::platform::table_engine {

namespace {

// The places of a stable counting sort: at [k + 1], the number of records of key k in the
// order; the records marked kLeftOut stay out of it.
std::vector<std::uint32_t> key_counts(const IndexKeys& keys, int key_values) {
    std::vector<std::uint32_t> starts(static_cast<std::size_t>(key_values) + 2, 0);
    std::uint32_t* const counts = starts.data() + 1;
    for (const std::uint16_t key : keys) ++counts[key == DbfTable::kLeftOut ? key_values : key];
    starts.pop_back();  // the records left out
    return starts;
}

// Orders the records by their keys, each key's records in record order.
void sorted_order(State& s, std::vector<std::uint32_t> starts) {
    // Running sums turn the counts into each key's first place, and the last sum is the length of
    // the order. With two key values, the keys 1, 0, left out, 1 give counts 0, 1, 2, then places
    // 0, 1, 3, and the order becomes records 1, 0, 3.
    for (std::size_t k = 1; k < starts.size(); ++k) starts[k] += starts[k - 1];
    s.order.resize(starts.back());
    std::uint32_t* const order = s.order.data();
    std::uint32_t* const next = starts.data();
    const std::uint16_t* const keys = s.keys.data();
    const auto count = static_cast<std::uint32_t>(s.keys.size());
    for (std::uint32_t r = 0; r < count; ++r)
        if (keys[r] != DbfTable::kLeftOut) order[next[keys[r]]++] = r;
}

std::uint32_t checked_key(DbfTable::KeyOfStored key, int key_values, std::string_view stored) {
    const int k = key(stored);
    if (k < 0 || k >= key_values) {
        throw std::out_of_range("key " + std::to_string(k) + " outside 0.." + std::to_string(key_values - 1));
    }
    return static_cast<std::uint32_t>(k);
}

}  // namespace

void natural_order(State& s) {
    s.order.clear();
    s.order.reserve(s.count());
    for (std::uint32_t r = 0; r < s.count(); ++r) {
        if (!s.is_deleted_at(r)) s.order.push_back(r);
    }
}

void index_records(State& s, int field, DbfTable::KeyOfStored key, int key_values, IndexKeys keys) {
    s.key_field = field;
    s.key = key;
    s.key_values = key_values;
    // Each key must already be kLeftOut or below `key_values`, since the counting sort uses it
    // directly as an array index.
    s.keys = std::move(keys);
    reorder_by_keys(s);
    s.natural_order_pending = false;
}

void reorder_by_keys(State& s) { sorted_order(s, key_counts(s.keys, s.key_values)); }

std::uint16_t index_key(const State& s, std::uint32_t r) {
    return static_cast<std::uint16_t>(checked_key(s.key, s.key_values, s.field_text(r, s.key_field)));
}

std::size_t position_of(const State& s, std::uint32_t r) {
    auto first = s.order.begin();
    auto last = s.order.end();
    if (s.indexed()) {
        // The search goes by the key held now, so a record must be found before its key is
        // overwritten.
        const std::uint32_t key = s.keys[r];
        first = std::lower_bound(first, last, key, [&](std::uint32_t a, std::uint32_t k) { return s.keys[a] < k; });
        last = std::upper_bound(first, last, key, [&](std::uint32_t k, std::uint32_t a) { return k < s.keys[a]; });
        // Linear within the equal keys: insert_in_order puts a record last among them, whatever
        // its number, so they need not ascend.
        const auto found = std::find(first, last, r);
        return found == last ? s.order.size() : static_cast<std::size_t>(found - s.order.begin());
    }
    const auto found = std::lower_bound(first, last, r);
    return found != last && *found == r ? static_cast<std::size_t>(found - first) : s.order.size();
}

std::size_t insert_in_order(State& s, std::uint32_t r) {
    // Without an index the record goes last, so its number must be above those present for
    // position_of to find it.
    auto place = s.order.end();
    if (s.indexed()) {
        place = std::upper_bound(s.order.begin(), s.order.end(), s.keys[r],
                                 [&](std::uint32_t k, std::uint32_t a) { return k < s.keys[a]; });
    }
    const auto inserted = s.order.insert(place, r);
    return static_cast<std::size_t>(inserted - s.order.begin());
}

}  // namespace kalendici::platform::table_engine
