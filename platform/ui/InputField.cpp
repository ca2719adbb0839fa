/*
 * Keeps an editable string and its focus state, and mirrors the string into a text component and a
 * placeholder. Stored, assigned and typed text all pass through Filter before they are kept. While
 * focused, Update applies the frame's keys. Focus changes go through ActivateInputField and
 * DeactivateInputField, which pair starting and stopping the platform's text input.
 */
#include "platform/ui/InputField.h"

#include "platform/input/Input.h"
#include "platform/template/FieldVisitor.h"
#include "platform/ui/Text.h"

EMBER_ENUM_NAMES(platform::InputField::ContentType, {"Standard", 0}, {"IntegerNumber", 1})

namespace platform {
namespace {
size_t CodePoints(const std::string& s) {
    size_t n = 0;
    for (unsigned char c : s)
        if ((c & 0xC0) != 0x80)
            ++n;
    return n;
}
void PopCodePoint(std::string& s) {
    while (!s.empty()) {
        unsigned char c = static_cast<unsigned char>(s.back());
        s.pop_back();
        // Trailing continuation bytes go first and the loop stops after the lead byte, so one call
        // removes a whole character.
        if ((c & 0xC0) != 0x80)
            break;
    }
}
} // namespace

std::string InputField::Filter(const std::string& current, const std::string& typed) const {
    std::string out = current;
    for (size_t i = 0; i < typed.size();) {
        unsigned char c = static_cast<unsigned char>(typed[i]);
        // The lead byte tells how many bytes belong to the character, so it is accepted or dropped
        // as a unit.
        size_t len = c < 0x80 ? 1 : (c >> 5) == 0x6 ? 2 : (c >> 4) == 0xE ? 3 : 4;
        std::string ch = typed.substr(i, len);
        i += len;
        if (contentType == ContentType::IntegerNumber) {
            bool digit = ch.size() == 1 && ch[0] >= '0' && ch[0] <= '9';
            // The minus sign counts as leading only while the result is empty, so "4-2" becomes
            // "42".
            bool minus = ch == "-" && out.empty();
            if (!digit && !minus)
                continue;
        } else if (ch == "\n" || ch == "\r") {
            continue;
        }
        if (characterLimit > 0 && CodePoints(out) >= size_t(characterLimit))
            break;
        out += ch;
    }
    return out;
}

void InputField::SetText(std::string text) {
    std::string filtered = Filter("", text);
    // Compares after filtering, so input that reduces to the current text raises no event.
    if (filtered == m_text)
        return;
    m_text = std::move(filtered);
    Show();
    onValueChanged.Invoke(m_text);
}

void InputField::ActivateInputField() {
    if (m_focused || !IsInteractable())
        return;
    m_focused = true;
    Input::StartTextInput();
    Show();
}

void InputField::DeactivateInputField() {
    if (!m_focused)
        return;
    // Cleared before onEndEdit runs, so a listener that deactivates the field again does not raise
    // the event twice.
    m_focused = false;
    Input::StopTextInput();
    Show();
    onEndEdit.Invoke(m_text);
}

void InputField::Awake() {
    // Applies the filter to the stored text without raising onValueChanged.
    m_text = Filter("", m_text);
    Show();
}

void InputField::Update(float) {
    if (!m_focused)
        return;
    if (!IsInteractable()) {
        DeactivateInputField();
        return;
    }
    std::string next = m_text;
    // Backspace comes before typed characters, so at a limit of 3, "abc" with Backspace and "d" in
    // one frame becomes "abd".
    if (Input::GetKeyDown(Key::Backspace))
        PopCodePoint(next);
    next = Filter(next, Input::TextTyped());
    if (next != m_text) {
        m_text = next;
        Show();
        onValueChanged.Invoke(m_text);
    }
    // Checked last, so onEndEdit receives the characters typed in the same frame.
    if (Input::GetKeyDown(Key::Enter))
        DeactivateInputField();
}

void InputField::OnDisable() {
    DeactivateInputField();
    Selectable::OnDisable();
}

// A press focuses the field, also when it is still selected after an edit ended with Enter.
void InputField::OnPointerDown(const PointerEvent& e) {
    Selectable::OnPointerDown(e);
    ActivateInputField();
}

void InputField::OnSelect() {
    ActivateInputField();
}
void InputField::OnDeselect() {
    DeactivateInputField();
}

void InputField::Show() {
    if (Text* t = textComponent.Get())
        t->text = m_text;
    if (Graphic* p = placeholder.Get(); p && p->enabled() != m_text.empty())
        p->SetEnabled(m_text.empty());
}

void InputField::OnBeforeDraw() {
    Selectable::OnBeforeDraw();
    // Repeated before drawing, so a different string written directly to the text component does
    // not stay.
    Show();
}

void InputField::VisitFields(FieldVisitor& v) {
    Selectable::VisitFields(v);
    v.Field("contentType", contentType);
    v.Field("characterLimit", characterLimit);
    v.Field("textComponent", textComponent);
    v.Field("placeholder", placeholder);
    v.Field("text", m_text);
    v.Field("onValueChanged", onValueChanged.bindings);
    v.Field("onEndEdit", onEndEdit.bindings);
}

} // namespace platform
