#pragma once
// The analytics and attribution services: events by name with typed parameters, attribution events with
// text parameters, and advertisement revenue.
#include <cstdint>
#include <functional>
#include <map>
#include <string>
#include <variant>
#include <vector>

namespace platform {

struct AnalyticsParam {
    std::string name;
    std::variant<int64_t, double, std::string> value;
};

class AnalyticsService {
public:
    virtual ~AnalyticsService() = default;
    // Reports whether the analytics services can be used on this device.
    virtual void CheckDependencies(std::function<void(bool available)> done) = 0;
    virtual void LogEvent(const std::string& name) = 0;
    virtual void LogEvent(const std::string& name, const std::vector<AnalyticsParam>& params) = 0;
};

struct AdRevenue {
    std::string monetizationNetwork, mediationNetwork, currency;
    double amount = 0;
    std::map<std::string, std::string> extras;
};

struct ConversionListener {
    std::function<void(const std::string&data)> conversionData, conversionDataFailed;
    std::function<void(const std::string&data)> appOpenAttribution, appOpenAttributionFailed;
};

class AttributionService {
public:
    virtual ~AttributionService() = default;
    virtual void SetHost(const std::string& host, const std::string& prefix) = 0;
    virtual void SetDebug(bool on) = 0;
    // `listener` empty: no conversion data is asked for.
    virtual void Init(const std::string& devKey, const std::string& appId, ConversionListener listener) = 0;
    virtual void Start() = 0;
    virtual void SendEvent(const std::string& name, const std::map<std::string, std::string>& values) = 0;
    virtual void LogAdRevenue(const AdRevenue& revenue) = 0;
};

} // namespace platform
