/*
 * Translates between the header bytes of a DBF table and the Layout used in memory, and between
 * date fields and day numbers. Reading takes two steps: header_length_of() judges the first bytes
 * and tells how much to load, then read_layout() takes exactly that much and checks descriptors,
 * record length and record count against one another and the file size. new_header() goes the
 * other way. A file that cannot be accepted raises TableError, while a caller's bad field list
 * raises std::invalid_argument.
 */
#include "platform/table/dbf_layout.h"

#include <algorithm>
#include <cstdio>
#include <stdexcept>

#include "platform/base/ascii_case.h"
#include "platform/base/julian_day.h"
#include "platform/base/little_endian.h"
#include "platform/base/messages.h"

namespace kalendici::platform::dbf {

namespace {

constexpr std::size_t kNameBytes = 11;  // ten characters and a NUL
constexpr std::size_t kMaxFields = 255;
constexpr int kMaxCharacterWidth = 254;
constexpr int kMaxNumericWidth = 20;

void write_le16(std::uint8_t* p, std::uint32_t v) {
    p[0] = static_cast<std::uint8_t>(v);
    p[1] = static_cast<std::uint8_t>(v >> 8);
}

std::string hex_byte(std::uint8_t b) {
    char text[8];
    std::snprintf(text, sizeof text, "0x%02X", b);
    return text;
}

[[noreturn]] void refuse(Message id, std::initializer_list<std::string_view> values) {
    throw TableError(message(id, values));
}

[[noreturn]] void refuse_damaged(const std::string& file, const std::string& fault) {
    refuse(Message::table_damaged, {file, fault});
}

}  // namespace

// Only the stored name loses its trailing blanks; the wanted one is compared as given.
bool same_field_name(std::string_view stored, std::string_view wanted) {
    while (!stored.empty() && stored.back() == ' ') stored.remove_suffix(1);
    return equal_ignoring_ascii_case(stored, wanted);
}

std::uint32_t header_length_of(std::span<const std::uint8_t> first_bytes, std::uint64_t file_size,
                               const std::string& file) {
    if (file_size == 0) refuse(Message::table_empty, {file});
    // Both sizes are tested, because the bytes actually handed over may be fewer than the file is
    // said to hold, and the reads below index into them.
    if (file_size < kFileHeaderSize || first_bytes.size() < kFileHeaderSize) {
        refuse(Message::table_too_short, {file, byte_count(file_size)});
    }
    const std::uint8_t version = first_bytes[0];
    // The memo version passes here; a table with a memo field is refused in read_layout(), where
    // the field can be named.
    if (version != kVersion && version != kVersionWithMemo) {
        refuse(Message::table_version, {file, hex_byte(version)});
    }
    const std::uint32_t header_length = read_le16(&first_bytes[8]);
    if (header_length > file_size) {
        refuse_damaged(file, message(Message::header_past_end, {byte_count(header_length), byte_count(file_size)}));
    }
    // A length equal to the file header's leaves no room even for the terminator.
    if (header_length <= kFileHeaderSize) {
        refuse_damaged(file, message(Message::header_without_descriptors, {byte_count(header_length)}));
    }
    return header_length;
}

// `header` must be the whole header, as long as header_length_of() said: its size becomes the
// layout's header length, and having been checked against the file size it keeps the subtraction
// for the record count from wrapping.
Layout read_layout(std::span<const std::uint8_t> header, std::uint64_t file_size, const std::string& file) {
    Layout layout;
    layout.header_length = static_cast<std::uint32_t>(header.size());
    std::size_t pos = kFileHeaderSize;
    for (;;) {
        // Counted from 1, for the messages.
        const std::size_t number = layout.fields.size() + 1;
        if (pos >= header.size()) {
            refuse_damaged(file, message(Message::descriptors_unterminated_within, {byte_count(header.size())}));
        }
        // Looked for before a full descriptor is asked for, since the terminator is one byte and
        // may be the header's last. Header bytes after it are not examined.
        if (header[pos] == kHeaderTerminator) break;
        if (pos + kDescriptorSize > header.size()) {
            // One byte is left and it is not the terminator, so the list simply lacks its end;
            // with more left, a descriptor has been cut off.
            if (pos + 1 == header.size()) {
                refuse_damaged(file, message(Message::descriptors_unterminated));
            }
            refuse_damaged(
                file, message(Message::header_ends_in_descriptor, {byte_count(header.size()), std::to_string(number)}));
        }
        // Comes after the terminator test, so a table of exactly 255 fields is accepted and a
        // 256th descriptor is refused.
        if (layout.fields.size() == kMaxFields) {
            refuse_damaged(file, message(Message::too_many_fields, {std::to_string(kMaxFields)}));
        }
        const std::uint8_t* d = &header[pos];
        // The name stops at the first NUL, or after eleven bytes when there is none, so the scan
        // cannot run into the type byte at 11.
        std::size_t name_length = 0;
        while (name_length < kNameBytes && d[name_length] != 0) ++name_length;
        FieldSpec field;
        field.name.assign(reinterpret_cast<const char*>(d), name_length);
        while (!field.name.empty() && field.name.back() == ' ') field.name.pop_back();
        field.type = ascii_upper(static_cast<char>(d[11]));
        field.width = d[16];
        field.decimals = d[17];
        const std::string label = field.name.empty()
                                      ? message(Message::field_number, {std::to_string(number)})
                                      : message(Message::field_number_named, {std::to_string(number), field.name});
        if (field.name.empty()) refuse_damaged(file, message(Message::field_without_name, {label}));
        // Refused without being called damaged: the table may be in order, but memo fields are not
        // supported.
        if (field.type == 'M') refuse(Message::table_memo_field, {file, field.name});
        if (field.type != 'C' && field.type != 'D' && field.type != 'N' && field.type != 'F' && field.type != 'L') {
            refuse_damaged(file, message(Message::field_type, {label, hex_byte(d[11])}));
        }
        if (field.width == 0) refuse_damaged(file, message(Message::field_width_zero, {label}));
        if (field.type == 'D' && field.width != static_cast<int>(kDateWidth)) {
            refuse_damaged(file, message(Message::date_field_width, {label, std::to_string(field.width)}));
        }
        if (field.type == 'L' && field.width != 1) {
            refuse_damaged(file, message(Message::logical_field_width, {label, std::to_string(field.width)}));
        }
        // Names that differ only in case or trailing blanks count as the same, as they do in
        // same_field_name() lookups.
        for (const FieldSpec& other : layout.fields) {
            if (same_field_name(other.name, field.name)) {
                refuse_damaged(file, message(Message::two_fields_named, {field.name}));
            }
        }
        layout.fields.push_back(std::move(field));
        pos += kDescriptorSize;
    }
    if (layout.fields.empty()) refuse_damaged(file, message(Message::no_fields));

    // Starts at 1 for the deletion mark that opens each record. Offsets are counted from the byte
    // after it: widths 8, 20 and 5 give offsets 0, 8 and 28 and a record length of 34.
    std::uint32_t expected_length = 1;
    for (const FieldSpec& field : layout.fields) {
        layout.offsets.push_back(expected_length - 1);
        expected_length += static_cast<std::uint32_t>(field.width);
    }
    layout.record_length = read_le16(&header[10]);
    // Agreement also guarantees a length of at least 2, so the division below cannot be by zero.
    if (layout.record_length != expected_length) {
        refuse_damaged(file, message(Message::record_length_disagrees,
                                     {byte_count(layout.record_length), std::to_string(expected_length)}));
    }
    layout.record_count = read_le32(&header[4]);
    // Only whole records count, and surplus bytes are tolerated: a 129-byte header and 34-byte
    // records in a file of 470 bytes leave 341, which is 10 records and one byte over.
    const std::uint64_t present = (file_size - header.size()) / layout.record_length;
    if (layout.record_count > present) {
        refuse_damaged(file, message(Message::record_count_too_large,
                                     {std::to_string(layout.record_count), std::to_string(present)}));
    }
    return layout;
}

// The result has no update date and a record count of 0; put_update_date() and put_record_count()
// fill those in.
std::vector<std::uint8_t> new_header(std::span<const FieldSpec> fields) {
    if (fields.empty() || fields.size() > kMaxFields) {
        throw std::invalid_argument("a table needs 1 to 255 fields");
    }
    // The last 1 is the terminator. With 32 bytes each for file header and descriptor, three
    // fields take 32 + 96 + 1 = 129.
    const std::size_t header_length = kFileHeaderSize + kDescriptorSize * fields.size() + 1;
    std::vector<std::uint8_t> header(header_length, 0);
    header[0] = kVersion;
    std::uint32_t record_length = 1;
    for (std::size_t i = 0; i < fields.size(); ++i) {
        const FieldSpec& field = fields[i];
        const char type = ascii_upper(field.type);
        // At most ten characters, which leaves the eleventh byte as the NUL from the zeroed
        // buffer. The first must be a letter; digits and underscores may follow.
        bool name_ok = !field.name.empty() && field.name.size() < kNameBytes;
        for (std::size_t c = 0; name_ok && c < field.name.size(); ++c) {
            const char ch = ascii_upper(field.name[c]);
            name_ok = (ch >= 'A' && ch <= 'Z') || (c > 0 && ((ch >= '0' && ch <= '9') || ch == '_'));
        }
        if (!name_ok) throw std::invalid_argument("bad field name \"" + field.name + "\"");
        for (std::size_t j = 0; j < i; ++j) {
            if (same_field_name(fields[j].name, field.name)) {
                throw std::invalid_argument("two fields named " + field.name);
            }
        }
        // Narrower than what read_layout() accepts: type F can be read but not created. A numeric
        // field with decimals needs room for the point and a digit before it, so width 5 allows at
        // most 3 decimals, as in 9.999.
        const bool width_ok =
            (type == 'C' && field.width >= 1 && field.width <= kMaxCharacterWidth && field.decimals == 0) ||
            (type == 'D' && field.width == static_cast<int>(kDateWidth) && field.decimals == 0) ||
            (type == 'L' && field.width == 1 && field.decimals == 0) ||
            (type == 'N' && field.width >= 1 && field.width <= kMaxNumericWidth && field.decimals >= 0 &&
             (field.decimals == 0 || field.decimals < field.width - 1));
        if (!width_ok) {
            throw std::invalid_argument("bad type, width or decimals for field " + field.name);
        }
        std::uint8_t* d = &header[kFileHeaderSize + kDescriptorSize * i];
        for (std::size_t c = 0; c < field.name.size(); ++c) {
            d[c] = static_cast<std::uint8_t>(ascii_upper(field.name[c]));
        }
        d[11] = static_cast<std::uint8_t>(type);
        d[16] = static_cast<std::uint8_t>(field.width);
        d[17] = static_cast<std::uint8_t>(field.decimals);
        record_length += static_cast<std::uint32_t>(field.width);
    }
    header[header_length - 1] = kHeaderTerminator;
    write_le16(&header[8], static_cast<std::uint32_t>(header_length));
    // Fits 16 bits even at the limits: 255 fields of 254 characters make 64771.
    write_le16(&header[10], record_length);
    return header;
}

// The year is one byte counted from 1900, so 2024 is stored as 124 and years 1900 to 2155 can be
// told apart.
void put_update_date(std::uint8_t* header, int year, int month, int day) {
    header[1] = static_cast<std::uint8_t>(year - 1900);
    header[2] = static_cast<std::uint8_t>(month);
    header[3] = static_cast<std::uint8_t>(day);
}

std::uint32_t record_count_of(const std::uint8_t* header) { return read_le32(&header[4]); }

// Least significant byte first, as read_le32() expects: 1000 becomes E8 03 00 00.
void put_record_count(std::uint8_t* header, std::uint32_t count) {
    for (int i = 0; i < 4; ++i) header[4 + i] = static_cast<std::uint8_t>(count >> (8 * i));
}

// Writes exactly kDateWidth characters without a closing NUL. Day number 0 is the empty date and
// becomes blanks; on false, `out` is untouched.
bool encode_date(std::int32_t julian, char* out) {
    if (julian == 0) {
        std::fill(out, out + kDateWidth, ' ');
        return true;
    }
    const CivilDate date = civil_date(julian);
    if (date.year < 1 || date.year > 9999) return false;
    // YYYYMMDD, each number in its places from the right.
    const auto put_digits = [](int number, char* from, int places) {
        // Fills from the right and pads with zeros: 7 in two places gives '7', then '0' before it,
        // so "07".
        for (int place = places - 1; place >= 0; --place, number /= 10)
            from[place] = static_cast<char>('0' + number % 10);
    };
    put_digits(date.year, out, 4);
    put_digits(date.month, out + 4, 2);
    put_digits(date.day, out + 6, 2);
    return true;
}

// Strict: a wrong length, a blank or other non-digit, or a day the month does not have yields an
// empty CivilDate, which decode_date() knows by its year of 0.
CivilDate decode_civil_date(std::string_view bytes) {
    if (bytes.size() != kDateWidth) return {};
    int digits[kDateWidth];
    for (std::size_t i = 0; i < kDateWidth; ++i) {
        if (bytes[i] < '0' || bytes[i] > '9') return {};
        digits[i] = bytes[i] - '0';
    }
    const int year = digits[0] * 1000 + digits[1] * 100 + digits[2] * 10 + digits[3];
    const int month = digits[4] * 10 + digits[5];
    const int day = digits[6] * 10 + digits[7];
    if (year < 1 || day < 1 || day > days_in_month(year, month)) return {};
    return {year, month, day};
}

// Blank and malformed bytes both come out as 0, so encoding the result again writes blanks rather
// than the original bytes.
std::int32_t decode_date(std::string_view bytes) {
    const CivilDate date = decode_civil_date(bytes);
    return date.year == 0 ? 0 : julian_day(date.year, date.month, date.day);
}

}  // namespace kalendici::platform::dbf
