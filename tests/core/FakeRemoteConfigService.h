#pragma once
// A remote-configuration service whose server values, availability and fetch result a test sets. It
// answers at once, and keeps activated values like the real service does.
#include "core/RemoteConfigService.h"

class FakeRemoteConfigService final : public RemoteConfigService {
public:
    bool available = true;
    bool fetchSucceeds = true;
    nlohmann::json server = nlohmann::json::object();
    nlohmann::json defaults = nlohmann::json::object();
    int fetches = 0;

    void CheckDependencies(Done done) override { done(available); }
    void SetDefaults(const nlohmann::json& d) override { defaults = d; }
    void Fetch(Done done) override {
        ++fetches;
        if (fetchSucceeds)
            m_fetched = server;
        done(fetchSucceeds);
    }
    void Activate(Done done) override {
        bool changed = !m_fetched.is_null();
        if (changed)
            m_activated = m_fetched;
        m_fetched = nullptr;
        done(changed);
    }
    RemoteValue GetValue(const std::string& key) const override {
        if (m_activated.contains(key))
            return {m_activated[key], RemoteValueSource::Remote};
        if (defaults.contains(key))
            return {defaults[key], RemoteValueSource::Default};
        return {};
    }

private:
    nlohmann::json m_fetched;
    nlohmann::json m_activated = nlohmann::json::object();
};
