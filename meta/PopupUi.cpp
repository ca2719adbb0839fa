/*
 * Finds a child of a popup by path and changes or returns one component of it. The lookups share
 * At, which absorbs a missing root, so callers can chain them without checks. ShowHero adds the
 * configuration tables to turn skin names into pictures.
 */
#include "meta/PopupUi.h"

#include "core/ConfigLoader.h"
#include "core/SoundManager.h"
#include "platform/scene/GameObject.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"

using namespace platform;

namespace {
GameObject* At(GameObject* root, std::string_view path) {
    if (!root)
        return nullptr;
    // An empty path means the root itself, which lets a caller act on an object it already holds.
    return path.empty() ? root : root->Find(path);
}
} // namespace

void PopupUi::Show(GameObject* root, std::string_view path, bool on) {
    if (GameObject* g = At(root, path))
        g->SetActive(on);
}

void PopupUi::SetText(GameObject* root, std::string_view path, const std::string& text) {
    if (Text* t = TextAt(root, path))
        t->text = text;
}

Button* PopupUi::ButtonAt(GameObject* root, std::string_view path) {
    GameObject* g = At(root, path);
    return g ? g->GetComponent<Button>() : nullptr;
}

Image* PopupUi::ImageAt(GameObject* root, std::string_view path) {
    GameObject* g = At(root, path);
    return g ? g->GetComponent<Image>() : nullptr;
}

Text* PopupUi::TextAt(GameObject* root, std::string_view path) {
    GameObject* g = At(root, path);
    return g ? g->GetComponent<Text>() : nullptr;
}

void PopupUi::Click() {
    SoundManager::PlaySound("click", false, false);
}

// The two pictures are independent: a missing image or unknown name on one side does not stop the
// other from being set. Without a loader both stay as they are.
void PopupUi::ShowHero(GameObject* root, std::string_view avatarPath, std::string_view weaponPath,
                       const std::string& skin, const std::string& weaponSkin) {
    const ConfigLoader* loader = ConfigLoader::Instance();
    if (!loader)
        return;
    if (Image* hero = ImageAt(root, avatarPath))
        if (const AssetRef* avatar = loader->config.GetPlayerAvatar(skin))
            hero->sprite = *avatar;
    if (Image* weapon = ImageAt(root, weaponPath))
        if (const WeaponConfig* config = loader->config.GetWeapon(weaponSkin))
            weapon->sprite = config->avatar;
}
