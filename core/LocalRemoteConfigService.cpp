/*
 * Plays the remote configuration server from a local JSON file. Fetch parses the file into
 * m_fetched, Activate moves that into m_activated and saves it, and GetValue looks among the
 * activated values before the defaults. Fetched values therefore have no effect until Activate
 * runs, and the saved copy is read back by the constructor at the next start. Values are handed
 * out as RemoteValue, whose conversions to a number or a boolean give none when the JSON does not
 * fit.
 */
#include "core/LocalRemoteConfigService.h"
#include "platform/util/ContentPaths.h"

#include <fstream>
#include <memory>

#include "core/ConfigJson.h"
#include "platform/app/Engine.h"
#include "platform/asset/Assets.h"
#include "platform/log/Log.h"
#include "platform/sdk/Sdk.h"
#include "platform/util/Strings.h"

using nlohmann::json;

namespace {
// The shipped asset that stands for the server.
constexpr const char* REMOTE_ADDRESS = "remote-config";
constexpr const char* ACTIVATED_FILE = "remote-activated.json";
} // namespace

std::string RemoteValue::AsString() const {
    if (source == RemoteValueSource::Static || value.is_null())
        return "";
    if (value.is_string())
        return value.get<std::string>();
    // Other kinds come back as their JSON text: the number 5 gives "5" and true gives "true",
    // while a string is returned without quotes.
    return value.dump();
}

std::optional<int64_t> RemoteValue::AsInt64() const {
    if (value.is_number_integer()) {
        // An unsigned number above the signed range would not survive the conversion to int64_t,
        // so it is held at INT64_MAX.
        if (value.is_number_unsigned() && value.get<uint64_t>() > uint64_t(INT64_MAX))
            return INT64_MAX;
        return value.get<int64_t>();
    }
    if (value.is_boolean())
        return value.get<bool>() ? 1 : 0;
    if (value.is_string()) {
        std::string text = platform::Strings::Trim(value.get<std::string>());
        if (text.empty())
            return std::nullopt;
        try {
            size_t used = 0;
            long long v = std::stoll(text, &used);
            // stoll stops at the first character it cannot use: "12abc" yields 12 with 2 of 5
            // characters used. Requiring the full length rejects such text, and "1.5" as well.
            if (used == text.size())
                return int64_t(v);
        } catch (const std::exception&) {
            // out of range or not a number: none
        }
    }
    return std::nullopt;
}

std::optional<bool> RemoteValue::AsBool() const {
    if (value.is_boolean())
        return value.get<bool>();
    if (value.is_number_integer()) {
        int64_t v = value.get<int64_t>();
        // Only 0 and 1 count as booleans; a 2 gives none instead of true.
        if (v == 0 || v == 1)
            return v == 1;
        return std::nullopt;
    }
    if (value.is_string()) {
        std::string text = platform::Strings::ToLowerAscii(platform::Strings::Trim(value.get<std::string>()));
        if (text == "true" || text == "1")
            return true;
        if (text == "false" || text == "0")
            return false;
    }
    return std::nullopt;
}

LocalRemoteConfigService::LocalRemoteConfigService(std::string path) : m_path(std::move(path)) {
    const platform::SdkSettings& settings = platform::Sdk::Settings();
    // A path given by the caller wins over the settings. If both are empty the member stays empty,
    // and Fetch takes the default path.
    if (m_path.empty())
        m_path = settings.remoteFile;
    m_latency = settings.remoteLatency;
    m_fails = settings.remoteFails;
    // With no data folder m_activatedFile stays empty, which also makes SaveActivated do nothing.
    if (settings.dataDir.empty())
        return;
    m_activatedFile = settings.dataDir / ACTIVATED_FILE;
    std::string text;
    json doc;
    std::error_code ec;
    // The error-code form of exists reports a file system problem without throwing. If one of
    // these steps fails, m_activated stays an empty object and the defaults apply.
    if (std::filesystem::exists(m_activatedFile, ec) && ConfigJson::Load(m_activatedFile.string(), text) &&
        ConfigJson::Parse(text, m_activatedFile.string(), doc) && doc.is_object())
        m_activated = std::move(doc);
}

std::string LocalRemoteConfigService::DefaultPath() {
    return std::string(platform::LooseContentDir()) + "/remote/remote-config.json";
}

void LocalRemoteConfigService::CheckDependencies(Done done) {
    // The analytics and the remote configuration come from one vendor and pass one check.
    platform::Sdk::Analytics().CheckDependencies(std::move(done));
}

void LocalRemoteConfigService::SetDefaults(const json& defaults) {
    if (defaults.is_object())
        m_defaults = defaults;
}

void LocalRemoteConfigService::Fetch(Done done) {
    if (m_fails) {
        platform::Log::Info("remote", "The remote configuration server is unreachable (service setting)");
        platform::Sdk::After(m_latency, [done = std::move(done)] { done(false); });
        return;
    }
    const std::string path = m_path.empty() ? DefaultPath() : m_path;
    std::string text;
    json doc;
    bool ok = ConfigJson::Load(path, text) && ConfigJson::Parse(text, path, doc);
    if (ok && !doc.is_object()) {
        platform::Log::Error("remote", "{0}: /: expected an object of key -> value", path);
        ok = false;
    }
    // Only a valid object replaces m_fetched, so a failed fetch leaves an earlier result waiting
    // for Activate.
    if (ok)
        m_fetched = std::move(doc);
    // The file has been read by now; only the answer is delayed by the latency. ok is copied into
    // the callback because this call will have returned by then.
    platform::Sdk::After(m_latency, [done = std::move(done), ok] { done(ok); });
}

void LocalRemoteConfigService::Activate(Done done) {
    bool changed = !m_fetched.is_null();
    if (changed) {
        m_activated = std::move(m_fetched);
        // Null marks the result as used, so a second Activate without a new fetch answers false
        // and does not write the file again.
        m_fetched = nullptr;
        SaveActivated();
    }
    platform::Engine::Post([done = std::move(done), changed] { done(changed); });
}

void LocalRemoteConfigService::SaveActivated() const {
    if (m_activatedFile.empty())
        return;
    std::ofstream out(m_activatedFile, std::ios::trunc);
    if (out)
        out << m_activated.dump(2) << "\n";
    else
        platform::Log::Error("remote", "Cannot write {0}", m_activatedFile.string());
}

RemoteValue LocalRemoteConfigService::GetValue(const std::string& key) const {
    // Presence of the key decides, not its content: a key activated with null still hides its
    // default, and AsString then gives an empty string.
    if (auto it = m_activated.find(key); it != m_activated.end())
        return {*it, RemoteValueSource::Remote};
    if (auto it = m_defaults.find(key); it != m_defaults.end())
        return {*it, RemoteValueSource::Default};
    return {};
}
