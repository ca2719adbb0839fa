/*
 * Registers the configuration and remote-configuration components under the text keys that
 * identify their types.
 */
#include "core/CoreRegistration.h"

#include "core/ConfigLoader.h"
#include "core/RemoteConfig.h"
#include "platform/template/ComponentRegistry.h"

void RegisterCoreComponents() {
    platform::ComponentRegistry::Add<ConfigLoader>("ConfigLoader");
    platform::ComponentRegistry::Add<RemoteConfig>("RemoteConfig");
}
