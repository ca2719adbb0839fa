/*
 * Calls methods named in layout data on a target object. MethodBinding::Invoke looks up the
 * parameter type the method was registered with, converts the fixed argument or the event's value
 * to it, and sends the result as a message. Values travel as std::any, whose casts need the exact
 * type, so numbers are converted by way of double.
 */
#include "platform/ui/UiEvent.h"

#include <cmath>
#include <cstdint>
#include <optional>

#include "platform/message/Message.h"
#include "platform/scene/GameObject.h"
#include "platform/template/ComponentRegistry.h"
#include "platform/template/FieldVisitor.h"

namespace platform {
namespace {

// The casts match exact types only, so a value of another arithmetic type, such as unsigned or
// short, yields no number here.
std::optional<double> NumberOf(const std::any& v) {
    if (auto* i = std::any_cast<int>(&v))
        return double(*i);
    if (auto* f = std::any_cast<float>(&v))
        return double(*f);
    if (auto* d = std::any_cast<double>(&v))
        return *d;
    if (auto* l = std::any_cast<int64_t>(&v))
        return double(*l);
    if (auto* b = std::any_cast<bool>(&v))
        return *b ? 1.0 : 0.0;
    return std::nullopt;
}

std::optional<double> NumberOf(const nlohmann::json& j) {
    if (j.is_number())
        return j.get<double>();
    if (j.is_boolean())
        return j.get<bool>() ? 1.0 : 0.0;
    return std::nullopt;
}

// The number as the receiver's parameter type; `fallback` when it is not a number or the parameter is not
// numeric (the receiver's own type check then skips the call).
std::any ToParam(const std::optional<double>& number, const std::type_info& param, std::any fallback) {
    // Whole-number parameters round halves away from zero, so 2.5 arrives as 3; for a bool, any
    // nonzero number is true.
    if (number) {
        if (param == typeid(int))
            return int(std::lround(*number));
        if (param == typeid(int64_t))
            return int64_t(std::llround(*number));
        if (param == typeid(float))
            return float(*number);
        if (param == typeid(double))
            return *number;
        if (param == typeid(bool))
            return *number != 0;
    }
    return fallback;
}

std::any FromJson(const nlohmann::json& j, const std::type_info* param) {
    // Handled first so that other JSON values reach a text parameter as their JSON text: 5 becomes
    // "5" and true becomes "true".
    if (param && *param == typeid(std::string))
        return j.is_string() ? j.get<std::string>() : j.dump();
    std::any raw;
    if (j.is_string())
        raw = j.get<std::string>();
    else if (j.is_boolean())
        raw = j.get<bool>();
    else if (j.is_number_integer())
        raw = int(j.get<int64_t>());
    else if (j.is_number())
        raw = j.get<float>();
    if (!param)
        return raw;
    return ToParam(NumberOf(j), *param, raw);
}

} // namespace

bool MethodBinding::Invoke(const std::any& eventValue) const {
    GameObject* g = target.Get();
    if (!g || method.empty())
        return false;
    const std::type_info* param = nullptr;
    // The first component that has the method decides the parameter type, and one payload is built
    // for the whole send.
    for (auto& c : g->components()) {
        const ComponentType* t = ComponentRegistry::Of(*c);
        if (const MethodInfo* m = t ? t->FindMethod(method) : nullptr) {
            param = m->param;
            break;
        }
    }
    // A fixed argument wins over the event's value. An event value that already has the right
    // type, or whose target type is unknown, passes through unchanged.
    std::any payload;
    if (!argument.is_null())
        payload = FromJson(argument, param);
    else if (param && eventValue.has_value() && eventValue.type() != *param)
        payload = ToParam(NumberOf(eventValue), *param, eventValue);
    else
        payload = eventValue;
    return SendMessage(*g, method, payload, SendMode::Required) > 0;
}

void MethodBinding::VisitFields(FieldVisitor& v) {
    v.Field("target", target);
    v.Field("method", method);
    v.Field("argument", argument);
}

} // namespace platform
