/*
 * Lets the player try skins and weapons on a preview hero and equip them separately. Two static
 * events carry each pick: the popup's handler updates the preview, and each list entry's handler
 * updates its marks. A tap changes just m_skin or m_weapon; the profile is touched when SelectSkin
 * or SelectWeapon is called. Those raise the event once more so that the marks follow the new
 * equipment.
 */
#include "meta/PopupSkinComboSelection.h"

#include "core/ConfigLoader.h"
#include "core/MainController.h"
#include "core/MainModel.h"
#include "meta/PopupUi.h"
#include "platform/log/Log.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/Scene.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"

using namespace platform;

Event<const std::string&> PopupSkinComboSelection::skinOnClickEvent;
Event<const std::string&> PopupSkinComboSelection::weaponOnClickEvent;

void PopupSkinComboSelection::Awake() {
    m_popupType = PopupType::SkinSelection;
    PopupBase::Awake();
    m_skin = MainModel::CurrentSkin();
    m_weapon = MainModel::CurrentWeapon();
}

// Both closing names go to the base class handler, so leaving never equips the previewed pick.
void PopupSkinComboSelection::Reflect(TypeBuilder<PopupSkinComboSelection>& t) {
    t.Method("SelectSkin", &PopupSkinComboSelection::SelectSkin)
        .Method("SelectWeapon", &PopupSkinComboSelection::SelectWeapon)
        .Method("BackOnClick", &PopupBase::CloseOnclick)
        .Method("CloseOnclick", &PopupBase::CloseOnclick);
}

void PopupSkinComboSelection::Start() {
    // The popup hears first, then the entries in list order.
    KeepSubscription(skinOnClickEvent.Add([this](const std::string& s) { OnSkinClicked(s); }));
    KeepSubscription(weaponOnClickEvent.Add([this](const std::string& w) { OnWeaponClicked(w); }));
    // Each list is built before its event is raised, because the entries subscribe while they are
    // built. Raising the equipped name then sets the first marks and the first preview through the
    // same path as a tap.
    BuildList("panel/skins/content", MainModel::unlockedSkins, false);
    skinOnClickEvent.Raise(MainModel::CurrentSkin());
    BuildList("panel/weapons/content", MainModel::unlockedWeapons, true);
    weaponOnClickEvent.Raise(MainModel::CurrentWeapon());
}

// Fills one list by copying a hidden sample for each unlocked name. A missing container, sample or
// configuration leaves the list empty without an error.
void PopupSkinComboSelection::BuildList(const char* listPath, const std::vector<std::string>& names,
                                        bool weapons) {
    GameObject* container = gameObject().Find(listPath);
    GameObject* sample =
        gameObject().Find(weapons ? "panel/templates/weapon-item" : "panel/templates/skin-item");
    const ConfigLoader* loader = ConfigLoader::Instance();
    if (!container || !sample || !loader)
        return;
    for (const std::string& name : names) {
        const AssetRef* avatar = nullptr;
        if (weapons) {
            const WeaponConfig* config = loader->config.GetWeapon(name);
            avatar = config ? &config->avatar : nullptr;
        } else if (loader->config.GetSkin(name)) {
            avatar = loader->config.GetPlayerAvatar(name);
        }
        if (!avatar) {
            // A profile entry the configuration does not know cannot be shown or dressed.
            Log::Info("home", "{0} \"{1}\" has no configuration record; left out of the list",
                      weapons ? "weapon" : "skin", name);
            continue;
        }
        InstantiateOptions options;
        options.parent = container;
        GameObject* entry = Instantiate(*sample, options);
        entry->SetName(name);
        if (Image* icon = PopupUi::ImageAt(entry, "icon"))
            icon->sprite = *avatar;
        // The handlers run long after this loop has ended, so they capture the name and the list
        // choice by value.
        if (Button* button = entry->GetComponent<Button>())
            KeepSubscription(button->onClick.Add([name, weapons] {
                PopupUi::Click();
                (weapons ? weaponOnClickEvent : skinOnClickEvent).Raise(name);
            }));
        // A Ref is used because the event may be raised after the entry has been destroyed; the
        // handler then does nothing.
        Ref<GameObject> self(entry);
        auto marks = [self, name, weapons](const std::string& picked) {
            GameObject* e = self.Get();
            if (!e)
                return;
            // The equipped name is read afresh at every raise. While "a" is worn and "b" is
            // tapped, "a" has the tick and "b" the outline; after equipping "b", it has both.
            const std::string& current = weapons ? MainModel::CurrentWeapon() : MainModel::CurrentSkin();
            PopupUi::Show(e, "tick", name == current);
            PopupUi::Show(e, "outline", name == picked);
        };
        KeepSubscription((weapons ? weaponOnClickEvent : skinOnClickEvent).Add(marks));
    }
}

std::vector<GameObject*> PopupSkinComboSelection::SkinEntries() const {
    GameObject* c = gameObject().Find("panel/skins/content");
    return c ? c->children() : std::vector<GameObject*>{};
}

std::vector<GameObject*> PopupSkinComboSelection::WeaponEntries() const {
    GameObject* c = gameObject().Find("panel/weapons/content");
    return c ? c->children() : std::vector<GameObject*>{};
}

void PopupSkinComboSelection::Compose() {
    PopupUi::ShowHero(&gameObject(), "panel/preview/avatar", "panel/preview/weapon", m_skin, m_weapon);
}

void PopupSkinComboSelection::OnSkinClicked(const std::string& skin) {
    m_skin = skin;
    Compose();
}

void PopupSkinComboSelection::OnWeaponClicked(const std::string& weapon) {
    m_weapon = weapon;
    Compose();
}

void PopupSkinComboSelection::SelectSkin() {
    if (InputBlocked())
        return;
    // The profile changes first, since the marks read the equipped skin from MainModel when the
    // event arrives. The event passes m_skin itself, so OnSkinClicked assigns the string to itself
    // and the preview stays the same.
    MainController::SelectSkin(m_skin);
    skinOnClickEvent.Raise(m_skin);
}

void PopupSkinComboSelection::SelectWeapon() {
    if (InputBlocked())
        return;
    // Keeps the same order as SelectSkin: equip, then raise, so the tick moves to the new weapon.
    MainController::SelectWeapon(m_weapon);
    weaponOnClickEvent.Raise(m_weapon);
}
