// Every sound the game asks for by name is in the clip table: a name missing from it plays nothing, with no
// error, so a misspelt clip is only heard as silence. The names come from the code's clip constants and
// from every sound field of the shipped content.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <regex>
#include <set>
#include <sstream>
#include <string>

#include <nlohmann/json.hpp>

#include "platform/audio/AudioClip.h"
#include "support/TestPaths.h"

namespace fs = std::filesystem;

namespace {
std::string ReadText(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

// Fields that name clips: "m_clipDead", "m_audioRain", "m_soundHit", "ingameMusic", "m_musicNormal", ...
bool IsSoundField(const std::string& key) {
    static const std::regex field("^(m_)?(clip|audio|sound|music)[A-Za-z0-9]*$|Music$", std::regex::icase);
    return std::regex_search(key, field);
}

void CollectNames(const nlohmann::json& node, bool soundField, std::set<std::string>& out) {
    if (node.is_string()) {
        if (soundField && !node.get<std::string>().empty())
            out.insert(node.get<std::string>());
    } else if (node.is_array()) {
        for (const auto& item : node)
            CollectNames(item, soundField, out);
    } else if (node.is_object()) {
        if (soundField && node.contains("asset")) {
            CollectNames(node["asset"], true, out);
            return;
        }
        for (auto it = node.begin(); it != node.end(); ++it)
            CollectNames(it.value(), IsSoundField(it.key()), out);
    }
}

struct UsedName {
    std::string name;
    std::string where;
};

std::vector<UsedName> UsedSoundNames() {
    std::vector<UsedName> used;
    const fs::path source = emberfalltest::SourceDir();
    for (const auto& entry : fs::recursive_directory_iterator(source / "content")) {
        if (entry.path().extension() != ".json" || entry.path().filename() == "sound-config.json")
            continue;
        nlohmann::json doc = nlohmann::json::parse(ReadText(entry.path()), nullptr, false);
        std::set<std::string> names;
        CollectNames(doc, false, names);
        for (const std::string& n : names)
            used.push_back({n, entry.path().lexically_relative(source).string()});
    }
    // Clip constants of the code: CLIP_... and AUDIO_... = "name".
    static const std::regex constant(R"(\b(CLIP|AUDIO)_[A-Z0-9_]*\s*=\s*"([^"]+)\")");
    for (const char* folder :
         {"core", "services", "level", "hero", "enemies", "level_objects", "bosses", "meta"}) {
        if (!fs::exists(source / folder))
            continue;
        for (const auto& entry : fs::recursive_directory_iterator(source / folder)) {
            const std::string text = ReadText(entry.path());
            for (std::sregex_iterator m(text.begin(), text.end(), constant), end; m != end; ++m)
                used.push_back({(*m)[2].str(), entry.path().lexically_relative(source).string()});
        }
    }
    return used;
}
} // namespace

TEST(SoundNamesTest, EverySoundNameTheGameUsesIsInTheClipTable) {
    platform::AudioClip::ClearTable();
    ASSERT_TRUE(platform::AudioClip::LoadTable(
        (emberfalltest::SourceDir() / "content" / platform::AudioClip::TABLE_FILE).string()));
    const std::vector<UsedName> used = UsedSoundNames();
    ASSERT_GT(used.size(), 10u) << "the scan found the game's sounds";
    bool sawClick = false;
    for (const UsedName& u : used) {
        sawClick |= u.name == "button-click";
        EXPECT_TRUE(platform::AudioClip::IsRegistered(u.name)) << "\"" << u.name << "\" (" << u.where << ")";
    }
    EXPECT_TRUE(sawClick) << "the code's click constant was scanned";
    platform::AudioClip::ClearTable();
}
