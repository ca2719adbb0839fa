/*
 * Fills a reward row's label, amount and icon from an ItemWinInfo, skipping widgets that are not
 * set.
 */
#include "meta/ItemWin.h"

#include "platform/ui/Image.h"
#include "platform/ui/Text.h"

using namespace platform;

void ItemWinInfo::VisitFields(FieldVisitor& v) {
    // The visitor works on an int, so the enum passes through a local and is written back.
    int t = int(type);
    v.Field("type", t);
    type = ItemWinType(t);
    v.Field("icon", icon);
    v.Field("name", name);
}

void ItemWin::VisitFields(FieldVisitor& v) {
    v.Field("m_icon", m_icon);
    v.Field("m_nameText", m_nameText);
    v.Field("m_valueText", m_valueText);
}

void ItemWin::Init(const ItemWinInfo& info, int value) {
    m_value = value;
    if (Text* name = m_nameText.Get())
        name->text = info.name;
    if (Text* text = m_valueText.Get())
        text->text = std::to_string(value);
    // An empty icon keeps the current sprite.
    if (Image* icon = m_icon.Get(); icon && !info.icon.empty())
        icon->sprite = info.icon;
}
