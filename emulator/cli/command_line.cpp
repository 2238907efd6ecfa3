#include "cli/command_line.h"

#include <sstream>

#include "base/quote.h"

namespace emu {

namespace {

constexpr std::size_t nameColumn = 26;  // where the descriptions start

// --trace FILE, -h, --help, SCENARIO
std::string optionName(const CLI::Option& option) {
    if (option.get_positional()) return option.get_name();
    std::string name;
    for (const std::string& s : option.get_snames())
        name += (name.empty() ? "-" : ", -") + s;
    for (const std::string& l : option.get_lnames())
        name += (name.empty() ? "--" : ", --") + l;
    if (option.get_type_size() != 0) name += " " + option.get_type_name();
    return name;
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

bool isHelp(const CLI::App& app, const CLI::Option* option) {
    return option == app.get_help_ptr() || option == app.get_version_ptr();
}

// run SCENARIO [OPTIONS]
std::string commandUsage(const CLI::App& command) {
    std::string usage = command.get_name();
    bool options = false;
    for (const CLI::Option* o : command.get_options()) {
        if (o->get_positional()) {
            usage += " " + o->get_name();
        } else if (!isHelp(command, o)) {
            options = true;
        }
    }
    return options ? usage + " [OPTIONS]" : usage;
}

void optionLines(std::ostream& out, const CLI::App& app, bool withHelp) {
    for (const CLI::Option* o : app.get_options()) {
        if (!withHelp && isHelp(app, o)) continue;
        const std::string& byDefault = o->get_default_str();
        line(out, optionName(*o),
             o->get_description() + (byDefault.empty() ? "" : " (default: " + byDefault + ")"));
    }
}

std::vector<const CLI::App*> commandsOf(const CLI::App& app) {
    return app.get_subcommands([](const CLI::App*) { return true; });
}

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

}  // namespace

std::string HelpFormatter::make_help(const CLI::App* app, std::string /*name*/,
                                     CLI::AppFormatMode /*mode*/) const {
    std::ostringstream out;
    const CLI::App* parent = app->get_parent();
    if (parent != nullptr) {
        out << "usage: " << parent->get_name() << ' ' << commandUsage(*app) << "\n\n"
            << app->get_description() << "\n";
        if (app->get_options().size() > 1) {
            out << '\n';
            optionLines(out, *app, false);
        }
        return out.str();
    }

    out << "usage: " << app->get_name() << " COMMAND [OPTIONS]\n\n" << app->get_description();
    out << "\n\ncommands:\n";
    for (const CLI::App* command : commandsOf(*app))
        line(out, commandUsage(*command), command->get_description());
    out << "\noptions:\n";
    optionLines(out, *app, true);
    for (const CLI::App* command : commandsOf(*app)) {
        if (command->get_options().size() <= 1) continue;  // only its help
        out << "\noptions of " << command->get_name() << ":\n";
        optionLines(out, *command, false);
    }
    return out.str();
}

CLI::Option* addOnce(CLI::App& app, const std::string& name, std::string& value,
                     const std::string& what, const std::string& valueName,
                     const std::string& byDefault) {
    CLI::Option* option = app.add_option(name, value, what);
    option->type_name(valueName)->multi_option_policy(CLI::MultiOptionPolicy::TakeLast);
    if (!byDefault.empty()) option->default_str(byDefault);
    return option;
}

int parseCommandLine(CLI::App& app, const std::vector<std::string>& args, std::ostream& out,
                     std::ostream& err) {
    std::vector<const char*> argv{app.get_name().c_str()};
    for (const std::string& a : args)
        argv.push_back(a.c_str());
    const auto bad = [&](const std::string& what) {
        err << app.get_name() << ": " << what << '\n';
        return 2;
    };

    try {
        app.parse(static_cast<int>(argv.size()), argv.data());
    } catch (const CLI::CallForHelp&) {
        out << app.help();
        return 0;
    } catch (const CLI::CallForVersion& e) {
        out << e.what() << '\n';
        return 0;
    } catch (const CLI::ExtrasError&) {
        if (!app.remaining().empty()) return bad(unexpected(app.remaining().front(), true));
        for (const CLI::App* command : app.get_subcommands())
            if (!command->remaining().empty())
                return bad(unexpected(command->remaining().front(), false));
        return bad("unexpected arguments");
    } catch (const CLI::ParseError& e) {
        return bad(message(e));
    }

    if (app.get_subcommands().empty())
        return bad("give a command: " + app.get_name() + " --help lists them");
    for (const CLI::App* command : app.get_subcommands()) {
        if (command->get_name() == "help") {
            out << app.get_formatter()->make_help(&app, app.get_name(), CLI::AppFormatMode::Normal);
            return 0;
        }
        // an option of one value, given again
        for (const CLI::Option* o : command->get_options()) {
            if (o->count() > 1 && o->get_multi_option_policy() == CLI::MultiOptionPolicy::TakeLast)
                return bad(o->get_name() + ": given more than once");
        }
    }
    return -1;
}

}  // namespace emu
