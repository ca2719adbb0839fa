#include "meta/UpgradeItem.h"

#include "core/RemoteConfig.h"
#include "meta/PopupUpgrade.h"
#include "platform/scene/GameObject.h"
#include "platform/util/Strings.h"

namespace {
int Entry(const std::vector<std::string>& list, int index, int fallback) {
    if (index < 0 || size_t(index) >= list.size())
        return fallback;
    return platform::Strings::ParseInt(list[size_t(index)]).value_or(fallback);
}
} // namespace

void UpgradeItem::VisitFields(platform::FieldVisitor& v) {
    v.Field("m_skill", m_skill);
    v.Field("m_price", m_price);
    v.Field("m_crystals", m_crystals);
    v.Field("m_ads", m_ads);
}

void UpgradeItem::Reflect(platform::TypeBuilder<UpgradeItem>& t) {
    t.Method("SelectOnClick", &UpgradeItem::SelectOnClick);
}

void UpgradeItem::SelectOnClick() {
    if (PopupUpgrade* popup = gameObject().GetComponentInParent<PopupUpgrade>())
        popup->SelectItem(this);
}

UpgradeItem::Prices UpgradeItem::PricesAt(int index) const {
    return {Entry(RemoteConfig::priceSkillStar, index, m_price),
            Entry(RemoteConfig::priceSkillCrystal, index, m_crystals),
            Entry(RemoteConfig::priceSkillAd, index, m_ads)};
}
