#pragma once
// A one-line text entry (the developer panel): a press focuses it and turns the platform's text input on;
// typed characters append, Backspace deletes, Enter or a press elsewhere ends the edit.
#include <string>

#include "platform/ui/Selectable.h"
#include "platform/ui/UiEvent.h"

namespace platform {

class Text;

class InputField final : public Selectable {
public:
    // Integer accepts digits and a leading minus sign.
    enum class ContentType { Standard, IntegerNumber };

    ContentType contentType = ContentType::Standard;
    // Characters kept at most (0 = no limit).
    int characterLimit = 0;
    // Shows the text.
    Ref<Text> textComponent;
    // Shown while the text is empty.
    Ref<Graphic> placeholder;
    UiEvent<std::string> onValueChanged;
    UiEvent<std::string> onEndEdit;

    const std::string& text() const { return m_text; }
    // Filtered by the content type and the limit; raises onValueChanged when it changes.
    void SetText(std::string text);
    bool isFocused() const { return m_focused; }
    void ActivateInputField();
    void DeactivateInputField();

    void Awake() override;
    void Update(float dt) override;
    void OnDisable() override;
    void OnPointerDown(const PointerEvent& e) override;
    void OnSelect() override;
    void OnDeselect() override;
    void OnBeforeDraw() override;
    void VisitFields(FieldVisitor& v) override;

private:
    std::string Filter(const std::string& current, const std::string& typed) const;
    void Show();
    std::string m_text;
    bool m_focused = false;
};

} // namespace platform
