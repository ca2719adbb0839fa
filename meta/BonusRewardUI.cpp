/*
 * Turns heart and crystal bonus events into one banner animation: both handlers start the same
 * coroutine, which dresses the banner's icon for the reward type and sends one copy of it per unit
 * towards the avatar. Amounts of zero or less start nothing. Only hearts step a shown total as
 * they land; crystals just fly. The waits run in real time, so the pace does not follow the game's
 * time scale.
 */
#include "meta/BonusRewardUI.h"

#include <memory>

#include "core/MainController.h"
#include "core/MainModel.h"
#include "meta/MainScene.h"
#include "meta/RewardFlight.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/Scene.h"
#include "platform/tween/TransformTweens.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"

using namespace platform;

void BonusRewardUI::Awake() {
    if (GameObject* b = m_bonusReward.Get())
        b->SetActive(false);
    Listen(MainController::bonusHeartEvent, [this](int v) { OnBonusHeart(v); });
    Listen(MainController::bonusCrystalEvent, [this](int v) { OnBonusCrystal(v); });
}

void BonusRewardUI::VisitFields(FieldVisitor& v) {
    v.Field("m_bonusReward", m_bonusReward);
    v.Field("m_popUpIcon", m_popUpIcon);
    v.Field("m_layerEffect", m_layerEffect);
    v.Field("m_lightEffect", m_lightEffect);
    v.Field("m_audioBonus", m_audioBonus);
    v.Field("m_audioCollect", m_audioCollect);
    v.Field("m_rewardSprite", m_rewardSprite);
}

void BonusRewardUI::OnBonusHeart(int value) {
    if (value > 0)
        StartCoroutine(BonusReward(value, RewardType::Heart));
}

void BonusRewardUI::OnBonusCrystal(int value) {
    if (value > 0)
        StartCoroutine(BonusReward(value, RewardType::Crystal));
}

Routine BonusRewardUI::BonusReward(int value, RewardType type) {
    // Worked out before the first wait, so later changes to totalHeart do not shift the count.
    // With 12 hearts after a bonus of 3 it is 9, and the landings show 10, 11 and 12.
    const int startHeart = MainModel::totalHeart - value;
    RewardFlight::SpinLight(m_lightEffect.Get());
    co_await RealSeconds(0.2);
    GameObject* banner = m_bonusReward.Get();
    GameObject* icon = banner ? banner->Find("icon") : nullptr;
    GameObject* layer = m_layerEffect.Get();
    // Tested before the banner is activated, so one without its icon or layer is not opened.
    if (!banner || !icon || !layer)
        co_return;
    if (Image* image = icon->GetComponent<Image>()) {
        // The enum value is the sprite's position, 0 for hearts and 1 for crystals; if the list is
        // too short, the icon keeps the sprite it has.
        const size_t index = size_t(type);
        if (index < m_rewardSprite.size())
            image->sprite = m_rewardSprite[index];
    }
    // Both reward types reuse this icon, so the size is set each time; otherwise a heart shown
    // after a crystal would keep the narrower 100 by 150 shape.
    if (RectTransform* rect = icon->GetComponent<RectTransform>())
        rect->SetSizeDelta(type == RewardType::Heart ? Vec2{150, 150} : Vec2{100, 150});
    RewardFlight::PlayClip(m_audioBonus);
    banner->SetActive(true);
    if (GameObject* t = banner->Find("text-value"))
        if (Text* text = t->GetComponent<Text>())
            text->text = "+" + std::to_string(value);

    const Vec3 start = icon->transform().position();
    const std::vector<Vec3> path = RewardFlight::BannerPath(start, MainScene::m_avatarObject.Get(),
                                                            m_popUpIcon.Get(), Vec3{0, -0.5f, 0});
    RewardFlightLeg leg{2, true, 0.2f, 0.8f, 1.5f, 0.5f};
    for (int i = 0; i < value; ++i) {
        InstantiateOptions options;
        options.parent = layer;
        options.worldPosition = start;
        options.keepWorld = true;
        if (GameObject* piece = Instantiate(*icon, options)) {
            RewardFlight::PlayClip(m_audioCollect);
            std::function<void()> landed;
            // Left empty for crystals. For hearts i is captured by value, which ties each piece to
            // its own number.
            if (type == RewardType::Heart)
                landed = [startHeart, i] { MainController::SimulateUpdateHeart(startHeart + i + 1); };
            RewardFlight::Fly(*piece, path, leg, nullptr, landed);
        }
        co_await RealSeconds(LAUNCH_INTERVAL);
    }
    co_await RealSeconds(HIDE_DELAY);
    if (GameObject* b = m_bonusReward.Get())
        b->SetActive(false);
}
