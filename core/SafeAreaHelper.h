#pragma once
// Keeps an interface rectangle clear of a left-side screen cut-out: the first time it is enabled it moves the
// rectangle right by half the left inset and narrows it by the whole inset (y untouched). Later changes of
// the safe area are not followed.
#include "platform/scene/Component.h"

class SafeAreaHelper : public platform::Component {
public:
    void OnEnable() override;

private:
    bool m_applied = false;
};
