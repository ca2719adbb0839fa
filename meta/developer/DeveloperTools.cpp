#include "meta/developer/DeveloperTools.h"

#include "meta/PopupManager.h"
#include "meta/developer/PopupCheat.h"
#include "platform/asset/TemplateAssets.h"
#include "platform/scene/GameObject.h"
#include "platform/template/ComponentRegistry.h"

namespace {
// The instantiation must outlive the call that asks for it; one hub stands at a time.
std::shared_ptr<platform::InstanceOp> s_panel;
} // namespace

void RegisterDeveloperTools() {
    platform::ComponentRegistry::Add<PopupCheat>("PopupCheat");
    // The panel and its three hidden tap targets arrive on the hub's canvas a frame after the hub wakes.
    PopupManager::developerPanel = [](PopupManager& hub) {
        s_panel = platform::TemplateAssets::InstantiateAsync(PopupCheat::TEMPLATE, &hub.gameObject());
    };
}
