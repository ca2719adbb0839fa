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
// The "click" every button plays first; for buttons that code adds handlers to (list entries).
void Click();
} // namespace PopupUi
