/*
 * Plays levels with random but repeatable input and judges how each run ended. ShippedLevels lists
 * the levels from the game configuration, SeedOf derives a seed from a level's path, and
 * InputScript turns a seed into timed key and touch events. The caller has to store that text in
 * the script file before PlayHeadless starts the game with it and collects the exit status and
 * state summary, which Problems turns into messages. The functions share no state, so the same
 * seed, length and screen size give the same script.
 */
#include "RandomPlay.h"

#include <sys/wait.h>

#include <algorithm>
#include <array>
#include <cctype>
#include <cstdlib>
#include <fstream>
#include <set>
#include <sstream>

namespace fs = std::filesystem;
using nlohmann::json;

namespace RandomPlay {
namespace {

// A missing file and malformed text both give a null value, so callers test is_object() before
// they read fields.
json ReadJson(const fs::path& path) {
    std::ifstream in(path);
    if (!in)
        return nullptr;
    json j = json::parse(in, nullptr, false);
    return j.is_discarded() ? json(nullptr) : j;
}

// splitmix64: small, and the same numbers everywhere (the standard distributions are not).
class Dice {
public:
    explicit Dice(std::uint64_t seed) : m_state(seed) {}
    std::uint64_t Next() {
        // The state is unsigned, so the overflow of the addition wraps by definition and is part
        // of the generator.
        std::uint64_t z = (m_state += 0x9E3779B97F4A7C15ull);
        z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
        z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
        return z ^ (z >> 31);
    }
    // lo..hi, both included.
    int Between(int lo, int hi) { return lo + int(Next() % std::uint64_t(hi - lo + 1)); }

private:
    std::uint64_t m_state;
};

struct Event {
    int frame;
    std::string text;
};

// The controls and how often and how long each is pressed: weight out of the sum, hold and the least gap
// from one press to the next in frames.
struct Control {
    const char* key;
    int weight;
    int minHold, maxHold;
    // In frames from press to press; 0 leaves only the rule that a key must be released first.
    int minGap = 0;
};
// The back key twice within three seconds at home quits the game, which would end the run early.
constexpr int BACK_KEY_GAP = 4 * 60;
constexpr std::array<Control, 11> CONTROLS = {{
    {"Right", 22, 5, 180},
    {"Left", 12, 5, 120},
    {"Space", 16, 1, 25},
    {"Up", 5, 1, 25},
    {"S", 14, 1, 40},
    {"D", 7, 1, 6},
    {"O", 4, 1, 6},
    {"P", 4, 1, 6},
    {"Down", 3, 1, 30},
    {"Escape", 2, 1, 4, BACK_KEY_GAP},
    {"Enter", 2, 1, 4},
}};
// The control weights add up to 91, so with this the total is 100 and each weight reads as a
// percentage. InputScript sums them itself and needs no particular total.
constexpr int TOUCH_WEIGHT = 9;

} // namespace

void PrintTo(const ShippedLevel& level, std::ostream* out) {
    *out << level.levelPath
         << (level.option.empty() ? std::string(" (no --level)") : " (--level " + level.option + ")");
}

// A path "boss/1-a" becomes "level_boss_1_a". Paths that differ only in punctuation end up with
// the same name.
std::string TestNameOf(const ShippedLevel& level) {
    std::string name = "level_" + level.levelPath;
    for (char& c : name)
        if (!std::isalnum(static_cast<unsigned char>(c)))
            c = '_';
    return name;
}

std::vector<ShippedLevel> ShippedLevels(const fs::path& gameConfig) {
    const json config = ReadJson(gameConfig);
    std::vector<ShippedLevel> levels;
    std::set<std::string> seen;
    if (!config.is_object())
        return levels;
    const json& worlds = config.value("worlds", json::array());
    for (size_t w = 0; w < worlds.size(); ++w) {
        const json& list = worlds[w].value("levels", json::array());
        for (size_t l = 0; l < list.size(); ++l) {
            const std::string path = list[l].value("levelPath", "");
            // World levels are selected by zero-based indices, so the first level of the second
            // world is "1/0". They are added even when a path repeats, as each position is an
            // entry of its own.
            levels.push_back({path, std::to_string(w) + "/" + std::to_string(l), int(w), int(l)});
            seen.insert(path);
        }
    }
    const json& bosses = config.value("bossLevels", json::array());
    for (size_t b = 0; b < bosses.size(); ++b) {
        const std::string path = bosses[b].value("levelPath", "");
        // A boss level is selected by its path and is added only if no world or earlier boss entry
        // has that path.
        if (seen.insert(path).second)
            levels.push_back({path, path, -1, -1, int(b)});
    }
    return levels;
}

std::uint64_t SeedOf(std::string_view levelPath, std::uint64_t salt) {
    // The salt changes the starting value, so one level can have many seeds. The cast to uint8_t
    // below gives the same result whether char is signed or not.
    std::uint64_t h = 0xCBF29CE484222325ull ^ salt; // FNV-1a
    for (char c : levelPath)
        h = (h ^ std::uint8_t(c)) * 0x100000001B3ull;
    return h;
}

std::string InputScript(std::uint64_t seed, int frames, int width, int height) {
    // All choices come from this one sequence, so adding or moving a draw changes the rest of the
    // script for every seed. Width and height must be at least 1.
    Dice dice(seed);
    int total = TOUCH_WEIGHT;
    for (const Control& c : CONTROLS)
        total += c.weight;
    std::vector<Event> events;
    std::array<int, CONTROLS.size()> heldUntil{};
    // -1 lies before every frame, so all keys start out free to press.
    heldUntil.fill(-1);
    std::array<int, CONTROLS.size()> lastPress{};
    lastPress.fill(-1);
    int touchUntil = -1;
    // The last frame's index. Releases are capped at it, so whatever is pressed is also released
    // within the run; with one frame or none no events are made.
    const int last = std::max(frames - 1, 0);
    // Bursts: a few presses close together, then a pause of up to a second.
    for (int frame = dice.Between(0, 20); frame < last;) {
        int pick = dice.Between(0, total - 1);
        size_t i = 0;
        // Walks down the weights: a pick of 30 loses Right's 22, and the remaining 8 is below
        // Left's 12, so Left is chosen. A pick of 91 or more passes every control and means a
        // touch.
        while (i < CONTROLS.size() && pick >= CONTROLS[i].weight)
            pick -= CONTROLS[i++].weight;
        if (i < CONTROLS.size()) {
            const Control& c = CONTROLS[i];
            // A key still held, or pressed too recently, gives no event this time. The strict
            // comparison puts a new press at least one frame after the release.
            if (heldUntil[i] < frame && (lastPress[i] < 0 || frame - lastPress[i] >= c.minGap)) {
                const int up = std::min(frame + dice.Between(c.minHold, c.maxHold), last);
                events.push_back({frame, std::string(c.key) + " down"});
                events.push_back({up, std::string(c.key) + " up"});
                heldUntil[i] = up;
                lastPress[i] = frame;
            }
        } else if (touchUntil < frame) {
            // A tap, or a drag over a few points.
            int x = dice.Between(0, width - 1), y = dice.Between(0, height - 1);
            // One touch in four is a drag of one to four moves.
            const int moves = dice.Between(0, 3) == 0 ? dice.Between(1, 4) : 0;
            int at = frame;
            events.push_back({at, "touch " + std::to_string(x) + " " + std::to_string(y) + " down"});
            for (int m = 0; m < moves && at < last; ++m) {
                at = std::min(at + dice.Between(1, 8), last);
                x = std::clamp(x + dice.Between(-200, 200), 0, width - 1);
                y = std::clamp(y + dice.Between(-120, 120), 0, height - 1);
                events.push_back({at, "touch " + std::to_string(x) + " " + std::to_string(y) + " move"});
            }
            at = std::min(at + dice.Between(1, 12), last);
            events.push_back({at, "touch " + std::to_string(x) + " " + std::to_string(y) + " up"});
            touchUntil = at;
        }
        // One step in six is the long pause. Every step is at least one frame, so the loop ends.
        frame += dice.Between(0, 5) == 0 ? dice.Between(20, 60) : dice.Between(1, 12);
    }
    // Releases were added ahead of later presses, so the list is not yet in time order. Stability
    // keeps a touch's last move before its release when both are capped to the same frame.
    std::stable_sort(events.begin(), events.end(),
                     [](const Event& a, const Event& b) { return a.frame < b.frame; });
    std::ostringstream out;
    out << "# random input, seed " << seed << ", " << frames << " frames\n";
    for (const Event& e : events)
        out << e.frame << " " << e.text << "\n";
    return out.str();
}

Run PlayHeadless(const fs::path& binary, const ShippedLevel& level, int frames, const fs::path& script,
                 const fs::path& dir, std::uint64_t seed, const std::string& extraArgs,
                 const std::string& launcher) {
    Run run;
    const fs::path state = dir / "state.json";
    // Removes an earlier run's summary, which would otherwise be read as this run's if the game
    // ends before writing one.
    fs::remove(state);
    // Paths are quoted so that spaces do not split them. The launcher and extra arguments are left
    // unquoted and may hold several words, and the variables in front reach the launcher as well
    // as the game.
    run.command = "SDL_VIDEODRIVER=dummy SDL_AUDIODRIVER=dummy " + launcher + " '" + binary.string() +
                  "' --headless --frames " + std::to_string(frames) + " --seed " + std::to_string(seed) +
                  (level.option.empty() ? "" : " --level " + level.option) + " --input '" + script.string() +
                  "' --state-out '" + state.string() + "' --data-dir '" + (dir / "data").string() + "' " +
                  extraArgs + " > '" + (dir / "out.txt").string() + "' 2>&1";
    const int status = std::system(run.command.c_str());
    // system() returns a wait status that has to be unpacked, or -1 if no child could be started.
    // A shell that outlives the game reports its signal as exit code 128 + n, for example 139 for
    // signal 11.
    run.exited = status != -1 && WIFEXITED(status);
    run.exitCode = run.exited ? WEXITSTATUS(status) : -1;
    run.signal = status != -1 && WIFSIGNALED(status) ? WTERMSIG(status) : 0;
    run.summary = ReadJson(state);
    return run;
}

std::vector<std::string> Problems(const Run& run, int frames) {
    std::vector<std::string> problems;
    if (!run.exited)
        problems.push_back("the game ended on signal " + std::to_string(run.signal));
    else if (run.exitCode != 0)
        problems.push_back("the game exited with " + std::to_string(run.exitCode));
    const json& s = run.summary;
    if (!s.is_object()) {
        problems.push_back("no state summary");
        // The checks below read fields of the summary, so they need an object; how the run ended
        // has been reported above.
        return problems;
    }
    // A missing list becomes null and is reported, so a summary without one does not pass as free
    // of errors.
    if (const json errors = s.value("errors", json()); !errors.is_array())
        problems.push_back("the summary has no error list");
    else
        for (const json& e : errors)
            problems.push_back("logged: " + (e.is_string() ? e.get<std::string>() : e.dump()));
    if (s.value("frames", json()) != json(frames))
        problems.push_back("played " + s.value("frames", json()).dump() + " of " + std::to_string(frames) +
                           " frames");
    if (!s.value("result", json()).is_string())
        problems.push_back("no result in the summary");
    const json scale = s.value("timeScale", json());
    // Zero passes; a missing, null or negative scale does not.
    if (!scale.is_number() || scale.get<double>() < 0)
        problems.push_back("time scale " + scale.dump());
    // A number that went NaN or infinite is written as null.
    const auto numbers = [&](const json& record, const char* what,
                             std::initializer_list<const char*> fields) {
        // A record that is not an object is skipped, and so is a field it lacks. Only a field that
        // is present without a number is reported.
        if (!record.is_object())
            return;
        for (const char* f : fields)
            if (record.contains(f) && !record[f].is_number())
                problems.push_back(std::string(what) + "." + f + " is " + record[f].dump());
    };
    numbers(s.value("hero", json()), "hero", {"x", "y", "vx", "vy", "hp"});
    for (const json& m : s.value("monsters", json::array()))
        numbers(m, m.is_object() ? m.value("name", "monster").c_str() : "monster", {"x", "y", "hp"});
    return problems;
}

} // namespace RandomPlay
