// The retinue-host command line, declared as tables. A program is a list of commands; a command
// is a name, what it does and a table of its options, one row an option. The parse, the checks of
// each value, the help and the README's usage block all follow from those rows. The parser that
// reads the words is kept to command_line.cpp.
#pragma once

#include <charconv>
#include <concepts>
#include <cstddef>
#include <functional>
#include <limits>
#include <ostream>
#include <stdexcept>
#include <string>
#include <string_view>
#include <type_traits>
#include <utility>
#include <vector>

#include "base/float_text.h"
#include "base/quote.h"

namespace emu {

// A command line, or an input it names, that can't be run: one line, exit status 2.
struct UsageError : std::runtime_error {
    using std::runtime_error::runtime_error;
};

// One value given to an option, read and checked in the option's name: what is wrong with it is
// told as "--frame-ms: ...".
class OptionValue {
  public:
    // Holds copies of both, so that it outlives the row and the argument it was made from.
    OptionValue(std::string option, std::string text)
        : option_(std::move(option)), text_(std::move(text)) {}

    const std::string& text() const { return text_; }
    // The text, or `part` of it, as a number of type T: a whole number in decimal, or a float as
    // floatFromChars reads it. Anything else, or a number T can't hold, is a UsageError.
    template <typename T>
    T number(std::string_view part) const;
    template <typename T>
    T number() const {
        return number<T>(text_);
    }
    // The text as a whole number from `least` to `most`: outside them, as when T can't hold it,
    // the UsageError gives that range.
    template <std::integral T>
    T number(T least, T most) const;
    // "--screen: expected WxH, got '1280'"
    [[noreturn]] void fail(const std::string& why) const;
    // "--anim a.gif@5-2: FROM must be before TO", the value shown whole
    [[noreturn]] void failAsGiven(const std::string& why) const;

  private:
    // Reads `part` into `value`; false for a number T can't hold. Not a number: a UsageError.
    template <typename T>
    bool read(std::string_view part, T& value) const;

    std::string option_;
    std::string text_;
};

// One option of a command: a row of the command's table, everything the parse, the checks and
// the help know of it. `Request` is what the command's options fill in.
template <typename Request>
struct Option {
    std::string name{};       // "--trace"; a name without dashes ("SCENARIO") is a positional
                              // argument, which must be given
    std::string value{};      // what it takes, as the help names it ("FILE"); none for a flag
    std::string help{};       // what it does
    std::string byDefault{};  // what holds when it isn't given, for the help; empty says nothing
    void (*read)(Request&, const OptionValue&) = nullptr;  // reads one value given, and checks it
    bool repeatable = false;  // each value is read in turn; else a second one is refused
};

// An option as the parse and the help see it: its row without the reader.
struct OptionShape {
    std::string name{}, value{}, help{}, byDefault{};
    bool repeatable = false;
};

// What the parse found for the command chosen.
struct Given {
    // each value given, with the row of its option, in the order of the table
    std::vector<std::pair<std::size_t, std::string>> values;
    std::vector<std::string> arguments;  // for a command that reads its own arguments
};

// A command of the program. Its run throws UsageError for input it can't take.
struct Command {
    std::string name{};                  // "run"
    std::string help{};                  // what it does
    std::vector<OptionShape> options{};  // its table
    bool readsItsArguments = false;      // takes the words that follow it as they are
    std::string arguments{};             // what those are, for its usage ("[COMMAND]")
    std::function<int(const Given&, std::ostream& out, std::ostream& err)> run{};
};

// A command whose options fill in a Request, which `run` is then given: declared by its rows.
template <typename Request>
struct CommandTable {
    std::string name{};
    std::string help{};
    std::vector<Option<Request>> options{};
    Request request{};  // as it stands before any option is read
    int (*run)(const Request&, std::ostream& out, std::ostream& err) = nullptr;
};

// The command a table declares, for a Program: its values are read by their rows, in the table's
// order, into a copy of the table's request, which is then run.
template <typename Request>
Command command(CommandTable<Request> table);

struct Program {
    std::string name{};               // "retinue-host", which starts every line it tells
    std::string about{};              // what it is, for the help
    std::string version{};            // what --version prints; empty for no --version
    std::vector<Command> commands{};  // and help, which every program has
};

// Parses `args` (those after the program's name) and runs the command chosen. Returns its exit
// status; or 0 once the help or the version is printed on `out`, 1 if it can't be, and 2 with
// one line on `err` for a command line that can't be run.
int runProgram(const Program& program, const std::vector<std::string>& args, std::ostream& out,
               std::ostream& err);

// Says on `err` that standard output failed with `error` (an errno, 0 when unknown); returns
// `status`, the command's exit status for it.
int failedStandardOutput(std::ostream& err, int error, int status = 1);

// The system's words for `error`, an errno; 0 for a failure it gave no reason for.
std::string reasonOf(int error);

// ---- the templates

namespace detail {

template <typename T>
std::string rangeOf() {
    if constexpr (std::is_floating_point_v<T>) {
        static_assert(std::is_same_v<T, float>, "floats are read as floats");
        return floatRange();
    } else {
        return std::to_string(std::numeric_limits<T>::min()) + " to " +
               std::to_string(std::numeric_limits<T>::max());
    }
}

}  // namespace detail

template <typename T>
bool OptionValue::read(std::string_view part, T& value) const {
    const char* const first = part.data();
    const char* const last = first + part.size();
    const std::from_chars_result read = [&] {
        if constexpr (std::is_floating_point_v<T>)
            return floatFromChars(first, last, value);
        else
            return std::from_chars(first, last, value);
    }();
    if (part.empty() || read.ptr != last) fail(quotedWord(part) + " is not a valid number");
    if (read.ec == std::errc::result_out_of_range) return false;
    if (read.ec != std::errc()) fail(quotedWord(part) + " is not a valid number");
    return true;
}

template <typename T>
T OptionValue::number(std::string_view part) const {
    T value{};
    if (!read(part, value)) fail(quotedWord(part) + " is out of range: " + detail::rangeOf<T>());
    return value;
}

template <std::integral T>
T OptionValue::number(T least, T most) const {
    T value{};
    if (!read(std::string_view(text_), value) || value < least || value > most)
        fail(quotedWord(text_) + " is out of range: " + std::to_string(least) + " to " +
             std::to_string(most));
    return value;
}

template <typename Request>
Command command(CommandTable<Request> table) {
    Command declared{.name = table.name, .help = table.help};
    for (const Option<Request>& o : table.options)
        declared.options.push_back({o.name, o.value, o.help, o.byDefault, o.repeatable});
    declared.run = [table = std::move(table)](const Given& given, std::ostream& out,
                                              std::ostream& err) {
        Request request = table.request;
        for (const auto& [row, text] : given.values)
            table.options[row].read(request, OptionValue(table.options[row].name, text));
        return table.run(request, out, err);
    };
    return declared;
}

}  // namespace emu
