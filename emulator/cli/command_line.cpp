#include "cli/command_line.h"

// CLI11 reads the words, here alone: it costs seconds of compile time in every file that
// includes it. What it reads is the commands' tables; the help is written from them too.
#include <CLI/CLI.hpp>
#include <cerrno>
#include <map>
#include <sstream>
#include <system_error>

namespace emu {

// ---- values

void OptionValue::fail(const std::string& why) const {
    throw UsageError(option_ + ": " + why);
}

void OptionValue::failAsGiven(const std::string& why) const {
    throw UsageError(option_ + " " + printable(text_) + ": " + why);
}

std::string reasonOf(int error) {
    return error == 0 ? "the write failed" : std::generic_category().message(error);
}

int failedStandardOutput(std::ostream& err, int error, int status) {
    err << "retinue-host: standard output: cannot be written: " << reasonOf(error) << '\n';
    return status;
}

namespace {

// ---- the help, written from the tables

constexpr std::size_t nameColumn = 26;  // where the descriptions start

const OptionShape helpOption{.name = "-h, --help", .help = "prints this help"};
const OptionShape versionOption{.name = "--version", .help = "prints the version"};
const Command helpCommand{.name = "help",
                          .help = "prints this help, or the help of COMMAND",
                          .readsItsArguments = true,
                          .arguments = "[COMMAND]"};

bool isPositional(const OptionShape& option) {
    return !option.name.starts_with('-');
}

bool isFlag(const OptionShape& option) {
    return !isPositional(option) && option.value.empty();
}

void line(std::ostream& out, const std::string& name, const std::string& what) {
    out << "  " << name;
    if (name.size() + 2 < nameColumn) {
        out << std::string(nameColumn - 2 - name.size(), ' ');
    } else {
        out << "  ";
    }
    out << what << '\n';
}

// --trace FILE, --show, SCENARIO
void optionLine(std::ostream& out, const OptionShape& option) {
    line(out, option.value.empty() ? option.name : option.name + " " + option.value,
         option.byDefault.empty() ? option.help
                                  : option.help + " (default: " + option.byDefault + ")");
}

// run SCENARIO [OPTIONS]
std::string usageOf(const Command& command) {
    std::string usage = command.name;
    bool options = false;
    for (const OptionShape& o : command.options) {
        if (isPositional(o)) {
            usage += " " + o.name;
        } else {
            options = true;
        }
    }
    if (!command.arguments.empty()) usage += " " + command.arguments;
    return options ? usage + " [OPTIONS]" : usage;
}

std::string programHelp(const Program& program) {
    std::ostringstream out;
    out << "usage: " << program.name << " COMMAND [OPTIONS]\n\n" << program.about;
    out << "\n\ncommands:\n";
    for (const Command& command : program.commands)
        line(out, usageOf(command), command.help);
    line(out, usageOf(helpCommand), helpCommand.help);
    out << "\noptions:\n";
    optionLine(out, helpOption);
    if (!program.version.empty()) optionLine(out, versionOption);
    for (const Command& command : program.commands) {
        if (command.options.empty()) continue;
        out << "\noptions of " << command.name << ":\n";
        for (const OptionShape& o : command.options)
            optionLine(out, o);
    }
    return out.str();
}

std::string commandHelp(const Program& program, const Command& command) {
    std::ostringstream out;
    out << "usage: " << program.name << ' ' << usageOf(command) << "\n\n" << command.help << "\n";
    if (!command.options.empty()) out << '\n';
    for (const OptionShape& o : command.options)
        optionLine(out, o);
    return out.str();
}

// Prints `text` on standard output: 0, or 1 with its one line when it can't be written.
int printed(std::ostream& out, std::ostream& err, const std::string& text) {
    errno = 0;
    out << text;
    out.flush();
    return out ? 0 : failedStandardOutput(err, errno);
}

// ---- the parse

// CLI11's own message, printable and of a readable length, whatever word it quotes.
std::string message(const CLI::Error& error) {
    const std::string_view text = error.what();
    constexpr std::size_t longest = 200;
    return text.size() <= longest ? printable(text) : printable(text.substr(0, longest)) + "...";
}

// The word a command line didn't expect, as the error names it.
std::string unexpected(const std::string& word, bool command) {
    if (word.size() > 1 && word[0] == '-') return "unknown option " + quotedWord(word);
    return (command ? "unknown command " : "unexpected argument ") + quotedWord(word);
}

// The words given, read against the tables: the command chosen and its values; or the exit
// status, once the parse has said all there is to say.
struct Parse {
    int status = -1;
    const Command* command = nullptr;
    Given given;
};

class Parser {
  public:
    Parser(const Program& program, std::ostream& out, std::ostream& err)
        : program_(program), out_(out), err_(err), app_(program.about, program.name) {
        app_.set_help_flag("-h,--help", helpOption.help);
        app_.require_subcommand(0, 1);  // a word after the command is its own, never another's
        if (!program.version.empty())
            app_.set_version_flag("--version", program.version, versionOption.help);
        for (const Command& command : program.commands)
            declare(command);
        declare(helpCommand);
    }

    Parse parse(const std::vector<std::string>& args) {
        std::vector<const char*> argv{program_.name.c_str()};
        for (const std::string& a : args)
            argv.push_back(a.c_str());
        try {
            app_.parse(static_cast<int>(argv.size()), argv.data());
        } catch (const CLI::CallForHelp&) {
            const std::vector<CLI::App*> chosen = app_.get_subcommands();
            return done(printed(out_, err_,
                                chosen.empty()
                                    ? programHelp(program_)
                                    : commandHelp(program_, *find(chosen[0]->get_name()))));
        } catch (const CLI::CallForVersion& e) {
            return done(printed(out_, err_, e.what() + std::string("\n")));
        } catch (const CLI::ExtrasError&) {
            return bad(extra());
        } catch (const CLI::ParseError& e) {
            return bad(message(e));
        }
        if (app_.get_subcommands().empty())
            return bad("give a command: " + program_.name + " --help lists them");
        return chosen(*app_.get_subcommands()[0]);
    }

  private:
    void declare(const Command& command) {
        CLI::App* app = app_.add_subcommand(command.name, command.help);
        if (command.readsItsArguments) app->prefix_command();  // every word after it is its own
        std::vector<CLI::Option*>& options = options_[&command];
        for (const OptionShape& o : command.options) {
            if (isPositional(o)) {
                options.push_back(app->add_option(o.name, o.help)->required());
            } else if (isFlag(o)) {
                options.push_back(app->add_flag(o.name, o.help));
            } else {
                options.push_back(app->add_option(o.name, o.help)->type_name(o.value));
            }
            // every value is kept, and a second one of an option that takes one is refused below
            options.back()->multi_option_policy(CLI::MultiOptionPolicy::TakeAll);
        }
    }

    // The command named `name`: one of the program's, help, or none.
    const Command* find(std::string_view name) const {
        for (const Command& command : program_.commands)
            if (command.name == name) return &command;
        return name == helpCommand.name ? &helpCommand : nullptr;
    }

    std::string extra() const {
        if (!app_.remaining().empty()) return unexpected(app_.remaining().front(), true);
        for (const CLI::App* command : app_.get_subcommands())
            if (!command->remaining().empty())
                return unexpected(command->remaining().front(), false);
        return "unexpected arguments";
    }

    Parse chosen(const CLI::App& app) {
        const Command& command = *find(app.get_name());
        Parse parse{-1, &command, {}};
        const std::vector<CLI::Option*>& options = options_.at(&command);
        for (std::size_t row = 0; row < options.size(); ++row) {
            const std::string fault = take(row, command.options[row], *options[row], parse.given);
            if (!fault.empty()) return bad(fault);
        }
        if (command.readsItsArguments) parse.given.arguments = app.remaining();
        return &command == &helpCommand ? help(parse.given.arguments) : parse;
    }

    // Adds the values given to the option of `row`; says what is wrong with them, if anything.
    static std::string take(std::size_t row, const OptionShape& shape, const CLI::Option& option,
                            Given& given) {
        if (option.count() > 1 && !shape.repeatable) return shape.name + ": given more than once";
        for (const std::string& text : option.results()) {
            if (isFlag(shape) && text != "true")  // --show=no
                return shape.name + ": takes no value, got " + quotedWord(text);
            given.values.emplace_back(row, isFlag(shape) ? "" : text);
        }
        return "";
    }

    // help, or help COMMAND
    Parse help(const std::vector<std::string>& arguments) {
        if (arguments.empty()) return done(printed(out_, err_, programHelp(program_)));
        if (arguments.size() > 1) return bad(unexpected(arguments[1], false));
        const Command* command = find(arguments[0]);
        if (command == nullptr) return bad(unexpected(arguments[0], true));
        return done(printed(out_, err_, commandHelp(program_, *command)));
    }

    static Parse done(int status) { return {status, nullptr, {}}; }

    Parse bad(const std::string& what) {
        err_ << program_.name << ": " << what << '\n';
        return done(2);
    }

    const Program& program_;
    std::ostream& out_;
    std::ostream& err_;
    CLI::App app_;
    std::map<const Command*, std::vector<CLI::Option*>> options_;  // in each table's order
};

}  // namespace

int runProgram(const Program& program, const std::vector<std::string>& args, std::ostream& out,
               std::ostream& err) {
    const Parse parse = Parser(program, out, err).parse(args);
    if (parse.status >= 0) return parse.status;
    try {
        return parse.command->run(parse.given, out, err);
    } catch (const UsageError& e) {
        err << program.name << ": " << e.what() << '\n';
        return 2;
    }
}

}  // namespace emu
