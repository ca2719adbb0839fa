/*
 * Finds the content folder on first use and keeps the result in one static record that every
 * accessor reads through Resolved(). The accessors return references into that record, so a later
 * SetContentDir changes the text behind references already held.
 */
#include "platform/util/ContentPaths.h"

#include <cstdlib>
#include <filesystem>
#include <system_error>

namespace fs = std::filesystem;

namespace platform {
namespace {
constexpr const char* CONTENT_ENV = "EMBERFALL_CONTENT_DIR";
constexpr const char* CATALOGUE_FILE = "catalogue.json";

struct Paths {
    bool resolved = false;
    bool found = false;
    std::string content;
    std::string loose;
    std::vector<std::string> candidates;
};
Paths& P() {
    static Paths p;
    return p;
}

// An unreadable link gives an empty path, which makes the lookup skip the folders relative to the
// binary.
fs::path BinaryFolder() {
    std::error_code ec;
    fs::path exe = fs::read_symlink("/proc/self/exe", ec);
    return ec ? fs::path() : exe.parent_path();
}

// The error_code overload turns a failed file check into false instead of an exception.
bool HoldsContent(const fs::path& dir) {
    std::error_code ec;
    return fs::is_regular_file(dir / CATALOGUE_FILE, ec);
}

void Use(Paths& p, const fs::path& dir) {
    p.content = dir.lexically_normal().string();
    // Normalising keeps a trailing slash, so "/opt/content/" is cut to "/opt/content" before
    // "/loose" is added; a bare "/" stays.
    if (p.content.size() > 1 && p.content.back() == '/')
        p.content.pop_back();
    p.loose = p.content + "/loose";
    p.found = HoldsContent(dir);
    p.resolved = true;
}

Paths& Resolved() {
    Paths& p = P();
    if (p.resolved)
        return p;
    p.candidates.clear();
    // A folder named by the environment is the player's choice: it is used even when it is wrong, so the
    // message names it rather than some other folder.
    if (const char* env = std::getenv(CONTENT_ENV); env && *env) {
        p.candidates.push_back(env);
        Use(p, env);
        return p;
    }
    const fs::path bin = BinaryFolder();
    std::vector<fs::path> tries;
    if (!bin.empty()) {
        tries.push_back(bin / "content");
        tries.push_back(bin / ".." / "share" / "emberfall" / "content");
    }
    for (const fs::path& dir : tries) {
        p.candidates.push_back(dir.lexically_normal().string());
        if (HoldsContent(dir)) {
            Use(p, dir);
            return p;
        }
    }
    // With no catalogue anywhere, the first choice is still set so callers get a path to name,
    // while found stays false.
    Use(p, tries.empty() ? fs::path("content") : tries.front());
    return p;
}
} // namespace

const std::string& ContentDir() {
    return Resolved().content;
}
const std::string& LooseContentDir() {
    return Resolved().loose;
}
bool ContentFound() {
    return Resolved().found;
}
const std::vector<std::string>& ContentCandidates() {
    return Resolved().candidates;
}

void SetContentDir(const std::string& dir) {
    Paths& p = P();
    // For an empty folder this alone makes the next accessor repeat the lookup, environment
    // included. Otherwise Use marks the folder resolved, and the environment is not consulted.
    p.resolved = false;
    if (dir.empty())
        return;
    p.candidates = {dir};
    Use(p, dir);
}

} // namespace platform
