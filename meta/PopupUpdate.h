#pragma once
// Offers the store's update of the game: Update starts it behind the loading indicator, Later dismisses the
// offer until the update service reports one again.
#include "meta/PopupBase.h"

class PopupUpdate : public PopupBase {
public:
    void Awake() override;
    static void Reflect(platform::TypeBuilder<PopupUpdate>& t);
    void UpdateOnclick();
    void CloseUpdateOnclick();
};
