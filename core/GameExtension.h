#pragma once
// Skin composition for the game's skeletons: a character skin ("5", "6", "7", "8"...) plus a weapon skin
// ("w1".."w9" and variants), where the weapon skin actually worn depends on the character skin through a
// fixed matching table. Static, no state.
#include <string>
#include <vector>

#include "platform/math/Vector.h"

namespace platform {
class AnimationState;
class Skeleton;
class SkeletonAnimation;
class SkeletonGraphic;
} // namespace platform

class GameExtension {
public:
    // The composed skin of world skeletons and of mixed interface skeletons.
    static constexpr const char* WORLD_SKIN_NAME = "character-base";
    // The composed skin of interface skeletons showing a single skin.
    static constexpr const char* INTERFACE_SKIN_NAME = "new-skin";

    // The skeleton's skin becomes "character-base" holding the named skin of its data.
    static void SetSkin(platform::SkeletonAnimation& skeleton, const std::string& skinName);
    // "character-base" holding the character skin, then the weapon skin the table gives for it.
    static void SetMixSkin(platform::SkeletonAnimation& skeleton, const std::string& skinName,
                           const std::string& weapon);
    // Interface skeletons (home view, popups): the skin becomes "new-skin" holding the named skin.
    static void SetSkin(platform::SkeletonGraphic& skeleton, const std::string& skinName);
    // Interface skeletons: "character-base" holding the character skin, then its matching weapon skin.
    static void SetMixSkin(platform::SkeletonGraphic& skeleton, const std::string& skinName,
                           const std::string& weapon);
    // The weapon skin worn on a character skin; unknown skins and weapons keep the weapon (exact, case-
    // sensitive names).
    static std::string GetWeaponMatchingSkin(const std::string& skinName, const std::string& weapon);
    // 2D points as 3D points at depth 0.
    static std::vector<platform::Vec3> ToVector3Array(const std::vector<platform::Vec2>& points);

    // The composition every overload runs (interface skeletons call it with their own skeleton and state):
    // a new empty skin `composedName`, the named skins of the data added in order (a missing name is logged
    // and skipped), made the skeleton's skin, slots back to the setup pose, the state applied once.
    static void ComposeSkin(platform::Skeleton& skeleton, platform::AnimationState* state,
                            const std::string& composedName, const std::vector<std::string>& skinNames);
};
