#include "companion/table_names.h"

#include "toolkit/croatian_text.h"

namespace kalendici::companion {

std::uint64_t croupper_hash(std::string_view text) {
    // Trimmed as CROUPPER trims: the blanks after it, then the white space before it.
    const std::size_t last = text.find_last_not_of(' ');
    text = text.substr(0, last == std::string_view::npos ? 0 : last + 1);
    const std::size_t first = text.find_first_not_of(" \t\r\n");
    text.remove_prefix(first == std::string_view::npos ? text.size() : first);
    std::uint64_t hash = 14695981039346656037u;  // FNV-1a
    for (const char c : text) {
        hash ^= static_cast<unsigned char>(toolkit::kCapitals[static_cast<unsigned char>(c)]);
        hash *= 1099511628211u;
    }
    return hash ^ (hash >> 29);
}

TableNames::TableNames(const birthdays::BirthdayTable& table) : table_(table) {
    std::size_t people = 0;
    table.for_each_name([&people](birthdays::BirthdayTable::Place, std::string_view) { ++people; });
    std::size_t capacity = 16;
    while (capacity < 2 * people) capacity *= 2;
    slots_.resize(capacity);
    mask_ = capacity - 1;
    table.for_each_name([this](birthdays::BirthdayTable::Place place, std::string_view name) {
        const std::uint64_t hash = croupper_hash(name);
        std::size_t at = static_cast<std::size_t>(hash) & mask_;
        while (slots_[at].record != 0) at = (at + 1) & mask_;
        slots_[at] = {place.record, static_cast<std::uint32_t>(hash >> 32)};
    });
}

std::optional<birthdays::BirthdayTable::Place> TableNames::find(std::string_view upper) const {
    const std::uint64_t hash = croupper_hash(upper);
    const auto high = static_cast<std::uint32_t>(hash >> 32);
    for (std::size_t at = static_cast<std::size_t>(hash) & mask_; slots_[at].record != 0; at = (at + 1) & mask_) {
        if (slots_[at].hash != high) continue;
        const birthdays::BirthdayTable::Place place{slots_[at].record};
        if (toolkit::croupper_equals(table_.person_at(place).name, upper)) return place;
    }
    return std::nullopt;
}

}  // namespace kalendici::companion
