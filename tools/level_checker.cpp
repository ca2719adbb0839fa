// Checks the shipped levels (or the level files named) against the content: level_checker CONTENT [FILE...].
// Without files it also checks that every level the game configuration lists has its file, a hero and a
// finish. Prints one line per problem and exits with 1 when there is any.
#include <filesystem>
#include <iostream>

#include "LevelCheck.h"

int main(int argc, char** argv) {
    if (argc < 2) {
        std::cerr << "usage: level_checker CONTENT_DIR [LEVEL_FILE...]\n";
        return 2;
    }
    const std::filesystem::path content = argv[1];
    std::vector<std::filesystem::path> files;
    for (int i = 2; i < argc; ++i)
        files.emplace_back(argv[i]);
    if (files.empty())
        for (const auto& e : std::filesystem::directory_iterator(content / "levels"))
            if (e.path().extension() == ".json")
                files.push_back(e.path());
    int problems = 0;
    if (argc == 2)
        for (const std::string& p : LevelCheck::CheckGameConfig(content)) {
            std::cout << p << "\n";
            ++problems;
        }
    for (const auto& f : files)
        for (const std::string& p : LevelCheck::CheckLevel(f, content)) {
            std::cout << p << "\n";
            ++problems;
        }
    return problems ? 1 : 0;
}
