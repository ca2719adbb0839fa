/*
 * Gives the shared revive offer its own popup kind, which PanelRevive uses to close the right
 * popup.
 */
#include "meta/PanelReviveRedBlue.h"

using namespace platform;

void PanelReviveRedBlue::Awake() {
    m_popupType = PopupType::ReviveRedBlue;
    PopupBase::Awake();
}

void PanelReviveRedBlue::Reflect(TypeBuilder<PanelReviveRedBlue>& t) {
    t.Method("RiviveOnclick", &PanelReviveRedBlue::RiviveOnclick)
        .Method("CloseOnclick", &PanelReviveRedBlue::CloseOnclick);
}
