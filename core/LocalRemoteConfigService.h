#pragma once
// The remote-configuration service of the desktop build: the "server" is a JSON file of key -> value, by
// default the shipped asset "remote-config" (the packed copy when the asset system is up, else the
// content source). A missing or malformed file is a failed fetch. Every completion is delivered on the
// next frame, as a network answer would be.
#include <string>

#include "core/RemoteConfigService.h"

class LocalRemoteConfigService final : public RemoteConfigService {
public:
    // An empty path reads the default file at each fetch.
    explicit LocalRemoteConfigService(std::string path = {});
    static std::string DefaultPath();

    void CheckDependencies(Done done) override;
    void SetDefaults(const nlohmann::json& defaults) override;
    void Fetch(Done done) override;
    void Activate(Done done) override;
    RemoteValue GetValue(const std::string& key) const override;

private:
    std::string m_path;
    nlohmann::json m_defaults = nlohmann::json::object();
    nlohmann::json m_fetched; // null until a fetch succeeded
    nlohmann::json m_activated = nlohmann::json::object();
};
