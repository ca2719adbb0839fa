#pragma once
// Skin and weapon selection: two lists of the owned skins and weapons, a hero figure previewing the pair
// picked, and a select button for each that makes the previewed one current.
#include <string>
#include <vector>

#include "meta/PopupBase.h"
#include "platform/event/Event.h"

class PopupSkinComboSelection : public PopupBase {
public:
    // The entries, the lists and the popup talk through these.
    static platform::Event<const std::string&> skinOnClickEvent;
    static platform::Event<const std::string&> weaponOnClickEvent;

    void Awake() override;
    void Start() override;
    static void Reflect(platform::TypeBuilder<PopupSkinComboSelection>& t);

    void SelectSkin();
    void SelectWeapon();

    const std::string& previewSkin() const { return m_skin; }
    const std::string& previewWeapon() const { return m_weapon; }
    // The entries built, by name, in profile order.
    std::vector<platform::GameObject*> SkinEntries() const;
    std::vector<platform::GameObject*> WeaponEntries() const;

private:
    void BuildList(const char* listPath, const std::vector<std::string>& names, bool weapons);
    void Compose();
    void OnSkinClicked(const std::string& skin);
    void OnWeaponClicked(const std::string& weapon);

    std::string m_skin, m_weapon;
};
