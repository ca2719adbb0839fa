/*
 * Turns a bubble's type and quantity into its label, icon, tracking report and reward. Prepare and
 * UpdateSprite set the look. When the bubble opens, CollectReward pays out by type and then
 * destroys the bubble, so whatever must outlast it is first moved out from under it. AfterVideo
 * reports the watched video and gives nothing. The label and the rising coin text work out the
 * coin figure separately, with the same formula, so a change to one must be made to the other.
 */
#include "level_objects/ObjectAds.h"

#include "core/MainModel.h"
#include "level/GameController.h"
#include "level_objects/ItemDropper.h"
#include "level_objects/LevelObjectHelpers.h"
#include "platform/render/ShapeRenderer.h"
#include "platform/render/SpriteRenderer.h"
#include "platform/scene/Scene.h"
#include "platform/tween/TransformTweens.h"
#include "platform/tween/Tweens.h"
#include "services/TrackingManager.h"

using namespace platform;

void AdsBubble::VisitFields(FieldVisitor& v) {
    RewardBubble::VisitFields(v);
    // The enum passes through an int, and the cast back accepts a number outside the enum, so the
    // switches and the icon lookup below must cope with one.
    int type = int(m_spriteType);
    v.Field("m_spriteType", type);
    m_spriteType = AdsBubbleType(type);
    v.Field("m_quantity", m_quantity);
    v.Field("m_sprite", m_sprite);
    v.Field("m_text", m_text);
    v.Field("m_sprites", m_sprites);
    v.Field("m_textCointEffect", m_textCointEffect);
    v.Field("m_destination", m_destination);
}

std::string AdsBubble::LabelFor(AdsBubbleType type, int quantity, int extraCoin) {
    switch (type) {
    case AdsBubbleType::Heart:
        return quantity > 0 ? "+" + std::to_string(quantity) : "";
    case AdsBubbleType::Coin:
        // Three coins per unit, plus the run's extra: a quantity of 5 at extraCoin 2 reads "+25".
        return quantity > 0 ? "+" + std::to_string(quantity * (extraCoin + 3)) : "";
    default:
        // A single magnet, item drop or teleport needs no number, so these types show a count from
        // 2 upwards.
        return quantity > 1 ? "+" + std::to_string(quantity) : "";
    }
}

const char* AdsBubble::PlacementFor(AdsBubbleType type) {
    switch (type) {
    case AdsBubbleType::Heart:
        return "WATCH_AD_INGAME_LIVE";
    case AdsBubbleType::Coin:
        return "WATCH_AD_INGAME_COIN";
    case AdsBubbleType::Magnet:
        return "WATCH_AD_INGAME_MAGNET";
    case AdsBubbleType::DuvAduv:
        return "WATCH_AD_INGAME_BIG_MIKE";
    case AdsBubbleType::Teleport:
        return "WATCH_AD_INGAME_COIN_TELEPORT";
    }
    // Reached when the stored value matches no type.
    return "";
}

void AdsBubble::UpdateText() {
    if (TextRenderer* text = m_text.Get())
        text->text = LabelFor(m_spriteType, m_quantity, MainModel::extraCoin);
}

void AdsBubble::UpdateSprite() {
    const size_t index = size_t(m_spriteType);
    // A negative type becomes a huge index and fails this test too; the icon then keeps the sprite
    // it had.
    if (SpriteRenderer* icon = m_sprite.Get(); icon && index < m_sprites.size())
        icon->sprite = m_sprites[index];
    UpdateText();
}

void AdsBubble::AfterVideo() {
    switch (m_spriteType) {
    case AdsBubbleType::Heart:
        TrackingManager::WatchAdsGameLive();
        break;
    case AdsBubbleType::Coin:
        TrackingManager::WatchAdsGameCoin();
        break;
    case AdsBubbleType::Magnet:
        TrackingManager::WatchAdsGameMagnet();
        break;
    case AdsBubbleType::DuvAduv:
        // The report needs the level and world, so it is skipped when no game info is set.
        if (const GameInfo* info = MainModel::gameInfo.get())
            TrackingManager::WatchAdsGameDuvAduv(info->level, info->world);
        break;
    case AdsBubbleType::Teleport:
        TrackingManager::WatchAdsIngameTeleport();
        break;
    }
}

void AdsBubble::CollectReward() {
    HideToken();
    const Vec3 at = transform().position();
    switch (m_spriteType) {
    case AdsBubbleType::Heart:
        GameController::UpdateHeart(m_quantity, at);
        break;
    case AdsBubbleType::Coin:
        GameController::UpdateCoin(m_quantity);
        ShowCoinEffect();
        GameController::GetCoinAdsIngame(m_quantity, at);
        break;
    case AdsBubbleType::Magnet:
        GameController::ActiveMagnet();
        break;
    case AdsBubbleType::DuvAduv:
        DropItemDuvAduv();
        break;
    case AdsBubbleType::Teleport:
        GameController::Teleport(m_destination);
        break;
    }
    // Comes last because the cases above still read the bubble's transform, parent and components.
    Destroy(&gameObject());
}

void AdsBubble::ShowCoinEffect() {
    GameObject* effect = m_textCointEffect.Get();
    if (!effect)
        return;
    if (TextRenderer* text = effect->GetComponentInChildren<TextRenderer>(true))
        text->text = "+" + std::to_string(m_quantity * (MainModel::extraCoin + 3));
    effect->SetActive(true);
    // Moved beside the bubble, or to the top level if the bubble has no parent, so that destroying
    // the bubble right after does not take the text with it.
    effect->transform().SetParent(gameObject().parent() ? &gameObject().parent()->transform() : nullptr,
                                  true);
    effect->transform().SetLocalEulerAngles({0, 0, 0});
    // Rises 1.5 m above the bubble in 0.5 s, fades in the next 0.5 s, then goes.
    Ref<GameObject> moving = effect;
    // The callbacks hold a Ref to the effect and nothing of the bubble, which is gone long before
    // the rise ends. With the bubble at y 4 the text stops at y 5.5.
    TransformTweens::MoveY(effect->transform(), transform().position().y + 1.5f, 0.5f).OnComplete([moving] {
        GameObject* e = moving.Get();
        TextRenderer* text = e ? e->GetComponentInChildren<TextRenderer>(true) : nullptr;
        // With no text there is nothing to fade, so the effect goes as soon as it has risen.
        if (!text) {
            if (e)
                Destroy(e);
            return;
        }
        Ref<TextRenderer> fading = text;
        Tweens::Virtual(1, 0, 0.5f,
                        [fading](float a) {
                            if (TextRenderer* t = fading.Get())
                                t->color.a = a;
                        })
            .SetTarget(e->GetInstanceID())
            .OnComplete([moving] {
                if (GameObject* gone = moving.Get()) {
                    TransformTweens::Kill(gone->transform());
                    Destroy(gone);
                }
            });
    });
}

void AdsBubble::DropItemDuvAduv() {
    // Without an ItemDropper nothing falls, yet the bubble is still used up.
    if (ItemDropper* dropper = gameObject().GetComponent<ItemDropper>())
        dropper->Drop(transform().position(), nullptr);
}

void ObjectAdsTokenIngame::OnTriggerEnter2D(Collider2D& other) {
    if (m_collected || !LevelObjects::IsPlayer(other))
        return;
    // Set before Destroy, so a further contact that arrives while the token is still around is
    // ignored.
    m_collected = true;
    Destroy(&gameObject());
}
