/*
 * Checks the values typed for options, lays out the help text and turns a failed parse into one
 * message on stderr. Each validator follows CLI11's contract: an empty string accepts the value,
 * anything else is the reason it was refused. The help overrides are called back by CLI11 while it
 * prints, and compare against the root command to tell shared options from a command's own. The
 * error report walks down the parsed commands to the one that was reached, then picks its wording
 * from the exception's type and the words left over.
 */
#include "app/CommandLine.h"

#include <cerrno>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <vector>

namespace app {

namespace {

std::string Quoted(const std::string& text) {
    return "\"" + text + "\"";
}

// %g drops trailing zeros, so a floor of 0.5 reads "0.5" in the message where std::to_string would
// give "0.500000".
std::string NumberText(double v) {
    char text[32];
    std::snprintf(text, sizeof text, "%g", v);
    return text;
}

// The command a parse reached: the deepest sub-command that was named.
const CLI::App* Reached(const CLI::App& root) {
    const CLI::App* at = &root;
    for (;;) {
        // Without arguments this gives the sub-commands that were parsed, not those defined, so
        // the loop goes down one chosen level at a time.
        const auto chosen = at->get_subcommands();
        if (chosen.empty()) return at;
        at = chosen.front();
    }
}

std::string CommandPath(const CLI::App& root, const CLI::App* app) {
    std::vector<std::string> names;
    // Climbs from the command towards the root and puts each name in front, so the path reads in
    // typing order. For the root itself the loop does nothing and the path is just "sniper".
    for (const CLI::App* at = app; at != nullptr && at != &root; at = at->get_parent())
        names.insert(names.begin(), at->get_name());
    std::string path = "sniper";
    for (const auto& n : names)
        path += " " + n;
    return path;
}

std::string SubcommandNames(const CLI::App* app) {
    std::string names;
    // An empty filter asks for every defined sub-command, unlike the call without arguments in
    // Reached.
    for (const CLI::App* sub : app->get_subcommands({})) {
        if (sub->get_group().empty()) continue;  // hidden
        if (!names.empty()) names += ", ";
        names += sub->get_name();
    }
    return names;
}

}  // namespace

CLI::Validator WholeNumber(long long min, long long max) {
    return CLI::Validator(
        [min, max](std::string& text) -> std::string {
            // strtoll sets errno on failure but does not clear it on success: a stale error would
            // refuse a good number.
            errno = 0;
            char* end = nullptr;
            const long long v = std::strtoll(text.c_str(), &end, 10);
            // For `12x` the end pointer stops at the x, so the text is refused. A number too long
            // for long long is clamped by strtoll, and only errno tells.
            const bool whole = !text.empty() && end != nullptr && *end == '\0' && errno == 0;
            if (whole && v >= min && v <= max) return {};
            return "must be a whole number from " + std::to_string(min) + " to " +
                   std::to_string(max) + ", got " + Quoted(text);
        },
        "");
}

CLI::Validator NumberAbove(double floor) {
    return CLI::Validator(
        [floor](std::string& text) -> std::string {
            errno = 0;
            char* end = nullptr;
            const double v = std::strtod(text.c_str(), &end);
            // strtod also reads "inf" and "nan"; isfinite turns those away.
            const bool number =
                !text.empty() && end != nullptr && *end == '\0' && errno == 0 && std::isfinite(v);
            // Floats are what the options hold: a value beyond them is not a number here.
            if (number && v > floor && v <= 1e30) return {};
            return "must be a number above " + NumberText(floor) + ", got " + Quoted(text);
        },
        "");
}

CLI::Validator OneOf(std::vector<std::string> words) {
    return CLI::Validator(
        [words](std::string& text) -> std::string {
            for (const std::string& w : words)
                if (text == w) return {};
            std::string list;
            // Three words read "novice, average or expert". A single word gets no joiner, because
            // the test for the first comes before the test for the last.
            for (size_t i = 0; i < words.size(); ++i)
                list += (i == 0 ? "" : i + 1 == words.size() ? " or " : ", ") + words[i];
            return "must be " + list + ", got " + Quoted(text);
        },
        "");
}

std::string HelpFormatter::make_option_opts(const CLI::Option* opt) const {
    if (opt->get_type_size() == 0) return "";  // a flag takes no value
    std::string out = " " + opt->get_type_name();
    if (opt->get_required()) out += " (required)";
    return out;
}

std::string HelpFormatter::make_option_desc(const CLI::Option* opt) const {
    std::string desc = opt->get_description();
    if (opt->get_type_size() != 0 && !opt->get_default_str().empty())
        desc += " (default " + opt->get_default_str() + ")";
    return desc;
}

std::string HelpFormatter::make_footer(const CLI::App* app) const {
    std::string out;
    const std::string own = app->get_footer();
    if (!own.empty()) out += own + "\n";
    if (app != root_) {
        out += "\nOptions every command takes, before or after its name:\n";
        for (const CLI::Option* opt : root_->get_options()) {
            // CLI11 gives a new sub-command its own copy of the parent's help flag, so the root's
            // would be a repeat.
            if (opt == root_->get_help_ptr()) continue;
            out += make_option(opt, false);
        }
    }
    out +=
        "\nEnvironment:\n"
        "  SNIPER_DATA_DIR     data folder when --data-dir is not given\n"
        "  SNIPER_CONTENT_DIR  folder of the game's content (default: the content/ folder of "
        "the installed or built program, else the source tree's)\n";
    if (app == root_)
        out +=
            "\nThe options above may also follow the command's name: `sniper auto --seed 3`.\n"
            "`sniper COMMAND --help` tells what each command does and takes.\n";
    return out;
}

int ReportParseError(const CLI::App& root, const CLI::ParseError& error) {
    if (error.get_exit_code() == static_cast<int>(CLI::ExitCodes::Success)) {
        // --help and --help-all print through the formatter, as the parser would.
        return root.exit(error);
    }
    const CLI::App* at = Reached(root);
    const std::string command = CommandPath(root, at);
    std::string message = error.what();
    // With fall-through the words no command took end up at the top; the parser's message
    // has them too.
    std::vector<std::string> extras = root.remaining(true);
    if (extras.empty()) {
        // The separator is 11 characters long, so the word starts at colon + 11 and runs to the
        // next space. When none follows, find gives npos and substr stops at the end of the
        // message.
        if (const auto colon = message.find(" expected: "); colon != std::string::npos)
            extras.push_back(
                message.substr(colon + 11, message.find(' ', colon + 11) - colon - 11));
    }
    const std::string first = extras.empty() ? std::string() : extras.front();
    const bool extra = dynamic_cast<const CLI::ExtrasError*>(&error) != nullptr;
    // A RequiredError with a word left over is handled here too: a mistyped command also leaves
    // the parser without the command it needs, and the message then names that word.
    if ((extra || dynamic_cast<const CLI::RequiredError*>(&error) != nullptr) && !first.empty()) {
        if (first[0] == '-') {
            message = "unknown option " + Quoted(first) + " for `" + command + "`";
        } else if (!at->get_subcommands({}).empty()) {
            message = "unknown command " + Quoted(first) + "; the commands of `" + command +
                      "` are " + SubcommandNames(at);
        } else {
            message = "`" + command + "` takes no argument " + Quoted(first);
        }
    } else if (dynamic_cast<const CLI::RequiredError*>(&error) != nullptr &&
               !at->get_subcommands({}).empty() && at->get_subcommands().empty()) {
        message = "`" + command + "` needs a command: " + SubcommandNames(at);
    } else if (dynamic_cast<const CLI::ArgumentMismatch*>(&error) != nullptr) {
        // "--missions: 1 required N missing" says what the parser counted, not what to do.
        if (const auto colon = message.find(':');
            colon != std::string::npos && message.find("missing") != std::string::npos)
            message = message.substr(0, colon) + " needs a value";
    }
    std::fprintf(stderr, "sniper: %s\n(`%s --help` lists what it takes)\n", message.c_str(),
                 command.c_str());
    return 2;
}

}  // namespace app
