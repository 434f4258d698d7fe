#pragma once

#include <memory>
#include <string>
#include <vector>

#include <CLI/CLI.hpp>

namespace app {

// What an option accepts, said the same way by every command: the validator's message is
// "must be a whole number from 1 to 2147483647, got "x"", and CLI11 puts the option's name
// before it. Both check the range of the type the value goes into, so the parser's own
// conversion errors (which quote no range) never reach the user.
CLI::Validator WholeNumber(long long min, long long max);
CLI::Validator NumberAbove(double floor);
// One of a few words: "must be low or high, got "medium"".
CLI::Validator OneOf(std::vector<std::string> words);

// Help in one layout for every command: "--missions N   missions to play (default 3)", each
// command's own footer, then the options every command takes and the environment, so a
// command's --help tells the whole truth about what it accepts.
class HelpFormatter : public CLI::Formatter {
public:
    explicit HelpFormatter(const CLI::App* root) : root_(root) {}
    std::string make_option_opts(const CLI::Option* opt) const override;
    std::string make_option_desc(const CLI::Option* opt) const override;
    std::string make_footer(const CLI::App* app) const override;

private:
    const CLI::App* root_;
};

// The one voice of a command line that cannot be run: "sniper: <what is wrong>" and where to
// read more, on stderr. Returns the exit code: 0 for --help, 2 for everything else.
int ReportParseError(const CLI::App& root, const CLI::ParseError& error);

}  // namespace app
