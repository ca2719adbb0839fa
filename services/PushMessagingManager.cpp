/*
 * Waits in a coroutine until analytics is ready, then registers two handlers that write to the
 * log.
 */
#include "services/PushMessagingManager.h"

#include "core/SystemController.h"
#include "platform/log/Log.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/Scene.h"
#include "platform/sdk/Sdk.h"

using namespace platform;

void PushMessagingManager::Awake() {
    Scene::Get().MarkPersistent(&gameObject().root());
}

void PushMessagingManager::Start() {
    StartCoroutine(IStart());
}

Routine PushMessagingManager::IStart() {
    // Checked once a frame without a time limit; as long as the flag stays false no handler is
    // registered.
    while (!SystemVariable::analyticsReady)
        co_await EndOfFrame();
    // The token itself is a secret of this device: never in the log.
    Sdk::Push().OnTokenReceived(
        [](const std::string&) { Log::Info("push", "Received a registration token"); });
    Sdk::Push().OnMessageReceived(
        [](const PushMessage& m) { Log::Info("push", "Received a new message from: {0}", m.from); });
}
