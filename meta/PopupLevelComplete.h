#pragma once
// The popup of a won level that lists its results in rows (coins, monsters, stars) and offers to double the
// level's coins: at once on the first running levels, for a rewarded video later on.
#include <vector>

#include "meta/ItemWin.h"
#include "meta/PopupLevelEnd.h"

namespace platform {
class Transform;
}

class PopupLevelComplete : public PopupLevelEnd {
public:
    static constexpr float NEXT_DELAY = 1.f;     // seconds of real time before the next button shows
    static constexpr float MUSIC_DELAY = 4.5f;   // seconds after that, the win music
    static constexpr int FREE_X2_LAST_LEVEL = 2; // running levels up to this one double without a video

    std::vector<ItemWinInfo> m_itemWinInfos;
    platform::Ref<platform::Transform> m_content;
    platform::Ref<ItemWin> m_itemWinExample;
    platform::Ref<platform::Button> m_buttonX2Reward;

    void Awake() override;
    void VisitFields(platform::FieldVisitor& v) override;
    static void Reflect(platform::TypeBuilder<PopupLevelComplete>& t);

    void X2RewardOnclick();
    void GenerateItemWin();
    int GetPoint(ItemWinType type) const;

    const std::vector<platform::Ref<ItemWin>>& rows() const { return m_itemWinList; }

protected:
    bool JingleOnMusicChannel() const override { return true; }
    void OnShown() override;
    platform::Routine IShown() override;

private:
    void CreditX2();
    std::vector<platform::Ref<ItemWin>> m_itemWinList;
};
