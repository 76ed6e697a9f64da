/*
 * Two hash indexes over names, both open-addressed with linear probing and kept at most half full,
 * so that a probe ends at an empty slot. One is built in a single pass over a birthday table and
 * reads the names back from it; the other grows name by name and keeps its own copies. In both,
 * the hash's low bits choose the slot and its upper half spares most text comparisons.
 */
#include "companion/table_names.h"

#include "toolkit/croatian_text.h"

namespace kalendici::companion {

namespace {

// CROUPPER(left) == CROUPPER(right), without making either.
bool same_in_capitals(std::string_view left, std::string_view right) {
    left = toolkit::trimmed_as_croupper_trims(left);
    right = toolkit::trimmed_as_croupper_trims(right);
    // Capitals are mapped byte for byte, so trimmed texts of different lengths cannot be equal.
    if (left.size() != right.size()) return false;
    for (std::size_t at = 0; at < left.size(); ++at)
        if (toolkit::kCapitals[static_cast<unsigned char>(left[at])] !=
            toolkit::kCapitals[static_cast<unsigned char>(right[at])])
            return false;
    return true;
}

}  // namespace

std::uint64_t croupper_hash(std::string_view text) {
    std::uint64_t hash = 14695981039346656037u;  // FNV-1a
    for (const char c : toolkit::trimmed_as_croupper_trims(text)) {
        hash ^= static_cast<unsigned char>(toolkit::kCapitals[static_cast<unsigned char>(c)]);
        hash *= 1099511628211u;
    }
    // Folds high bits into the low ones, since the masks take only the low bits.
    return hash ^ (hash >> 29);
}

TableNames::TableNames(const birthdays::BirthdayTable& table) : table_(table) {
    // Needed even for a table without names: find() reads a slot before anything else.
    grow();
    table.for_each_name([this](birthdays::BirthdayTable::Place place, std::string_view name) {
        // Before the slot is chosen, as growing changes mask_. With 1024 slots, the 513th
        // different name doubles them (2 * 513 > 1024).
        if (2 * (names_ + 1) > slots_.size()) grow();
        const std::uint64_t hash = croupper_hash(name);
        const auto high = static_cast<std::uint32_t>(hash >> 32);
        std::size_t at = static_cast<std::size_t>(hash) & mask_;
        for (; slots_[at].record != 0; at = (at + 1) & mask_) {
            // A name that an earlier person has already is found as theirs: only the first of
            // each name is kept, so that many people of one name make no long run of slots.
            if (slots_[at].hash != high) continue;
            const std::string_view earlier = table_.name_at({slots_[at].record});
            if (earlier == name || same_in_capitals(earlier, name)) return;
        }
        slots_[at] = {place.record, high};
        ++names_;
    });
}

std::optional<birthdays::BirthdayTable::Place> TableNames::find(std::string_view upper) const {
    const std::uint64_t hash = croupper_hash(upper);
    const auto high = static_cast<std::uint32_t>(hash >> 32);
    for (std::size_t at = static_cast<std::size_t>(hash) & mask_; slots_[at].record != 0; at = (at + 1) & mask_) {
        if (slots_[at].hash != high) continue;
        const birthdays::BirthdayTable::Place place{slots_[at].record};
        if (same_in_capitals(table_.name_at(place), upper)) return place;
    }
    return std::nullopt;
}

// The comparison is byte for byte, so `upper` must come trimmed and in capitals: "Ana" and "ANA"
// would count as two names.
std::optional<NamesSeen::Where> NamesSeen::add(std::string_view upper, Where where) {
    if (2 * (entries_.size() + 1) > slots_.size()) grow();
    const std::uint64_t hash = croupper_hash(upper);
    const auto high = static_cast<std::uint32_t>(hash >> 32);
    const std::size_t mask = slots_.size() - 1;
    std::size_t at = static_cast<std::size_t>(hash) & mask;
    for (; slots_[at].entry != 0; at = (at + 1) & mask) {
        const Entry& entry = entries_[slots_[at].entry - 1];
        if (slots_[at].hash == high && std::string_view(names_).substr(entry.offset, entry.length) == upper)
            return entry.where;
    }
    // The offset is the length of names_ before the name is appended; the two lines must keep this
    // order.
    entries_.push_back({names_.size(), upper.size(), hash, where});
    names_ += upper;
    slots_[at] = {static_cast<std::uint32_t>(entries_.size()), high};
    return std::nullopt;
}

void TableNames::grow() {
    std::vector<Slot> old = std::move(slots_);
    slots_.assign(old.empty() ? 1024 : 2 * old.size(), Slot{});
    mask_ = slots_.size() - 1;
    for (const Slot& slot : old) {
        if (slot.record == 0) continue;
        // The slot holds only the upper half of the hash, so the low bits are computed again from
        // the name in the table.
        std::size_t at = static_cast<std::size_t>(croupper_hash(table_.name_at({slot.record}))) & mask_;
        while (slots_[at].record != 0) at = (at + 1) & mask_;
        slots_[at] = slot;
    }
}

void NamesSeen::grow() {
    std::vector<Slot> old = std::move(slots_);
    slots_.assign(old.empty() ? 1024 : 2 * old.size(), Slot{});
    const std::size_t mask = slots_.size() - 1;
    for (const Slot& slot : old) {
        if (slot.entry == 0) continue;
        // Here the entry keeps the whole hash, and no text is read. The names held all differ, so
        // the first empty slot will do.
        std::size_t at = static_cast<std::size_t>(entries_[slot.entry - 1].hash) & mask;
        while (slots_[at].entry != 0) at = (at + 1) & mask;
        slots_[at] = slot;
    }
}

}  // namespace kalendici::companion
