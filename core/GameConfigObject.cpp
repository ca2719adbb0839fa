/*
 * Searches the configuration's lists from front to back, so the first match wins when entries
 * share a name. The results point into those lists and hold only while the lists are unchanged.
 */
#include "core/GameConfigObject.h"

std::string AssetName(const platform::AssetRef& asset) {
    size_t slash = asset.address.find_last_of('/');
    // Without a slash the whole address is the name; an address ending in a slash gives an empty
    // name.
    return slash == std::string::npos ? asset.address : asset.address.substr(slash + 1);
}

const platform::AssetRef* GameConfigObject::GetPlayerAvatar(const std::string& skinName) const {
    // Skin "5" looks for "avatar-5", whatever folders the address has.
    const std::string wanted = "avatar-" + skinName;
    for (const platform::AssetRef& a : m_playerAvatars)
        if (AssetName(a) == wanted)
            return &a;
    return nullptr;
}

const WeaponConfig* GameConfigObject::GetWeapon(const std::string& weaponSkinName) const {
    for (const WeaponConfig& w : m_weapons)
        if (w.weaponSkinName == weaponSkinName)
            return &w;
    return nullptr;
}

const WeaponConfig* GameConfigObject::GetWeapon(WeaponName weaponName) const {
    if (m_weapons.empty())
        return nullptr;
    for (const WeaponConfig& w : m_weapons)
        if (w.weaponName == weaponName)
            return &w;
    // The emptiness test above makes front() valid here.
    return &m_weapons.front();
}

const WeaponConfig* GameConfigObject::GetWeaponBySkinName(const std::string& skinName) const {
    if (m_weapons.empty())
        return nullptr;
    // Compares the skin inside the weapon reference, not weaponSkinName, which the string overload
    // of GetWeapon uses.
    for (const WeaponConfig& w : m_weapons)
        if (w.weapon.skin == skinName)
            return &w;
    return &m_weapons.front();
}

const SkinConfig* GameConfigObject::GetSkin(const std::string& skin) const {
    for (const SkinConfig& s : m_skins)
        if (s.skin == skin)
            return &s;
    return nullptr;
}

const platform::AssetRef* GameConfigObject::GetBackground(Season season) const {
    for (const BackgroundSource& b : m_backgrounds)
        if (b.season == season)
            return &b.background;
    return nullptr;
}

const BossConfig* GameConfigObject::GetBoss(int index) const {
    // With three bosses, 0 to 2 give an entry, while -1 and 3 give null.
    return index >= 0 && size_t(index) < bossLevels.size() ? &bossLevels[size_t(index)] : nullptr;
}
