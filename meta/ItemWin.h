/*
 * Pairs the description of a reward row with the component that shows it: Init writes the info and
 * the amount to the widgets, and value() returns that amount later.
 */
#pragma once
// One row of the level-complete popup: an icon, a label and a value.
#include <string>

#include "platform/scene/Component.h"
#include "platform/template/ComponentRegistry.h"
#include "platform/template/FieldVisitor.h"

namespace platform {
class Image;
class Text;
} // namespace platform

// The numbers are explicit because VisitFields exchanges the type as an int.
enum class ItemWinType { Coin = 0, MonsterKilled = 1, Star = 2 };

struct ItemWinInfo {
    ItemWinType type = ItemWinType::Coin;
    platform::AssetRef icon;
    std::string name;
    void VisitFields(platform::FieldVisitor& v);
};

class ItemWin : public platform::Component {
public:
    platform::Ref<platform::Image> m_icon;
    platform::Ref<platform::Text> m_nameText;
    platform::Ref<platform::Text> m_valueText;

    void VisitFields(platform::FieldVisitor& v) override;
    void Init(const ItemWinInfo& info, int value);
    int value() const { return m_value; }

private:
    int m_value = 0;
};
