/*
 * Turns a message id into its Croatian text, with the caller's values put into its gaps. The ids
 * index one constant table directly, so the table has to follow the enumeration entry for entry,
 * and a compile-time check tests that. message() then copies the text from left to right and puts
 * in one value at each "{}", keeping no state between calls. byte_count() builds a number with its
 * noun, because the noun's ending depends on the number and a fixed text could not choose it.
 */
#include "platform/base/messages.h"

#include <array>
#include <cstddef>
#include <utility>

namespace kalendici::platform {

namespace {

using enum Message;

// message() finds a text by its position alone; the id in each pair is there for in_order(). A new
// message therefore needs its enumerator and its pair at the same place in both lists. Gaps are
// filled in the order the caller gives the values, so a translation that moves one gap before
// another shows the values in the wrong places. Numbers written into the words, such as 80x25 or
// 36 znakova, are not filled in and must be edited by hand when the limit changes. The views point
// at string literals, which last as long as the program.
constexpr std::pair<Message, std::string_view> kTexts[] = {
    {too_small_terminal, " Kalendici trebaju prozor 80x25: povećajte ga "},
    {entry_needs_terminal, "unos (/U) traži terminal: pokrenite ga iz prozora terminala"},
    {output_not_written, "standardni izlaz ne može se zapisati"},
    {terminal_not_set_up, "terminal se ne može pripremiti"},
    {terminal_modes_unread, "načini rada terminala ne mogu se pročitati"},
    {window_program_not_started, "//GUI: program prozora {} ne može se pokrenuti: {}"},
    {window_without_font,
     "//GUI: nema standardnog fonta 8x16 za prozor (instalirajte console-setup-linux ili unifont)"},
    {window_without_display, "//GUI: nema grafičkog zaslona (DISPLAY i WAYLAND_DISPLAY su prazni)"},
    {window_display_failed, "//GUI: nema grafičkog zaslona ({}): {}"},
    {window_display_silent, "//GUI: nema grafičkog zaslona ({}): ne odgovara ni nakon {} s"},
    {window_not_opened, "//GUI: prozor se ne može otvoriti: {}"},
    {window_not_drawn, "//GUI: u prozoru se ne može crtati: {}"},
    {png_without_font,
     "//PNG: nema standardnog fonta 8x16 (instalirajte console-setup-linux ili unifont): PNG se ne piše"},
    {png_not_written, "//PNG: {} se ne može zapisati: {}"},
    {png_wrong_image, "slika nema piksela ili je krive veličine"},
    {icon_without_font, "nema standardnog fonta 8x16 za ikonu (instalirajte console-setup-linux ili unifont)"},

    {usage_no_command, "nedostaje naredba ({}); pomoć daje kalendici --help"},
    {usage_unknown_command, "nepoznata naredba {}; pomoć daje kalendici --help"},
    {usage_unknown_option, "nepoznata opcija {}; pomoć daje {} --help"},
    {usage_missing_value, "opcija {} traži vrijednost"},
    {usage_unexpected_value, "opcija {} ne prima vrijednost"},
    {usage_option_twice, "opcija {} je navedena dvaput"},
    {usage_unexpected_operand, "{} ne prima argument {}"},
    {usage_invalid_date, "opcija {} traži datum GGGG-MM-DD, a ne {}"},
    {usage_invalid_number, "opcija {} traži cijeli broj od {} do {}, a ne {}"},
    {usage_options_together, "opcije {} i {} ne idu zajedno"},
    {usage_option_only_with, "opcija {} ide samo uz {}"},
    {usage_output_is_table, "opcija {} navodi samu tablicu rođendana ({}): ona se ne zamjenjuje"},
    {usage_missing_input, "{} traži barem jednu datoteku ili direktorij"},
    {usage_unknown_charset, "opcija {} ne poznaje skup znakova {}; poznati su: {}"},

    {export_left_out, "osobe bez ispravnog datuma rođenja nisu izvezene: {}"},
    {output_file_not_written, "{} se ne može zapisati: {}"},

    {input_not_opened, "{} se ne može otvoriti: {}"},
    {input_not_read, "{} se ne može pročitati: {}"},
    {input_at_line, "{}, redak {}: {}; tablica je nepromijenjena"},
    {input_binary, "binarna datoteka (bajt 0), a ne tekst"},
    {input_line_too_long, "redak je dulji od {}"},
    {input_invalid_text, "tekst nije ispravan {}"},
    {input_unknown_charset, "nepoznat skup znakova {}"},
    {input_bad_base64, "vrijednost nije ispravan base64"},
    {input_outside_card, "tekst izvan kartice vCard (BEGIN:VCARD ... END:VCARD)"},
    {input_card_unterminated, "kartica nema END:VCARD"},
    {input_too_many_properties, "kartica ima više od {} svojstava"},
    {input_too_many_fields, "redak ima više od {} polja"},
    {input_quote_unterminated, "navodnici polja nisu zatvoreni do kraja datoteke"},
    {input_csv_unknown,
     "ni vCard ni poznati CSV: zaglavlje nije ono Google Contacts, Outlooka ni Thunderbirda, "
     "a redak nije oblika ime;dd.mm.gggg"},
    {input_folder_without_cards, "{}: u direktoriju nema datoteka .vcf"},
    {import_table_appeared,
     "{} je u međuvremenu napravio drugi program; tablica nije promijenjena: pokrenite uvoz ponovo"},
    {import_progress, "uvoz: {} % ({} od {})"},
    {import_progress_unsized, "uvoz: pročitano {}"},
    {import_added, "dodano"},
    {import_would_add, "dodalo bi se"},
    {import_redated, "promijenjen datum rođenja"},
    {import_would_redate, "promijenio bi se datum rođenja"},
    {import_same_date, "već u tablici s istim datumom"},
    {import_no_birthday, "bez rođendana"},
    {import_no_name, "preskočeno, nema imena"},
    {import_name_unstorable, "preskočeno, ime ima znak koji tablica ne može spremiti"},
    {import_name_too_long, "preskočeno, ime je dulje od 36 znakova"},
    {import_no_year, "preskočeno, rođendan bez godine"},
    {import_birthday_unreadable, "preskočeno, rođendan se ne čita kao jedan datum"},
    {import_date_not_existing, "preskočeno, takav datum ne postoji"},
    {import_date_in_future, "preskočeno, datum je u budućnosti"},
    {import_name_in_table, "preskočeno, ime je već u tablici"},
    {import_name_earlier, "preskočeno, ime je već ranije u uvozu"},
    {import_count, "  {}: {}"},
    {import_entry, "    redak {}: {}"},
    {import_character, "znak {}"},
    {import_first_seen, "prvi put: {}, redak {}"},
    {import_nameless, "(bez imena)"},
    {import_total, "Ukupno: dodano {}, promijenjen datum rođenja {}, preskočeno {}."},
    {import_total_dry_run,
     "Probni uvoz (--dry-run), tablica nije promijenjena: dodalo bi se {}, promijenio bi se datum rođenja {}, "
     "preskočilo bi se {}."},

    {no_session_bus, "obavijest se ne može pokazati: nema sesijske sabirnice D-Bus ({})"},
    {no_notification_server, "obavijest se ne može pokazati: nijedan poslužitelj obavijesti ne odgovara ({})"},
    {notification_not_shown, "obavijest se ne može pokazati: {}"},
    {notification_wait_failed, "odgovor na obavijest ne može se pročekati: {}"},
    {window_program_not_run, "{} se ne može pokrenuti: {}"},

    {not_birthday_table_missing_field, "{} nije tablica rođendana: nema polja {}"},
    {not_birthday_table_field_kind, "{} nije tablica rođendana: polje {} je {}, a ne {}"},
    {character_field_of_width, "znakovno polje širine {}"},
    {date_field_of_width, "polje datuma širine {}"},
    {numeric_field_of_width, "brojčano polje širine {}"},
    {logical_field_of_width, "logičko polje širine {}"},
    {field_of_width, "polje širine {}"},

    {table_empty, "{} je prazan: nije tablica dBASE III"},
    {table_too_short, "{} nije tablica dBASE III: {} premalo je za zaglavlje tablice"},
    {table_version, "{} nije tablica dBASE III: bajt inačice je {}"},
    {table_damaged, "{} je oštećen: {}"},
    {table_memo_field, "{} ima memo polje ({}), a memo polja nisu podržana"},
    {header_past_end, "duljina zaglavlja od {} prelazi kraj datoteke ({})"},
    {header_without_descriptors, "duljina zaglavlja od {} ne ostavlja mjesta opisima polja"},
    {descriptors_unterminated_within, "opisi polja nemaju završni bajt (0x0D) u zaglavlju od {}"},
    {descriptors_unterminated, "opisi polja nemaju završni bajt (0x0D)"},
    {header_ends_in_descriptor, "duljina zaglavlja od {} završava usred opisa polja {}"},
    {too_many_fields, "navodi više od {} polja"},
    {field_number, "polje {}"},
    {field_number_named, "polje {} ({})"},
    {field_without_name, "{} nema ime"},
    {field_type, "{} je vrste {}, koje tablica dBASE III nema"},
    {field_width_zero, "{} ima širinu 0"},
    {date_field_width, "{} je polje datuma širine {}, a ne 8"},
    {logical_field_width, "{} je logičko polje širine {}, a ne 1"},
    {two_fields_named, "ima dva polja imena {}"},
    {no_fields, "nema polja"},
    {record_length_disagrees, "duljina zapisa od {} ne slaže se s poljima, kojima treba {}"},
    {record_count_too_large, "broj zapisa u zaglavlju je {}, a datoteka ih ima samo {}"},
    {table_missing, "{} ne postoji"},
    {table_dangling_link, "{} je simbolička veza na datoteku koja ne postoji"},
    {table_not_writable, "{} se ne može otvoriti za čitanje i pisanje"},
    {table_not_readable, "{} se ne može otvoriti za čitanje"},
    {table_not_opened, "{} se ne može otvoriti"},
    {table_not_examined, "{} se ne može ispitati"},
    {table_not_regular, "{} nije obična datoteka"},
    {table_read_only, "{} je samo za čitanje: dozvole nikome ne daju da ga mijenja"},
    {table_in_use, "{} je zauzet: koristi ga drugi program"},
    {table_not_locked, "{} se ne može zaključati"},
    {table_not_read, "{} se ne može pročitati"},
    {table_not_created, "{} se ne može stvoriti"},
    {table_exists, "{} već postoji"},
    {table_full, "{} ne može primiti više zapisa"},
    {table_changed_by_another,
     "{} je promijenio drugi program dok je bio otvoren ovdje: ništa nije zapisano, tablica je kakvu ju je on "
     "ostavio"},
    // A change that failed: what it was, then what every reader sees now.
    {table_write_failed, "{} se ne može zapisati ({}; {})"},
    {changing_field, "promjena polja"},
    {marking_deleted, "označavanje zapisa za brisanje"},
    {adding_record, "dodavanje zapisa"},
    {deleting_record, "brisanje zapisa"},
    {packing_table, "sažimanje tablice"},
    {changing_records, "dodavanje i promjena zapisa"},
    {table_unchanged, "tablica je nepromijenjena"},
    {change_maybe_not_on_disk, "promjena je zapisana, ali možda nije spremljena na disk"},
    {table_created_maybe_not_on_disk, "{} je stvoren, ali možda nije spremljen na disk"},
    {table_no_new_file, "{} se ne može sažeti: u {} se ne može napraviti nova datoteka"},
    {table_no_new_file_for_changes, "{} se ne može promijeniti: u {} se ne može napraviti nova datoteka"},
    {date_out_of_range, "{} ne može spremiti datum dana broj {} u polje {}: spremaju se samo godine 1 do 9999"},
    {table_memory_locked, "tablica u memoriji ne može se mijenjati"},
    {table_out_of_memory, "{} se ne može učitati: nema dovoljno memorije"},
    {out_of_memory, "nema dovoljno memorije"},
};

// Compares each pair's id with its index and stops at the first that differs. If the pair for id 2
// were left out, index 2 would hold id 3 and the check would fail there; a repeated pair is caught
// in the same way.
constexpr bool in_order() {
    for (std::size_t i = 0; i < std::size(kTexts); ++i)
        if (static_cast<std::size_t>(kTexts[i].first) != i) return false;
    // The loop cannot notice texts missing at the tail: with ids 0 to 2 and only two pairs, both
    // pairs match, but 2 + 1 is not 2. This relies on out_of_memory being the last enumerator, so
    // new ones go before it; one added after it without a text would pass unnoticed.
    return static_cast<std::size_t>(out_of_memory) + 1 == std::size(kTexts);
}
// Evaluated while compiling, so a misplaced pair stops the build instead of showing the user a
// wrong text. It is also what lets message() index the table without a test of its own.
static_assert(in_order(), "one text for each message, in the order of the enumeration");

// Matched exactly, with nothing between the braces: "{0}" would be printed as it stands, and a
// text has no way to show a literal "{}".
constexpr std::string_view kPlaceholder = "{}";

}  // namespace

// Walks the text once, copying the words between gaps and the next value at each gap. For
// import_entry with "7" and "x" the gaps are at 10 and 14, and the result is "    redak 7: x".
// Values beyond the last gap are dropped without an error, so a caller that passes too many or too
// few gets a text that is wrong but no exception.
std::string message(Message id, std::initializer_list<std::string_view> values) {
    // The id is used as the index unchecked, so it must be one of the enumerators, not a number
    // cast to Message.
    const std::string_view text = kTexts[static_cast<std::size_t>(id)].second;
    std::string out;
    const std::string_view* value = values.begin();
    std::size_t from = 0;
    // The search runs over the fixed text, not over what has been built, so a file name that
    // itself contains "{}" is copied unchanged and takes no value.
    for (std::size_t at = text.find(kPlaceholder); at != std::string_view::npos; at = text.find(kPlaceholder, from)) {
        out.append(text.substr(from, at - from));
        // The test comes before the read because the list may be empty, as it is by default, or
        // shorter than the number of gaps.
        if (value != values.end()) out.append(*value++);
        // Stepping past both braces makes the next search start after this gap; without it the
        // loop would find the same one for ever.
        from = at + kPlaceholder.size();
    }
    // Copies the words after the last gap, or the whole text if it has none. When a gap ends the
    // text, from equals its length, for which substr gives an empty view and does not throw.
    out.append(text.substr(from));
    return out;
}

// The result starts with the digits and has no unit larger than the byte, so a big file gives a
// long number. Zero takes the form "bajtova".
std::string byte_count(std::uint64_t count) {
    // Croatian counts: 1, 21, 31 bajt; 2–4, 22–24 bajta; 5–20, 25–30 bajtova.
    const std::uint64_t last = count % 10;
    // The last digit alone is not enough: 11 to 14 take the form of 5, while 21 to 24 follow their
    // last digit. Taking the remainder by 100 makes 111 behave like 11.
    const std::uint64_t last_two = count % 100;
    // The order of the tests matters little, as the first two exclude each other; what neither
    // accepts falls to "bajtova". 112 ends in 2 but its last two digits are 12, so it gives "112
    // bajtova", while 102 gives "102 bajta" and 121 gives "121 bajt".
    const char* word = last == 1 && last_two != 11                                  ? " bajt"
                       : last >= 2 && last <= 4 && (last_two < 12 || last_two > 14) ? " bajta"
                                                                                    : " bajtova";
    // Each word carries its own leading space, so none is added here.
    return std::to_string(count) + word;
}

}  // namespace kalendici::platform
