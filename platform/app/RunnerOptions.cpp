/*
 * Turns the command line into a RunnerOptions value, or into one error message, and holds the help
 * text. Parse walks the arguments once from left to right: flags set a bool, the other options
 * take the next argument, check it and store it. The first bad argument ends the parse with no
 * result, so a caller never gets half-filled options. Order matters for screenshots, since a frame
 * number belongs to the request before it; the file names are settled after the walk, when the
 * whole list is known.
 */
#include "platform/app/RunnerOptions.h"

#include <charconv>
#include <cstring>

namespace platform {
namespace {
// Reads the whole string as one number of type T. std::from_chars stops at the first character
// that does not fit, so p == end is what refuses "12x"; an empty string, a leading space or plus
// sign, or a number too large for T fails through ec. For an unsigned T such as the seed's, a
// minus sign fails too. After "12x" out already holds 12, so its value means nothing when this
// returns false.
template <class T> bool ParseNumber(const char* s, T& out) {
    const char* end = s + std::strlen(s);
    auto [p, ec] = std::from_chars(s, end, out);
    return ec == std::errc() && p == end;
}
} // namespace

// The defaults and limits are typed into the text by hand, not built from the fields: a change to
// fps, width, height, MAX_WIDTH or MAX_HEIGHT in the header needs the same change here.
std::string RunnerOptions::HelpText() {
    return "Usage: emberfall [options]\n"
           "  --headless             run without a window on the fixed clock (off-screen drawing)\n"
           "  --frames N             stop after N frames\n"
           "  --fps N                fixed clock rate in frames per second (default 60)\n"
           "  --seed N               seed of all randomness (default: 1 headless, else from the clock)\n"
           "  --data-dir DIR         folder of the player's store and logs (default: $EMBERFALL_DATA_DIR,\n"
           "                         else $XDG_DATA_HOME/emberfall, else ~/.local/share/emberfall)\n"
           "  --screenshot FILE      write a PNG of the screen (at the last frame unless --screenshot-at follows)\n"
           "  --screenshot-at N      take the preceding --screenshot at frame N (repeatable)\n"
           "  --draw-every-frame     headless: rasterise every frame, not only the captured ones\n"
           "  --draw-plain           headless: draw without the software shortcuts (same pictures, slower)\n"
           "  --input FILE           scripted input: 'FRAME KEY down|up' or 'FRAME touch X Y down|up|move' a line\n"
           "  --record FILE          write the run's keys and mouse as an --input script (a window run so\n"
           "                         recorded keeps the fixed clock and the headless seed: it replays the same)\n"
           "  --state-out FILE       write a JSON summary of the game state at exit\n"
           "  --trace FILE           write one JSON object per frame\n"
           "  --level WORLD/LEVEL    start in that level (numbers as the state summary shows them, from 0),\n"
           "                         or --level NAME for the level file content/levels/level-NAME.json\n"
           "  --size WxH             window or off-screen size in pixels (default 1280x720, 64x64 to 7680x4320)\n"
           "  --app-id ID            application identifier (bundle key)\n"
           "  --demo NAME            run an engine demo scene instead of the game\n"
           "  --ads-fill SHARE       share 0..1 of advertisement requests the simulated network fills (default 1)\n"
           "  --ads-latency SECONDS  how long the simulated network takes to load an advertisement (default 0.5)\n"
           "  --remote-config FILE   remote configuration values read from FILE instead of content/remote\n"
           "  --verbose              show information lines on the console, not only warnings and errors\n"
           "  --version              print the game's version\n"
           "  --help                 show this text\n";
}

std::optional<RunnerOptions> RunnerOptions::Parse(int argc, const char* const* argv, std::string& error) {
    RunnerOptions o;
    // Fetches the argument after the current option and moves i onto it, so the loop's own ++i
    // then reaches the next option. Whatever follows is taken as the value, even with dashes:
    // "--input --headless" names a file "--headless". At the end of argv it sets error and returns
    // null, on which the caller returns none.
    auto value = [&](int& i, const char* name) -> const char* {
        if (i + 1 >= argc) {
            error = std::string(name) + " needs a value";
            return nullptr;
        }
        return argv[++i];
    };
    for (int i = 1; i < argc; ++i) {
        std::string a = argv[i];
        const char* v = nullptr;
        // The walk goes on after --help and --version, so a bad option later in the line still
        // gives an error.
        if (a == "--help" || a == "-h") {
            o.help = true;
        } else if (a == "--version") {
            o.version = true;
        } else if (a == "--verbose") {
            o.verbose = true;
        } else if (a == "--headless") {
            o.headless = true;
        } else if (a == "--draw-every-frame") {
            o.rasteriseEveryFrame = true;
        } else if (a == "--draw-plain") {
            o.drawPlain = true;
        } else if (a == "--frames") {
            if (!(v = value(i, "--frames"))) return std::nullopt;
            // The comma operator sets error first and then yields std::nullopt for the return; the
            // checks below use the same form. 0 frames is accepted, but -1, the field's mark for
            // no limit, cannot be passed.
            if (!ParseNumber(v, o.frames) || o.frames < 0) return error = "--frames needs a whole number >= 0", std::nullopt;
        } else if (a == "--fps") {
            if (!(v = value(i, "--fps"))) return std::nullopt;
            if (!ParseNumber(v, o.fps) || o.fps < 1 || o.fps > 1000) return error = "--fps needs 1..1000", std::nullopt;
        } else if (a == "--seed") {
            if (!(v = value(i, "--seed"))) return std::nullopt;
            if (!ParseNumber(v, o.seed)) return error = "--seed needs a whole number", std::nullopt;
            // Tells an explicit "--seed 1" from the default, which is also 1.
            o.seedSet = true;
        } else if (a == "--data-dir") {
            if (!(v = value(i, "--data-dir"))) return std::nullopt;
            o.dataDir = v;
        } else if (a == "--screenshot") {
            if (!(v = value(i, "--screenshot"))) return std::nullopt;
            // The frame stays -1, the last frame of the run, unless a --screenshot-at follows.
            // Requests add up, whereas for a single-valued option the last one given wins.
            o.screenshots.push_back({v, -1});
        } else if (a == "--screenshot-at") {
            if (!(v = value(i, "--screenshot-at"))) return std::nullopt;
            int64_t f = 0;
            if (!ParseNumber(v, f) || f < 0) return error = "--screenshot-at needs a frame number", std::nullopt;
            if (o.screenshots.empty()) return error = "--screenshot-at needs a --screenshot before it", std::nullopt;
            // A request that already has its frame is copied for the next number. With
            // "--screenshot a.png --screenshot-at 10 --screenshot-at 60" the first number replaces
            // the -1, and the second adds another a.png request and gives it 60.
            if (o.screenshots.back().frame >= 0) o.screenshots.push_back({o.screenshots.back().file, -1});
            o.screenshots.back().frame = f;
        } else if (a == "--input") {
            if (!(v = value(i, "--input"))) return std::nullopt;
            o.inputFile = v;
        } else if (a == "--record") {
            if (!(v = value(i, "--record"))) return std::nullopt;
            o.recordFile = v;
            if (o.recordFile.empty()) return error = "--record needs a file", std::nullopt;
        } else if (a == "--state-out") {
            if (!(v = value(i, "--state-out"))) return std::nullopt;
            o.stateOut = v;
        } else if (a == "--trace") {
            if (!(v = value(i, "--trace"))) return std::nullopt;
            o.traceFile = v;
        } else if (a == "--level") {
            if (!(v = value(i, "--level"))) return std::nullopt;
            o.level = v;
            // An empty string is also what the field holds without the option, so it is refused
            // here instead of passing for "not given". Whether the text names a real level is not
            // checked at this point.
            if (o.level.empty()) return error = "--level needs WORLD/LEVEL or a level name", std::nullopt;
        } else if (a == "--app-id") {
            if (!(v = value(i, "--app-id"))) return std::nullopt;
            o.appId = v;
        } else if (a == "--demo") {
            if (!(v = value(i, "--demo"))) return std::nullopt;
            o.demo = v;
        } else if (a == "--ads-fill") {
            if (!(v = value(i, "--ads-fill"))) return std::nullopt;
            double d = 0;
            // The range is negated as a whole so that NaN, which from_chars reads from "nan", is
            // refused: it fails both comparisons. The optional is set only after the check and
            // keeps a given 0 apart from an absent option.
            if (!ParseNumber(v, d) || !(d >= 0 && d <= 1)) return error = "--ads-fill needs a share 0..1", std::nullopt;
            o.adsFill = d;
        } else if (a == "--ads-latency") {
            if (!(v = value(i, "--ads-latency"))) return std::nullopt;
            double d = 0;
            if (!ParseNumber(v, d) || !(d >= 0 && d <= 3600))
                return error = "--ads-latency needs seconds 0..3600", std::nullopt;
            o.adsLatency = d;
        } else if (a == "--remote-config") {
            if (!(v = value(i, "--remote-config"))) return std::nullopt;
            o.remoteConfig = v;
            if (o.remoteConfig.empty()) return error = "--remote-config needs a file", std::nullopt;
        } else if (a == "--size") {
            if (!(v = value(i, "--size"))) return std::nullopt;
            std::string s = v;
            size_t x = s.find('x');
            // For "800x600" the x is at 3, so "800" and "600" are parsed. The missing x must be
            // tested first, because the later parts cut the string at that position. "800x600x2"
            // fails as the second part, "600x2", is not a whole number.
            if (x == std::string::npos || !ParseNumber(s.substr(0, x).c_str(), o.width) ||
                !ParseNumber(s.substr(x + 1).c_str(), o.height) || o.width < 64 || o.height < 64 ||
                o.width > MAX_WIDTH || o.height > MAX_HEIGHT)
                return error = "--size needs WxH from 64x64 to " + std::to_string(MAX_WIDTH) + "x" +
                               std::to_string(MAX_HEIGHT),
                       std::nullopt;
        } else {
            // Names are compared whole, so "--frames=10" and a bare word without dashes end up
            // here too.
            error = "unknown option " + a + " (see --help)";
            return std::nullopt;
        }
    }
    // Several frames for one file: the frame number goes into each name ("shot.png" -> "shot-60.png").
    std::vector<size_t> same(o.screenshots.size(), 0);
    // Counts, for each request, how many share its file, itself included. This has to finish
    // before the renaming below, which would change the names being compared.
    for (size_t i = 0; i < o.screenshots.size(); ++i)
        for (auto& t : o.screenshots) same[i] += t.file == o.screenshots[i].file;
    for (size_t i = 0; i < o.screenshots.size(); ++i) {
        auto& s = o.screenshots[i];
        // A file asked for once keeps its name, and so does a last-frame request, which has no
        // number to add.
        if (same[i] < 2 || s.frame < 0) continue;
        size_t dot = s.file.rfind('.');
        std::string suffix = "-" + std::to_string(s.frame);
        // The number goes before the last dot, or at the end of a name without one: "shot" at
        // frame 60 becomes "shot-60".
        s.file = dot == std::string::npos ? s.file + suffix : s.file.substr(0, dot) + suffix + s.file.substr(dot);
    }
    return o;
}

} // namespace platform
