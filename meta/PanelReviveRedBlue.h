#pragma once
// The second revive panel, the same offer without the hero figure.
#include "meta/PanelRevive.h"

class PanelReviveRedBlue : public PanelRevive {
public:
    void Awake() override;
    static void Reflect(platform::TypeBuilder<PanelReviveRedBlue>& t);
};
