#pragma once
// One passive skill on sale in the upgrades popup: its skill name and the template's prices, which the
// remote price lists override entry by entry.
#include <string>

#include "platform/scene/Component.h"
#include "platform/template/ComponentRegistry.h"

class UpgradeItem : public platform::Component {
public:
    // Designer data.
    std::string m_skill; // the passive skill's stored name, e.g. "MAGNET"
    int m_price = 0;     // stars
    int m_crystals = 0;
    int m_ads = 1; // rewarded videos needed

    void VisitFields(platform::FieldVisitor& v) override;
    static void Reflect(platform::TypeBuilder<UpgradeItem>& t);
    // The item's own button: selects it in its popup.
    void SelectOnClick();

    struct Prices {
        int stars = 0, crystals = 0, ads = 1;
    };
    // The remote lists' entry `index`, each entry falling back to the template's value when it is missing or
    // not a whole number.
    Prices PricesAt(int index) const;
};
