#pragma once
// The boost panel of a level: a damage boost and a health boost, each for coins or for a rewarded video.
// It closes by itself once every offered boost is taken.
#include <any>

#include "level/BoostDamageItem.h"
#include "level/BoostHealthItem.h"
#include "meta/PopupBase.h"
#include "platform/routine/Routine.h"

namespace platform {
class GameObject;
}

class PanelBoostItems : public PopupBase {
public:
    static constexpr float QUIT_DELAY = 0.5f; // seconds after the last boost is taken

    platform::Ref<platform::GameObject> m_itemDamage,
        m_itemHealth; // "title", "button-buy"/"text", "button-get"
    // What the panel offers when it shows (designer data).
    BoostDamageItem m_offerDamage;
    BoostHealthItem m_offerHealth;

    void Awake() override;
    void Start() override;
    void VisitFields(platform::FieldVisitor& v) override;
    static void Reflect(platform::TypeBuilder<PanelBoostItems>& t);

    void BuyItemDamageOnclick();
    void GetItemDamageOnclick();
    void BuyItemHealthOnclick();
    void GetItemHealthOnclick();
    void CloseOnclick();
    void OnBack() override { CloseOnclick(); }

    int count() const { return m_count; }

private:
    void OnActiveItem(const std::any& item);
    void OnUseItem(const std::any& item);
    void FillRow(platform::GameObject* row, bool active, int ratio, int price, const char* what);
    void RefreshBuy(platform::GameObject* row, int price);
    platform::Button* RowButton(platform::GameObject* row, const char* name) const;
    platform::Routine DelayQuit();

    BoostDamageItem m_damage;
    BoostHealthItem m_health;
    int m_count = 0;
    platform::RoutineHandle m_quit;
};
