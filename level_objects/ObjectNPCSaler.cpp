/*
 * Adds a one-time greeting and a one-time shop to the base character, then removes the character
 * when that shop closes. Three flags carry the order: m_isActived marks the greeting, m_opened
 * blocks a second opening for good, and m_shopOpen ties the popup's close event to the seller that
 * opened it. Leave runs from that event and ends by destroying the object.
 */
#include "level_objects/ObjectNPCSaler.h"

#include "core/MainController.h"
#include "core/MainModel.h"
#include "level_objects/LevelObjectHelpers.h"
#include "platform/scene/Scene.h"
#include "platform/template/FieldVisitor.h"
#include "platform/template/Templates.h"
#include "services/TrackingManager.h"

using namespace platform;

void ObjectNPCSaler::VisitFields(FieldVisitor& v) {
    ObjectNPC::VisitFields(v);
    v.Field("m_fxExplosion", m_fxExplosion);
    v.Field("m_audioHello", m_audioHello);
    v.Field("m_audioWelcome", m_audioWelcome);
    v.Field("m_audioBye", m_audioBye);
}

void ObjectNPCSaler::Reflect(TypeBuilder<ObjectNPCSaler>& t) {
    t.Method("OpenShop", &ObjectNPCSaler::OpenShop);
}

void ObjectNPCSaler::Awake() {
    // The base must run first: it finds the skeleton that the greeting plays on and clears
    // m_isActived.
    ObjectNPC::Awake();
    // Only the seller whose shop was open leaves when a shop closes; another seller of the level stays for
    // the hero to visit.
    Listen(MainController::closePopupEvent, [this](PopupType type, bool) {
        if (type == PopupType::ShopIngame && m_shopOpen)
            Leave();
    });
}

void ObjectNPCSaler::PlayerIn(Collider2D&) {
    if (m_isActived)
        return;
    LevelObjects::Sound(m_audioHello);
    LevelObjects::Sound(m_audioWelcome);
    m_isActived = true;
    if (!funnyAnimations.empty())
        PlayThenIdle(funnyAnimations.front());
}

void ObjectNPCSaler::OpenShop() {
    // A refusal by CanOpenPopup returns before any flag changes, so a later call can still open
    // the shop.
    if (m_opened || !MainController::CanOpenPopup(PopupType::ShopIngame))
        return;
    m_opened = true;
    // Set before the popup opens, so the close handler already knows this seller as the owner
    // whenever the event arrives.
    m_shopOpen = true;
    MainController::OpenPopup(PopupType::ShopIngame, true);
    if (const GameInfo* info = MainModel::gameInfo.get())
        TrackingManager::ImpressionNPCSaler(info->level, info->world);
}

void ObjectNPCSaler::Leave() {
    m_shopOpen = false;
    LevelObjects::Sound(m_audioBye);
    if (const GameObject* fx = Templates::Get(m_fxExplosion.address)) {
        InstantiateOptions options;
        // The puff hangs under the seller's parent, not the seller, because the seller is
        // destroyed at the end of this method and would take its children along.
        options.parent = gameObject().parent();
        if (GameObject* puff = Instantiate(*fx, options))
            puff->transform().SetPosition(transform().position());
    }
    Destroy(&gameObject());
}
