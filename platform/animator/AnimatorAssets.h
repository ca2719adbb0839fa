#pragma once
// Animator graphs by name, read once from content/animators/<name>.json. A missing or refused file is logged
// once and stays missing for the run.
#include <memory>
#include <string>
#include <string_view>

#include "platform/animator/AnimatorData.h"

namespace platform {

class AnimatorAssets {
public:
    // "hero", "animators/hero" and "animators/hero.json" name the same graph.
    static std::shared_ptr<const AnimatorData> Load(std::string_view address);
    // Puts a graph under a name (tests, tools); null forgets it.
    static void Register(std::string_view address, std::shared_ptr<const AnimatorData> data);
    static std::string NameOf(std::string_view address);
    static void Clear();
};

} // namespace platform
