// The ordering index of an open table: the records in the order of one field's keys, equal keys
// in record order (a stable counting sort), or in record order when no index is built. Records
// marked deleted are left out of a new order.
#pragma once

#include <cstddef>
#include <cstdint>

#include "platform/table/table_state.h"

namespace kalendici::platform::table_engine {

// The records in record order, those marked deleted left out.
void natural_order(State& s);
// Orders the table by the keys of its records (DbfTable::kLeftOut for those left out);
// `key` keys the records that are appended or changed later.
void index_records(State& s, int field, DbfTable::KeyOfStored key, int key_values, IndexKeys keys);
// Orders again by the keys already held (after a pack, which leaves no deleted records).
void reorder_by_keys(State& s);

// The key of record `r` (0-based) under the table's index.
std::uint16_t index_key(const State& s, std::uint32_t r);
// Where record `r` stands in the order, or order.size() when it is not in it.
std::size_t position_of(const State& s, std::uint32_t r);
// Puts record `r` into the order after the records of equal key; answers its place.
std::size_t insert_in_order(State& s, std::uint32_t r);

}  // namespace kalendici::platform::table_engine
