#pragma once
// Long-lived host for timed routines that must outlive the object that starts them (a boss's star award,
// the day-seven hearts). One persistent object "corountine" owns them all; finished ones are dropped.
#include "platform/routine/Routine.h"
#include "platform/scene/Component.h"

class CoroutineHelper : public platform::Component {
public:
    // Runs `routine` on the host, creating the host (again) when it does not exist.
    static platform::RoutineHandle NewCoroutine(platform::Routine routine);
    static platform::GameObject* Host();

    void OnDestroy(platform::DestroyReason reason) override;

private:
    static platform::Ref<CoroutineHelper> s_instance;
};
