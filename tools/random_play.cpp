// Plays every shipped level (or the ones named) headless with seeded random input and reports each run that
// did not end cleanly: random_play GAME CHECKOUT [--frames N] [--seed S] [--jobs J] [--keep DIR] [LEVEL...]
// GAME is a built game binary (a sanitizer build's for memory checks), CHECKOUT the source folder whose
// content/config/game-config.json lists the levels, N the frames per level (default 22223: a million frames
// over the shipped levels), S a salt for the per-level seeds (default 0: the seeds of the scenario test).
// A failed level's script, log and data folder stay in DIR (default: a folder in the temporary directory).
#include <algorithm>
#include <atomic>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "RandomPlay.h"

namespace fs = std::filesystem;

int main(int argc, char** argv) {
    if (argc < 3) {
        std::cerr << "usage: random_play GAME CHECKOUT [--frames N] [--seed S] [--jobs J] [--keep DIR] "
                     "[LEVEL...]\n";
        return 2;
    }
    const fs::path game = fs::absolute(argv[1]);
    const fs::path checkout = argv[2];
    int frames = 22223;
    std::uint64_t salt = 0;
    unsigned jobs = std::max(1u, std::thread::hardware_concurrency() / 2);
    fs::path keep = fs::temp_directory_path() / "emberfall-random-play";
    std::vector<std::string> only;
    for (int i = 3; i < argc; ++i) {
        const std::string a = argv[i];
        const bool hasValue = i + 1 < argc;
        if (a == "--frames" && hasValue)
            frames = std::atoi(argv[++i]);
        else if (a == "--seed" && hasValue)
            salt = std::strtoull(argv[++i], nullptr, 10);
        else if (a == "--jobs" && hasValue)
            jobs = unsigned(std::max(1, std::atoi(argv[++i])));
        else if (a == "--keep" && hasValue)
            keep = argv[++i];
        else if (a.starts_with("--")) {
            std::cerr << "random_play: unknown option " << a << "\n";
            return 2;
        } else
            only.push_back(a);
    }
    if (frames < 1) {
        std::cerr << "random_play: --frames must be at least 1\n";
        return 2;
    }
    std::vector<RandomPlay::ShippedLevel> levels;
    for (const auto& level : RandomPlay::ShippedLevels(checkout / "content" / "config" / "game-config.json"))
        if (only.empty() || std::find(only.begin(), only.end(), level.levelPath) != only.end())
            levels.push_back(level);
    if (levels.empty()) {
        std::cerr << "random_play: no level to play\n";
        return 2;
    }

    std::atomic<size_t> next = 0;
    std::atomic<int> failed = 0;
    std::mutex print;
    auto worker = [&] {
        for (size_t i; (i = next++) < levels.size();) {
            const RandomPlay::ShippedLevel& level = levels[i];
            const fs::path dir = keep / ("level-" + level.levelPath);
            fs::remove_all(dir);
            fs::create_directories(dir);
            const std::uint64_t seed = RandomPlay::SeedOf(level.levelPath, salt);
            const fs::path script = dir / "input.txt";
            std::ofstream(script) << RandomPlay::InputScript(seed, frames);
            const RandomPlay::Run run = RandomPlay::PlayHeadless(game, level, frames, script, dir);
            const std::vector<std::string> problems = RandomPlay::Problems(run, frames);
            std::lock_guard lock(print);
            std::cout << level.levelPath << ": " << (problems.empty() ? "clean" : "FAILED") << "\n";
            for (const std::string& p : problems)
                std::cout << "  " << p << "\n";
            if (problems.empty())
                fs::remove_all(dir);
            else {
                std::cout << "  kept in " << dir.string() << "\n";
                ++failed;
            }
        }
    };
    std::vector<std::thread> pool;
    for (unsigned j = 0; j < std::min<size_t>(jobs, levels.size()); ++j)
        pool.emplace_back(worker);
    for (std::thread& t : pool)
        t.join();
    std::cout << levels.size() << " levels, " << frames << " frames each, seed " << salt << ": " << failed
              << " failed\n";
    return failed ? 1 : 0;
}
