#pragma once
// The try-on bubbles: a small hero inside a winged bubble wears what it offers, and the hero wears it for the
// rest of the level once the bubble opens (free, or after a video). Starting a level ends every trial.
// ObjectAdsSkinStick tries a skin, ObjectAdsWeaponStick a weapon, ObjectAdsComboStick both, and the combo can
// also mark the pair as the one the home view offers to keep.
#include <string>
#include <vector>

#include "core/GameEnums.h"
#include "level_objects/RewardBubble.h"
#include "platform/render/SpriteRenderer.h"

struct WeaponAndAnim {
    WeaponName weapon = WeaponName::Sword;
    std::string weaponSkin; // the weapon's skin on the small hero
    std::string animation;  // an animation of the small hero

    void VisitFields(platform::FieldVisitor& v) {
        v.Field("weapon", weapon);
        v.Field("weaponSkin", weaponSkin);
        v.Field("animation", animation);
    }
};

class ObjectAdsStick : public RewardBubble {
public:
    int m_skinID = 0;                                      // the skin offered; its name is the decimal text
    platform::Ref<platform::SkeletonAnimation> m_skeleton; // the small hero inside the bubble
    WeaponName m_weapon = WeaponName::Sword;
    std::vector<WeaponAndAnim> m_weaponAndAnims;
    // The weapon offered, drawn beside the small hero (weapons are pictures on the hand, not skins).
    platform::Ref<platform::SpriteRenderer> m_weaponIcon;

    void VisitFields(platform::FieldVisitor& v) override;
    std::string skinName() const { return std::to_string(m_skinID); }
    // The row a weapon previews with: the last row of that weapon, else the first row; null without rows.
    static const WeaponAndAnim* RowFor(const std::vector<WeaponAndAnim>& rows, WeaponName weapon);
    const std::string& previewAnimation() const { return m_animation; }

protected:
    void AfterVideo() override;
    // The weapon bubble and the combo show the weapon on the small hero.
    void PreviewWeapon();
    void GiveSkin();
    void GiveWeapon();
    std::string m_animation;
};

class ObjectAdsSkinStick : public ObjectAdsStick {
public:
    ObjectAdsSkinStick() { m_skinID = 1; }

protected:
    std::string Placement() const override { return "WATCH_AD_INGAME_TRY_SKIN"; }
    void Prepare() override;
    void AfterVideo() override;
    void Open() override;
};

class ObjectAdsWeaponStick : public ObjectAdsStick {
protected:
    std::string Placement() const override { return "WATCH_AD_INGAME_TRY_WEAPON"; }
    void Prepare() override;
    void AfterVideo() override;
    void Open() override;
};

class ObjectAdsComboStick : public ObjectAdsStick {
public:
    bool m_canKeepSkin = false; // level data: the pair becomes the combo the home view offers to keep

    void VisitFields(platform::FieldVisitor& v) override;

protected:
    std::string Placement() const override { return "WATCH_AD_INGAME_TRY_COMBO"; }
    bool HasToken() const override { return false; }
    void Prepare() override;
    void AfterVideo() override;
    void Open() override;

private:
    platform::Routine IShow();
};
