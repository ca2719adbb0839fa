#pragma once
// Skeleton data by name, read once from content/skeletons/<name>.json and shared by every instance. A name
// whose file is missing or refused is logged once and stays missing for the run.
#include <memory>
#include <string>
#include <string_view>

#include "platform/anim/SkeletonData.h"

namespace platform {

class SkeletonAssets {
public:
    // "test-figure", "skeletons/test-figure" and "skeletons/test-figure.json" name the same skeleton.
    static std::shared_ptr<const SkeletonData> Load(std::string_view address);
    // Puts data under a name (tests, tools); null forgets it.
    static void Register(std::string_view address, std::shared_ptr<const SkeletonData> data);
    static std::string NameOf(std::string_view address);
    static void Clear();
};

} // namespace platform
