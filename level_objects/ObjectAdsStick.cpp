/*
 * Dresses the small hero in what the bubble offers and, on opening, hands it to the player as a
 * trial. The base class holds the shared steps, and each kind of bubble combines them in Prepare,
 * AfterVideo and Open. PreviewWeapon also picks m_animation, so it has to run before anything
 * plays that animation. AfterVideo resumes the player and reports the video, while the giving is
 * left to Open, which ends by destroying the bubble.
 */
#include "level_objects/ObjectAdsStick.h"

#include "core/ConfigLoader.h"
#include "core/GameExtension.h"
#include "core/MainController.h"
#include "core/MainModel.h"
#include "level/GameController.h"
#include "level_objects/LevelObjectHelpers.h"
#include "platform/anim/SkeletonAnimation.h"
#include "platform/scene/Scene.h"
#include "services/TrackingManager.h"

using namespace platform;

namespace {
std::string WeaponEnumName(WeaponName weapon) {
    return EnumTraits<WeaponName>::Info().NameOf(int(weapon));
}
} // namespace

void ObjectAdsStick::VisitFields(FieldVisitor& v) {
    RewardBubble::VisitFields(v);
    v.Field("m_skinID", m_skinID);
    v.Field("m_skeleton", m_skeleton);
    v.Field("m_weapon", m_weapon);
    v.Field("m_weaponAndAnims", m_weaponAndAnims);
    v.Field("m_weaponIcon", m_weaponIcon);
}

const WeaponAndAnim* ObjectAdsStick::RowFor(const std::vector<WeaponAndAnim>& rows, WeaponName weapon) {
    const WeaponAndAnim* found = nullptr;
    for (const WeaponAndAnim& row : rows)
        if (row.weapon == weapon)
            found = &row;
    if (!found && !rows.empty())
        found = &rows.front();
    return found;
}

void ObjectAdsStick::PreviewWeapon() {
    const WeaponAndAnim* row = RowFor(m_weaponAndAnims, m_weapon);
    // Without rows m_animation stays as it was and the hero is dressed with no weapon skin.
    if (row)
        m_animation = row->animation;
    if (SkeletonAnimation* hero = m_skeleton.Get(); hero && hero->IsValid())
        GameExtension::SetMixSkin(*hero, skinName(), row ? row->weaponSkin : std::string());
    const ConfigLoader* loader = ConfigLoader::Instance();
    const WeaponConfig* weapon = loader ? loader->config.GetWeapon(m_weapon) : nullptr;
    // A weapon the config does not know leaves the icon's sprite untouched.
    if (SpriteRenderer* icon = m_weaponIcon.Get(); icon && weapon)
        icon->sprite = weapon->avatar.address;
}

void ObjectAdsStick::AfterVideo() {
    GameController::ResumePlayer();
}

void ObjectAdsStick::GiveSkin() {
    MainController::TrySkin(skinName());
}

void ObjectAdsStick::GiveWeapon() {
    MainController::TryWeapon(m_weapon);
    // Follows TryWeapon so that the effect is given the skin and weapon the model holds once the
    // trial has begun.
    GameController::ShowCollectWeaponEffect(MainModel::CurrentSkin(), MainModel::CurrentWeapon());
}

void ObjectAdsSkinStick::Prepare() {
    if (SkeletonAnimation* hero = m_skeleton.Get(); hero && hero->IsValid())
        GameExtension::SetSkin(*hero, skinName());
}

void ObjectAdsSkinStick::AfterVideo() {
    TrackingManager::TrySkinAdsInGame(skinName());
    ObjectAdsStick::AfterVideo();
}

void ObjectAdsSkinStick::Open() {
    HideToken();
    GiveSkin();
    Destroy(&gameObject());
}

void ObjectAdsWeaponStick::Prepare() {
    PreviewWeapon();
    if (SkeletonAnimation* hero = m_skeleton.Get(); hero && hero->IsValid() && !m_animation.empty())
        if (hero->HasAnimation(m_animation))
            hero->SetAnimation(0, m_animation, true);
}

void ObjectAdsWeaponStick::AfterVideo() {
    ObjectAdsStick::AfterVideo();
    TrackingManager::TryWeaponAdsInGame(WeaponEnumName(m_weapon));
}

void ObjectAdsWeaponStick::Open() {
    HideToken();
    GiveWeapon();
    Destroy(&gameObject());
}

void ObjectAdsComboStick::VisitFields(FieldVisitor& v) {
    ObjectAdsStick::VisitFields(v);
    v.Field("m_canKeepSkin", m_canKeepSkin);
}

void ObjectAdsComboStick::Prepare() {
    PreviewWeapon();
    StartCoroutine(IShow());
}

Routine ObjectAdsComboStick::IShow() {
    LevelObjects::Loop(m_skeleton.Get(), "idle");
    // Has no exit of its own. The 3 seconds run from the start of each one-shot, not from its end,
    // and the Ref covers a bubble destroyed before the one-shot finishes.
    for (;;) {
        co_await Seconds(3);
        Ref<ObjectAdsComboStick> self = this;
        LevelObjects::PlayOnce(m_skeleton.Get(), m_animation, [self] {
            if (self)
                LevelObjects::Loop(self->m_skeleton.Get(), "idle");
        });
    }
}

void ObjectAdsComboStick::AfterVideo() {
    ObjectAdsStick::AfterVideo();
    TrackingManager::TryComboAdsInGame(skinName(), WeaponEnumName(m_weapon));
}

void ObjectAdsComboStick::Open() {
    // The skin goes first, because GiveWeapon's effect reads the current skin as well as the
    // weapon. No HideToken here, since this bubble has no token.
    GiveSkin();
    GiveWeapon();
    if (m_canKeepSkin) {
        GameController::KeepSkin(skinName());
        const ConfigLoader* loader = ConfigLoader::Instance();
        // If the config lacks the weapon, only the skin is marked to keep, and the count of
        // watched ads is still reset.
        if (const WeaponConfig* weapon = loader ? loader->config.GetWeapon(m_weapon) : nullptr)
            GameController::KeepWeapon(weapon->weaponSkinName);
        MainModel::ResetAdsWatchedToCollectCombo();
    }
    Destroy(&gameObject());
}
