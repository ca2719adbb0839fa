#include "meta/PanelRevive.h"

#include "core/ConfigLoader.h"
#include "core/GameExtension.h"
#include "core/MainController.h"
#include "core/MainModel.h"
#include "level/GameController.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/Scene.h"
#include "platform/scene/Transform.h"
#include "platform/template/FieldVisitor.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/SkeletonGraphic.h"
#include "platform/ui/Text.h"
#include "services/TrackingManager.h"

using namespace platform;

void PanelRevive::VisitFields(FieldVisitor& v) {
    PopupBase::VisitFields(v);
    v.Field("m_textTime", m_textTime);
    v.Field("m_buttonRevive", m_buttonRevive);
}

void PanelRevive::Start() {
    m_countdown = StartCoroutine(CountDown(OFFER_SECONDS));
}

Routine PanelRevive::CountDown(int time) {
    // Counts in game time: 10 is shown first, 1 last.
    while (time > 0) {
        if (Text* text = m_textTime.Get())
            text->text = "(" + std::to_string(time) + ")";
        co_await Seconds(1);
        --time;
    }
    const PopupType kind = m_popupType;
    MainController::ClosePopup(kind, true);
    GameController::FailLevel();
    GameController::Quit(QuitGameReason::Fail, true);
}

void PanelRevive::RiviveOnclick() {
    if (InputBlocked())
        return;
    m_countdown.Stop();
    const PopupType kind = m_popupType;
    AskVideo(m_buttonRevive.Get(), "WATCH_AD_REVIVE", [kind] {
        GameController::Revive();
        if (const GameInfo* info = MainModel::gameInfo.get())
            TrackingManager::ReviveLevel(info->level, info->world);
        MainController::ClosePopup(kind, true);
    });
}

void PanelRevive::CloseOnclick() {
    if (InputBlocked())
        return;
    m_countdown.Stop();
    if (GameObject* panel = gameObject().Find("panel"))
        panel->transform().SetLocalScale({0, 0, 0});
    MainController::ClosePopup(m_popupType, true);
    GameController::FailLevel();
    GameController::Quit(QuitGameReason::Fail, true);
}

void PanelReviveStick::Awake() {
    m_popupType = PopupType::ReviveStick;
    PopupBase::Awake();
}

void PanelReviveStick::VisitFields(FieldVisitor& v) {
    PanelRevive::VisitFields(v);
    v.Field("m_characterSkeleton", m_characterSkeleton);
    v.Field("m_avatar", m_avatar);
}

void PanelReviveStick::Start() {
    PanelRevive::Start();
    if (SkeletonGraphic* hero = m_characterSkeleton.Get())
        GameExtension::SetSkin(*hero, MainModel::currentSkin);
    const ConfigLoader* config = ConfigLoader::Instance();
    const AssetRef* avatar = config ? config->config.GetPlayerAvatar(MainModel::currentSkin) : nullptr;
    if (Image* picture = m_avatar.Get(); picture && avatar)
        picture->sprite = *avatar;
}

void PanelReviveStick::Reflect(TypeBuilder<PanelReviveStick>& t) {
    t.Method("RiviveOnclick", &PanelReviveStick::RiviveOnclick)
        .Method("CloseOnclick", &PanelReviveStick::CloseOnclick);
}

void PanelReviveRedBlue::Awake() {
    m_popupType = PopupType::ReviveRedBlue;
    PopupBase::Awake();
}

void PanelReviveRedBlue::Reflect(TypeBuilder<PanelReviveRedBlue>& t) {
    t.Method("RiviveOnclick", &PanelReviveRedBlue::RiviveOnclick)
        .Method("CloseOnclick", &PanelReviveRedBlue::CloseOnclick);
}
