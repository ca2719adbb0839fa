/*
 * Adds the hero's look to the shared revive offer. Start lets PanelRevive begin the countdown,
 * then dresses the skeleton and the picture from MainModel::currentSkin; each of the two is
 * optional, so one panel layout may carry either.
 */
#include "meta/PanelReviveStick.h"

#include "core/ConfigLoader.h"
#include "core/GameExtension.h"
#include "core/MainModel.h"
#include "platform/template/FieldVisitor.h"
#include "platform/ui/Image.h"
#include "platform/ui/SkeletonGraphic.h"

using namespace platform;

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
    // The avatar is null without a configuration, and the null check below then leaves the picture
    // with the sprite it already has.
    const AssetRef* avatar = config ? config->config.GetPlayerAvatar(MainModel::currentSkin) : nullptr;
    if (Image* picture = m_avatar.Get(); picture && avatar)
        picture->sprite = *avatar;
}

void PanelReviveStick::Reflect(TypeBuilder<PanelReviveStick>& t) {
    t.Method("RiviveOnclick", &PanelReviveStick::RiviveOnclick)
        .Method("CloseOnclick", &PanelReviveStick::CloseOnclick);
}
