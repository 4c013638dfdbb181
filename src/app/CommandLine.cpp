/*
 * Turns the command line into an Options value, or into an exit status when parsing stops early.
 * parseCommandLine declares the options, addHeadless adds those stored in HeadlessOptions, and
 * CLI11 fills the bound variables as it parses. The validators refuse bad text during that parse.
 * --set and --size are kept as text until it succeeds, then go through splitSetting and splitSize
 * again to become values. Rules that hold for either of two modes are tested by hand after the
 * parse, and the mode is chosen last.
 */
#include "app/CommandLine.hpp"

#include <CLI/CLI.hpp>
#include <cctype>
#include <charconv>
#include <cstdlib>
#include <tuple>

#include "platform/ScriptedAds.hpp"

namespace laneshift {

namespace {

const char* const kUsage = R"(
  laneshift [--scene N] [--catalogue FILE] [--prefs PATH] [--settings FILE]
                                     the game in a window
  laneshift --headless [--scene N] (--frames K | --seconds S) [--fps F] [--seed N]
            [--prefs PATH] [--set KEY=VALUE]... [--settings FILE] [--input FILE] [--record FILE]
            [--ads MODE] [--bot] [--report] [--report-at FRAME]... [--balance] [--catalogue FILE]
            [--verbose]
  laneshift --list-scenes
  laneshift --check-scenes [FILE...]
  laneshift --balance-summary RECORDS.jsonl
  laneshift --screenshot FILE.png [--scene N] [--frames K] [--fps F] [--seed N]
            [--input FILE] [--size WxH] [--catalogue FILE]
)";

const CLI::Validator kNotNegative(
    [](std::string& text) {
        // Only a leading minus is refused here, so -0 fails too; whether the text is a number at
        // all is left to CLI11's conversion to the bound type.
        return !text.empty() && text[0] == '-' ? std::string("must be 0 or more") : std::string();
    },
    "", "");

// The first character must be a digit or a point, which keeps out signs, leading spaces, inf and
// nan, all of which strtod would take. An x is refused because strtod would read 0x10 as 16. Both
// .5 and 1e3 pass.
const CLI::Validator kPositive(
    [](std::string& text) {
        // strtod, since the browser build's library reads no doubles with from_chars: a plain
        // decimal number, the whole text.
        const bool decimal =
            !text.empty() &&
            (std::isdigit(static_cast<unsigned char>(text[0])) || text[0] == '.') &&
            text.find_first_of("xX") == std::string::npos;
        char* end = nullptr;
        const double value = decimal ? std::strtod(text.c_str(), &end) : 0;
        // strtod stops at the first character it cannot use: for 30fps, end points at the f and
        // not past the last character, so the text is refused.
        const bool ok = decimal && end == text.c_str() + text.size() && value > 0;
        return ok ? std::string() : std::string("must be a number above 0");
    },
    "", "");

// Splits at the first '=': lives=3 gives {"lives", 3}, while a=b=3 fails because b=3 is not an
// integer. An empty key gives nullopt.
std::optional<std::pair<std::string, std::int32_t>> splitSetting(const std::string& text) {
    const auto equals = text.find('=');
    if (equals == std::string::npos || equals == 0) return std::nullopt;
    std::int32_t value = 0;
    const char* first = text.data() + equals + 1;
    const char* last = text.data() + text.size();
    const auto [end, error] = std::from_chars(first, last, value);
    // from_chars reports an empty value or one beyond 32 bits, such as 2147483648, as an error;
    // the end test refuses trailing characters, as in 3x. A negative value is accepted.
    if (error != std::errc() || end != last || first == last) return std::nullopt;
    return std::pair{text.substr(0, equals), value};
}

std::optional<std::pair<int, int>> splitSize(const std::string& text) {
    int width = 0, height = 0;
    const char* last = text.data() + text.size();
    const auto [x, widthError] = std::from_chars(text.data(), last, width);
    // The first number must stop at a lower-case x: 540x960 leaves x pointing there and the height
    // is read from the next character. The end is tested before the character is read.
    if (widthError != std::errc() || x == last || *x != 'x') return std::nullopt;
    const auto [end, heightError] = std::from_chars(x + 1, last, height);
    if (heightError != std::errc() || end != last) return std::nullopt;
    // Larger than any screen, and than what a software renderer draws in reasonable time.
    if (width < 1 || height < 1 || width > 8192 || height > 8192) return std::nullopt;
    return std::pair{width, height};
}

const CLI::Validator kSize(
    [](std::string& text) {
        return splitSize(text) ? std::string()
                               : "\"" + text + "\" is not WxH in pixels (1 to 8192 each)";
    },
    "", "");

const CLI::Validator kAdsMode(
    [](std::string& text) {
        return adsModeNamed(text) ? std::string()
                                  : "\"" + text + "\" is not one of " + adsModeNames();
    },
    "", "");

const CLI::Validator kSetting(
    [](std::string& text) {
        return splitSetting(text) ? std::string()
                                  : "\"" + text + "\" is not KEY=VALUE with a 32-bit integer VALUE";
    },
    "", "");

// Adds the headless run's options; each needs --headless.
void addHeadless(CLI::App& app, CLI::Option* headless, HeadlessOptions& o,
                 std::vector<std::string>& sets) {
    // CLI11 refuses an option given without one it needs. The options left out of this also serve
    // a windowed run or a screenshot, so they cannot be tied to --headless here.
    auto needsHeadless = [&](CLI::Option* option) { option->needs(headless); };
    app.add_option("--scene", o.scene, "start in this scene index (default 0)")
        ->check(kNotNegative)
        ->type_name("N");
    auto* frames =
        app.add_option("--frames", o.frames, "run K frames")->check(kNotNegative)->type_name("K");
    auto* seconds = app.add_option("--seconds", o.seconds, "run S seconds of unscaled time")
                        ->check(kNotNegative)
                        ->type_name("S");
    // CLI11 records an exclusion on both options, so stating it once covers either order on the
    // command line.
    frames->excludes(seconds);
    needsHeadless(seconds);
    app.add_option("--fps", o.fps, "frames a second (default: the target rate)")
        ->check(kPositive)
        ->type_name("F");
    app.add_option("--seed", o.seed, "the random seed (default 0)")->type_name("N");
    // An option bound to a vector would otherwise take the words after it as more values; this way
    // each --set takes one, and several need the option repeated.
    needsHeadless(app.add_option("--set", sets, "write a preferences integer before the start")
                      ->check(kSetting)
                      ->allow_extra_args(false)
                      ->type_name("KEY=VALUE"));
    app.add_option("--input", o.input, "play this JSON Lines input file")->type_name("FILE");
    needsHeadless(app.add_option("--record", o.record, "write what the run received to FILE")
                      ->type_name("FILE"));
    auto* report = app.add_flag("--report", o.report, "print the report as JSON at exit");
    needsHeadless(report);
    // Needing --report is enough to need --headless as well, since --report itself does.
    app.add_option("--report-at", o.reportAt, "add to the report a snapshot at the end of FRAME")
        ->check(kNotNegative)
        ->allow_extra_args(false)
        ->needs(report)
        ->type_name("FRAME");
    app.add_flag("--balance", o.balance, "add to the report each run's life, death and walls")
        ->needs(report);
    app.add_option("--catalogue", o.catalogue, "use this catalogue of scenes")->type_name("FILE");
    needsHeadless(app.add_option("--ads", o.ads, "what the advertising answers (default none)")
                      ->check(kAdsMode)
                      ->type_name("MODE"));
    needsHeadless(
        app.add_flag("--bot", o.bot, "let the autopilot play, swiping as a player would"));
    needsHeadless(app.add_flag("--verbose", o.verbose, "echo the game's log on stderr"));
}

}  // namespace

std::variant<Options, int> parseCommandLine(int argc, const char* const* argv) {
    CLI::App app("Laneshift, a 3D endless lane runner.", "laneshift");
    app.footer(std::string("Usage:") + kUsage);
    Options options;
    std::vector<std::string> sets;
    auto* headless =
        app.add_flag("--headless")->description("run without a window on a simulated clock");
    auto* list = app.add_flag("--list-scenes")->description("print the scene catalogue as JSON");
    auto* check = app.add_option("--check-scenes", options.checkFiles,
                                 "check the catalogued scene files, or these")
                      ->expected(0, -1)
                      ->type_name("[FILE...]");
    auto* summary = app.add_option("--balance-summary", options.records,
                                   "print the numbers of the balance report's records as JSON")
                        ->type_name("RECORDS.jsonl");
    // Exclusions work both ways, so each of these lines names only the pairs not stated before it.
    // With the --screenshot line further down, any two of the five modes are refused together.
    headless->excludes(list)->excludes(check)->excludes(summary);
    list->excludes(check)->excludes(summary);
    check->excludes(summary);
    app.add_option("--prefs", options.headless.prefs, "the preferences store file")
        ->type_name("PATH");
    app.add_option("--settings", options.settings, "overlay these settings last")
        ->type_name("FILE");
    addHeadless(app, headless, options.headless, sets);
    auto* screenshot =
        app.add_option("--screenshot", options.screenshot.file,
                       "render the last of the frames with the real renderer into FILE.png")
            ->type_name("FILE.png");
    // Stays empty when --size is absent, which leaves the default width and height in
    // ScreenshotOptions alone.
    std::string size;
    app.add_option("--size", size, "the screenshot's size in pixels (default 540x960)")
        ->check(kSize)
        ->needs(screenshot)
        ->type_name("WxH");
    screenshot->excludes(headless)->excludes(list)->excludes(check)->excludes(summary);
    try {
        // --help also leaves parse as a ParseError, so it shares the catch below with real
        // mistakes and with the two checks thrown by hand.
        app.parse(argc, argv);
        // This asks whether a value was given, not whether it is above zero, so --frames 0
        // satisfies it.
        if (*headless && !options.headless.frames && !options.headless.seconds)
            throw CLI::ValidationError("--headless", "needs --frames K or --seconds S");
        // These serve both runs on the simulated clock.
        for (const char* name : {"--frames", "--input", "--seed", "--fps"})
            if (app.count(name) && !*headless && !*screenshot)
                throw CLI::RequiresError(name, "--headless or --screenshot");
    } catch (const CLI::ParseError& error) {
        // Prints the help or the message and gives the matching status, 0 for --help; the int
        // tells the caller to stop.
        return app.exit(error);
    }
    // splitSetting cannot come back empty here, as kSetting ran it on the same text during the
    // parse. Repeated keys are all kept, in command-line order.
    for (const std::string& set : sets) options.headless.sets.push_back(*splitSetting(set));
    if (!size.empty())
        std::tie(options.screenshot.width, options.screenshot.height) = *splitSize(size);
    // A screenshot of no frames has nothing to show: the first frame by default.
    if (*screenshot && !options.headless.frames) options.headless.frames = 1;
    // An empty value is what CLI11 gives for --check-scenes without files.
    std::erase(options.checkFiles, std::string());
    // The exclusions let at most one of these be present, so the order of the tests does not
    // matter; with none of them the game opens its window.
    options.mode = *headless     ? Mode::Headless
                   : *screenshot ? Mode::Screenshot
                   : *list       ? Mode::ListScenes
                   : *check      ? Mode::CheckScenes
                   : *summary    ? Mode::BalanceSummary
                                 : Mode::Window;
    return options;
}

}  // namespace laneshift
