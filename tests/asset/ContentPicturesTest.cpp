// Every picture the shipped content names is drawn: a renamed or mistyped address would
// only show at run time as a plain-coloured stand-in on the one screen that uses it.
#include <gtest/gtest.h>

#include <cctype>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "support/TestPaths.h"

namespace fs = std::filesystem;

namespace {

// Whether a field holds picture addresses: a renderer's "sprite", a particle "texture", a skeleton
// attachment's "picture", and the designer lists a component swaps in ("m_windSprite", "m_iconSprites",
// "processSprite"...). "m_spriteType" names a kind, not a picture.
bool NamesPictures(const std::string& key) {
    if (key == "texture" || key == "picture")
        return true;
    std::string lower;
    for (char c : key)
        lower += char(std::tolower(static_cast<unsigned char>(c)));
    return lower.find("sprite") != std::string::npos && key != "m_spriteType";
}

// The picture addresses a document names: the string, or the strings of the list, under such a field (a
// reference to a scene object there is an object and names none).
void CollectPictures(const nlohmann::json& j, std::vector<std::string>& out) {
    auto take = [&out](const nlohmann::json& v) {
        if (v.is_string() && !v.get<std::string>().empty())
            out.push_back(v.get<std::string>());
    };
    if (j.is_object()) {
        for (const auto& [key, value] : j.items()) {
            if (NamesPictures(key)) {
                take(value);
                if (value.is_array())
                    for (const auto& v : value)
                        take(v);
            }
            CollectPictures(value, out);
        }
    } else if (j.is_array()) {
        for (const auto& v : j)
            CollectPictures(v, out);
    }
}

} // namespace

TEST(ContentPicturesTest, EveryPictureTheShippedContentNamesIsInTheArtFolder) {
    const fs::path content = emberfalltest::SourceDir() / "content";
    size_t named = 0;
    for (const auto& entry : fs::recursive_directory_iterator(content)) {
        if (entry.path().extension() != ".json")
            continue;
        std::ifstream in(entry.path());
        const auto j = nlohmann::json::parse(in, nullptr, false);
        ASSERT_FALSE(j.is_discarded()) << entry.path();
        std::vector<std::string> pictures;
        CollectPictures(j, pictures);
        named += pictures.size();
        for (const std::string& p : pictures)
            EXPECT_TRUE(fs::exists(content / "art" / (p + ".svg")))
                << fs::relative(entry.path(), content).string() << " names the picture \"" << p << "\"";
    }
    // The monsters' rigs alone name dozens: a walk that found none read the wrong folder.
    EXPECT_GT(named, 100u);
}
