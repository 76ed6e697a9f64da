// Plain text (the help, the start-up messages, the messages on standard error): code page 437
// bytes or UTF-8, written in the character set the locale names. Every program and backend that
// writes plain text writes it through here. On Windows text for the console goes to it as its
// characters (WriteConsoleW), whatever its code page; pipes and files take the locale's set.
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace kalendici::platform {

// The character set plain text is written in.
struct PlainCharset {
    enum class Kind {
        utf8,       // UTF-8: the locale names it, ASCII, or no character set at all
        cp437,      // the code page itself: the bytes as they are
        converted,  // any other set, by the system's converter, "?" for what it lacks
    };
    Kind kind = Kind::utf8;
    std::string name;  // the set as the locale spells it, for `converted`
    bool operator==(const PlainCharset&) const = default;
};

// The set a locale name ("hr_HR.UTF-8", "C", "hr_HR.ISO-8859-2@euro") names.
PlainCharset charset_of_locale(std::string_view locale);
// The set of the locale the environment names: the first of LC_ALL, LC_CTYPE and LANG that is
// set and not empty decides, as POSIX orders them. The process's own locale is left as it is.
PlainCharset plain_charset();
// plain_charset() read the first time it is asked for: a console that writes no plain text (the
// reminder's, at every login) never reads the environment for it.
class PlainCharsetOnDemand {
public:
    const PlainCharset& get() {
        if (!charset_) charset_ = plain_charset();
        return *charset_;
    }

private:
    std::optional<PlainCharset> charset_;
};

// Code page 437 text in the set.
std::string encode_plain(const PlainCharset& charset, std::string_view text);

// UTF-8 text (a message of the program's own, with file names and the system's reasons in it)
// in the set: a byte that is not UTF-8 is taken to be in the set already, as a file name is.
std::string encode_message(const PlainCharset& charset, std::string_view text);
// The program's name, then ": " and the text.
std::string error_message_line(std::string_view text);
// That line and a line end on standard error, in the set of the environment's locale.
void write_error_message(std::string_view text);
// The name that messages on standard error begin with: "kalendic" unless a program sets its own.
void set_program_name(std::string_view name);

// The line end as given, then the text. Throws std::system_error when the output takes it not
// whole: text the user asked for and did not get is a failure of the run.
void write_plain_text(int fd, const PlainCharset& charset, std::string_view line_end, std::string_view text);
// UTF-8 text (as encode_message takes it) in the set of the environment's locale. Throws
// std::system_error as write_plain_text does.
void write_locale_text(int fd, std::string_view utf8);

}  // namespace kalendici::platform
