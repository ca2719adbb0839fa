#pragma once
// The app store's in-app review, with the store page as the fall-back when the review flow fails.
#include "platform/scene/Component.h"

class InAppReviewManager : public platform::Component {
public:
    // The last instance made.
    static InAppReviewManager* instance();

    void Awake() override;
    void OnDestroy(platform::DestroyReason reason) override;

    // The loading indicator shows from the request until the flow ends, also on the error paths.
    void Rate();
    // The store page of this game.
    void DirectlyOpen();
};
