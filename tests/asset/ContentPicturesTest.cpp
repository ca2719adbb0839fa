// Every picture the shipped templates and skeletons name is drawn: a renamed or mistyped address would
// only show at run time as a plain-coloured stand-in on the one screen that uses it.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "support/TestPaths.h"

namespace fs = std::filesystem;

namespace {

// The picture addresses under the keys that name one: a renderer's "sprite", a particle "texture" and
// a skeleton attachment's "picture".
void CollectPictures(const nlohmann::json& j, std::vector<std::string>& out) {
    if (j.is_object()) {
        for (const auto& [key, value] : j.items()) {
            if ((key == "sprite" || key == "texture" || key == "picture") && value.is_string() &&
                !value.get<std::string>().empty())
                out.push_back(value.get<std::string>());
            CollectPictures(value, out);
        }
    } else if (j.is_array()) {
        for (const auto& v : j)
            CollectPictures(v, out);
    }
}

} // namespace

TEST(ContentPicturesTest, EveryPictureATemplateOrSkeletonNamesIsInTheArtFolder) {
    const fs::path content = emberfalltest::SourceDir() / "content";
    size_t named = 0;
    for (const char* folder : {"templates", "skeletons"}) {
        for (const auto& entry : fs::directory_iterator(content / folder)) {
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
                    << entry.path().filename().string() << " names the picture \"" << p << "\"";
        }
    }
    // The monsters' rigs alone name dozens: a walk that found none read the wrong folder.
    EXPECT_GT(named, 100u);
}
