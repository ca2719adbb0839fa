#include "core/CoroutineHelper.h"

#include "platform/event/Event.h"
#include "platform/scene/Scene.h"

using namespace platform;

Ref<CoroutineHelper> CoroutineHelper::s_instance;

namespace {
// The host's name is data other code may look up; the spelling is kept as shipped.
constexpr const char* kHostName = "corountine";
} // namespace

GameObject* CoroutineHelper::Host() {
    if (!s_instance || s_instance.IsPendingDestroy()) {
        GameObject* go = Scene::Get().CreateObject(kHostName);
        Scene::Get().MarkPersistent(go);
        s_instance = go->AddComponent<CoroutineHelper>();
    }
    return &s_instance->gameObject();
}

RoutineHandle CoroutineHelper::NewCoroutine(Routine routine) {
    Host();
    // The scheduler drops finished routines; the host keeps one component for all of them.
    return s_instance->StartCoroutine(std::move(routine));
}

void CoroutineHelper::OnDestroy(DestroyReason) {
    if (s_instance.Get() == this)
        s_instance = nullptr;
}
