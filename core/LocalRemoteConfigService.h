#pragma once
// The remote-configuration service of the desktop build: the "server" is a JSON file of key -> value, by
// default the shipped content/remote/remote-config.json (or the file the service settings name). A missing
// or malformed file is a failed fetch, and so is every fetch while the settings say the server fails. A
// fetch answers after the settings' latency, the other calls on the next frame, as a network would.
// Activated values are kept in "remote-activated.json" in the data folder and are in force from the next
// start, as the real service keeps them.
#include <filesystem>
#include <string>

#include "core/RemoteConfigService.h"

class LocalRemoteConfigService final : public RemoteConfigService {
public:
    // An empty path reads the settings' file, else the default one, at each fetch.
    explicit LocalRemoteConfigService(std::string path = {});
    static std::string DefaultPath();

    void CheckDependencies(Done done) override;
    void SetDefaults(const nlohmann::json& defaults) override;
    void Fetch(Done done) override;
    void Activate(Done done) override;
    RemoteValue GetValue(const std::string& key) const override;

private:
    void SaveActivated() const;
    std::string m_path;
    double m_latency = 0; // seconds of real time
    bool m_fails = false;
    std::filesystem::path m_activatedFile; // empty: not kept
    nlohmann::json m_defaults = nlohmann::json::object();
    nlohmann::json m_fetched; // null until a fetch succeeded
    nlohmann::json m_activated = nlohmann::json::object();
};
