#pragma once
// The heart shop: a few heart offers for coins or for rewarded videos. Each opening renews the shop, so every
// offer can be taken once per visit.
#include <vector>

#include "meta/PopupBase.h"

class HeartItemUI;

class PopupShopHeart : public PopupBase {
public:
    static constexpr int RENEWED_OFFERS = 3; // offers whose video counts a renewal clears

    // Setting it renews the shop: nothing taken and no video counted.
    static void hasToRenew(bool renew);

    void Awake() override;
    void Start() override;
    static void Reflect(platform::TypeBuilder<PopupShopHeart>& t);

    void UpdateSoldOut(int claimedIndex);
    void OnUpdateHeart(int heart);
    // Where the flying hearts land.
    platform::GameObject* destination() const;
    std::vector<HeartItemUI*> Items() const;

private:
    std::vector<int> m_soldOut;
};
