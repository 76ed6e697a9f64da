// The bytes of a dBASE III table file: reading and checking its header, writing a new one,
// and the text form of a date field. Nothing here touches a file.
//
// Layout: a 32-byte file header (version byte, last-update date as three bytes YY MM DD with
// the year less 1900, the record count, the header length and the record length, all
// little-endian), one 32-byte descriptor per field, the terminator 0x0D, then the records (a
// deletion flag ' ' or '*' followed by the fields' bytes), then the end marker 0x1A.
#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "platform/base/julian_day.h"
#include "platform/table/dbf_table.h"

namespace kalendici::platform::dbf {

inline constexpr std::uint8_t kVersion = 0x03;
inline constexpr std::uint8_t kVersionWithMemo = 0x83;
inline constexpr std::uint8_t kHeaderTerminator = 0x0D;
inline constexpr std::uint8_t kEndMarker = 0x1A;
inline constexpr char kLiveFlag = ' ';
inline constexpr char kDeletedFlag = DbfTable::kDeletedFlag;
inline constexpr std::size_t kFileHeaderSize = 32;
inline constexpr std::size_t kDescriptorSize = 32;
inline constexpr std::size_t kDateWidth = 8;

// What the header says, once it has been checked.
struct Layout {
    std::vector<FieldSpec> fields;       // names as stored (other programs may store lower case)
    std::vector<std::uint32_t> offsets;  // of each field within a record, after the flag byte
    std::uint32_t header_length = 0;     // where the records start
    std::uint32_t record_length = 0;
    std::uint32_t record_count = 0;
};

// The parts of a check: the fixed file header first (it gives the header length), then the
// whole header, then the header against the size of the file. Each throws a TableError naming
// `file` and the fault.
std::uint32_t header_length_of(std::span<const std::uint8_t> first_bytes, std::uint64_t file_size,
                               const std::string& file);
Layout read_layout(std::span<const std::uint8_t> header, std::uint64_t file_size, const std::string& file);

// A new header (descriptors and terminator included) for these fields and no records. The
// fields are checked first; a fault throws std::invalid_argument.
std::vector<std::uint8_t> new_header(std::span<const FieldSpec> fields);

// The last-update date and record count, bytes 1 to 7 of the header.
void put_update_date(std::uint8_t* header, int year, int month, int day);
void put_record_count(std::uint8_t* header, std::uint32_t count);
// The record count of the first 8 bytes of a header.
std::uint32_t record_count_of(const std::uint8_t* header);

// A date field's eight bytes: YYYYMMDD for a Julian day number, blanks for the empty date.
// Years from 1 to 9999 can be written; decode answers 0 for anything that is not such a date.
bool encode_date(std::int32_t julian, char* out);
std::int32_t decode_date(std::string_view bytes);
// The same date as its year, month and day; all three 0 for the empty date.
CivilDate decode_civil_date(std::string_view bytes);

// Names compare without regard to case; stored names may end in blanks.
bool same_field_name(std::string_view stored, std::string_view wanted);

}  // namespace kalendici::platform::dbf
