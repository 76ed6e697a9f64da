// The texts the program adds of its own (the notices and refusals it writes on standard error,
// the table engine's faults, the small-terminal notice), all in messages.cpp: a translation is
// that one file. Each text is UTF-8; "{}" marks where a value (a file name, a number, the
// system's reason) goes, in order.
#pragma once

#include <cstdint>
#include <initializer_list>
#include <string>
#include <string_view>

namespace kalendici::platform {

enum class Message {
    // The program and its screens.
    too_small_terminal,
    entry_needs_terminal,
    output_not_written,
    terminal_not_set_up,
    terminal_modes_unread,
    window_program_not_started,
    window_without_font,
    window_without_display,
    window_display_failed,
    window_display_silent,
    window_not_opened,
    window_not_drawn,
    png_without_font,
    png_not_written,
    png_wrong_image,
    // The companion program's command line.
    usage_no_command,
    usage_unknown_command,
    usage_unknown_option,
    usage_missing_value,
    usage_unexpected_value,
    usage_option_twice,
    usage_unexpected_operand,
    usage_invalid_date,
    usage_invalid_number,
    usage_options_together,
    usage_option_only_with,
    usage_output_is_table,
    // The companion program's commands.
    export_left_out,
    output_file_not_written,
    // The birthday table.
    not_birthday_table_missing_field,
    not_birthday_table_field_kind,
    character_field_of_width,
    date_field_of_width,
    numeric_field_of_width,
    logical_field_of_width,
    field_of_width,
    // The table engine: the file, then the fault.
    table_empty,
    table_too_short,
    table_version,
    table_damaged,
    table_memo_field,
    header_past_end,
    header_without_descriptors,
    descriptors_unterminated_within,
    descriptors_unterminated,
    header_ends_in_descriptor,
    too_many_fields,
    field_number,
    field_number_named,
    field_without_name,
    field_type,
    field_width_zero,
    date_field_width,
    logical_field_width,
    two_fields_named,
    no_fields,
    record_length_disagrees,
    record_count_too_large,
    table_missing,
    table_dangling_link,
    table_not_writable,
    table_not_readable,
    table_not_opened,
    table_not_examined,
    table_not_regular,
    table_read_only,
    table_in_use,
    table_not_locked,
    table_not_read,
    table_not_created,
    table_exists,
    table_full,
    table_changed_by_another,
    table_write_failed,
    changing_field,
    marking_deleted,
    adding_record,
    deleting_record,
    packing_table,
    changing_records,
    table_unchanged,
    change_maybe_not_on_disk,
    table_created_maybe_not_on_disk,
    table_no_new_file,
    table_no_new_file_for_changes,
    date_out_of_range,
    table_memory_locked,
    table_out_of_memory,
    out_of_memory,
};

// The text with its "{}" filled by `values`, in order; a "{}" without a value stays empty.
std::string message(Message id, std::initializer_list<std::string_view> values = {});

// "1 bajt", "2 bajta", "5 bajtova": the count with the word in the form the number takes.
std::string byte_count(std::uint64_t count);

}  // namespace kalendici::platform
