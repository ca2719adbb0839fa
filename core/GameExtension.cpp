/*
 * Dresses skeletons by building a fresh skin out of named ones. The SetSkin and SetMixSkin
 * overloads take the skeleton and animation state from their component, do nothing when it has no
 * skeleton, and hand both to ComposeSkin. The mixed variants first turn the weapon into the
 * variant that suits the character skin, using the table below.
 */
#include "core/GameExtension.h"
#include "platform/ui/SkeletonGraphic.h"

#include <array>
#include <memory>

#include "platform/anim/AnimationState.h"
#include "platform/anim/Skeleton.h"
#include "platform/anim/SkeletonAnimation.h"
#include "platform/log/Log.h"

using namespace platform;

namespace {
// Weapon -> the weapon skin worn on character skins "5", "6", "7", "8".
struct WeaponRow {
    const char* weapon;
    // Ordered as CHARACTER_SKINS: index 0 is for skin "5", index 3 for skin "8".
    std::array<const char*, 4> onSkin;
};
// The position here selects the column in every table row, so a new character skin needs another
// entry in each row and a larger array in WeaponRow.
constexpr std::array<const char*, 4> CHARACTER_SKINS = {"5", "6", "7", "8"};
constexpr std::array<WeaponRow, 9> WEAPON_MATCHING = {{
    {"w1", {"w1", "w7_2", "w7_3", "w7_4"}},
    {"w2", {"w2_2", "w2_3", "w2_4", "w2_5"}},
    {"w3", {"w3_2", "w3_3", "w3_4", "w3_5"}},
    {"w4", {"w4_2", "w4_3", "w4_4", "w4_5"}},
    {"w5", {"w5", "w5_3", "w5_4", "w5_5"}},
    {"w6", {"w8", "w8_2", "w8_3", "w8_4"}},
    {"w7", {"w7", "w7_2", "w7_3", "w7_4"}},
    {"w8", {"w8", "w8_2", "w8_3", "w8_4"}},
    {"w9", {"w9_2", "w9_3", "w9_4", "w9"}},
}};
} // namespace

std::string GameExtension::GetWeaponMatchingSkin(const std::string& skinName, const std::string& weapon) {
    // Skin "7" is column 2, so weapon "w6" becomes "w8_3". A variant such as "w7_2" heads no row
    // and comes back unchanged.
    for (size_t column = 0; column < CHARACTER_SKINS.size(); ++column) {
        if (skinName != CHARACTER_SKINS[column])
            continue;
        for (const WeaponRow& row : WEAPON_MATCHING)
            if (weapon == row.weapon)
                return row.onSkin[column];
    }
    return weapon;
}

std::vector<Vec3> GameExtension::ToVector3Array(const std::vector<Vec2>& points) {
    std::vector<Vec3> out;
    out.reserve(points.size());
    for (Vec2 p : points)
        out.emplace_back(p.x, p.y, 0.0f);
    return out;
}

void GameExtension::ComposeSkin(Skeleton& skeleton, AnimationState* state, const std::string& composedName,
                                const std::vector<std::string>& skinNames) {
    // A new skin object collects the parts, so the skeleton data's own skins are not modified.
    auto skin = std::make_shared<Skin>(composedName);
    for (const std::string& name : skinNames) {
        // When no name is found, the composed skin is still set, with nothing in it.
        if (auto part = skeleton.Data().FindSkin(name))
            skin->AddSkin(*part);
        else
            Log::Warn("skin", "Skeleton '{0}' has no skin '{1}'; it is left out of '{2}'",
                      skeleton.Data().name, name, composedName);
    }
    skeleton.SetSkin(std::shared_ptr<const Skin>(std::move(skin)));
    // The order matters: the slots take their setup attachments from the new skin, then the state
    // puts the current animation back on top, and the world transforms are computed last from the
    // final pose. Applying the state before the reset would lose its slot changes.
    skeleton.SetSlotsToSetupPose();
    // A null state is allowed; the slots then stay in the setup pose.
    if (state)
        state->Apply(skeleton);
    skeleton.UpdateWorldTransform();
}

void GameExtension::SetSkin(SkeletonAnimation& skeleton, const std::string& skinName) {
    if (Skeleton* s = skeleton.GetSkeleton())
        ComposeSkin(*s, skeleton.State(), WORLD_SKIN_NAME, {skinName});
}

void GameExtension::SetMixSkin(SkeletonAnimation& skeleton, const std::string& skinName,
                               const std::string& weapon) {
    if (Skeleton* s = skeleton.GetSkeleton())
        ComposeSkin(*s, skeleton.State(), WORLD_SKIN_NAME,
                    {skinName, GetWeaponMatchingSkin(skinName, weapon)});
}

void GameExtension::SetSkin(platform::SkeletonGraphic& skeleton, const std::string& skinName) {
    if (Skeleton* s = skeleton.skeleton())
        ComposeSkin(*s, skeleton.animationState(), INTERFACE_SKIN_NAME, {skinName});
}

void GameExtension::SetMixSkin(platform::SkeletonGraphic& skeleton, const std::string& skinName,
                               const std::string& weapon) {
    // Uses the world name, so the composed skin's name differs from the one the single-skin
    // interface overload gives.
    if (Skeleton* s = skeleton.skeleton())
        ComposeSkin(*s, skeleton.animationState(), WORLD_SKIN_NAME,
                    {skinName, GetWeaponMatchingSkin(skinName, weapon)});
}
