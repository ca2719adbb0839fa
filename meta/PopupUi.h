#pragma once
// Small look-ups the popups share: a child by path shown or hidden, its text set, its button or image.
#include <string>
#include <string_view>

namespace platform {
class Button;
class GameObject;
class Image;
class Text;
} // namespace platform

namespace PopupUi {
// Each is a no-op (or null) when the root or the child is missing.
void Show(platform::GameObject* root, std::string_view path, bool on);
void SetText(platform::GameObject* root, std::string_view path, const std::string& text);
platform::Button* ButtonAt(platform::GameObject* root, std::string_view path);
platform::Image* ImageAt(platform::GameObject* root, std::string_view path);
platform::Text* TextAt(platform::GameObject* root, std::string_view path);
// Shows a skin's avatar and a weapon skin's icon in the images at those paths (the hero figure of the
// selection, the combo offer and the collect effect); an unknown skin or weapon leaves its picture as it is.
void ShowHero(platform::GameObject* root, std::string_view avatarPath, std::string_view weaponPath,
              const std::string& skin, const std::string& weaponSkin);
// The "click" every button plays first; for buttons that code adds handlers to (list entries).
void Click();
} // namespace PopupUi
