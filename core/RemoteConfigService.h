#pragma once
// The remote-configuration service as the game uses it: a dependency check, defaults, a fetch that always
// asks the server, activation, and values read by key. A key reads as the last activated fetched value,
// else its default, else an empty value. Completion callbacks arrive on the main thread.
#include <cstdint>
#include <functional>
#include <optional>
#include <string>

#include <nlohmann/json.hpp>

// Where a value came from; Static means neither the server nor a default knows the key.
enum class RemoteValueSource { Static, Default, Remote };

struct RemoteValue {
    nlohmann::json value; // null for Static
    RemoteValueSource source = RemoteValueSource::Static;

    // Text as the service hands it out: strings as they are, numbers and flags as their JSON text,
    // objects and arrays as compact JSON; "" for a Static value.
    std::string AsString() const;
    // A whole number (from a number or a numeric text); none when the value is not one.
    std::optional<int64_t> AsInt64() const;
    // A flag (true, false, 1, 0, or the texts "true", "false", "1", "0"); none otherwise.
    std::optional<bool> AsBool() const;
};

class RemoteConfigService {
public:
    using Done = std::function<void(bool ok)>;
    virtual ~RemoteConfigService() = default;

    // Reports whether the analytics and remote-configuration services can be used.
    virtual void CheckDependencies(Done done) = 0;
    // `defaults` is a JSON object: key -> value.
    virtual void SetDefaults(const nlohmann::json& defaults) = 0;
    // Fetches with a cache expiry of zero, so the server is always asked.
    virtual void Fetch(Done done) = 0;
    virtual void Activate(Done done) = 0;
    virtual RemoteValue GetValue(const std::string& key) const = 0;
};
