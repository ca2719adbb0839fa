#pragma once
// Calls by method name: every receiver that a component class registered under the name, on every
// component of the target object, in component order. A missing receiver is not an error.
#include <any>
#include <string_view>

namespace platform {

class GameObject;

enum class SendMode {
    Optional, // a missing receiver is silent
    Required, // a missing receiver logs an error; the caller carries on
};

// Returns how many receivers were called. An inactive object receives nothing; disabled components do.
int SendMessage(GameObject& target, std::string_view method, const std::any& payload = {},
                SendMode mode = SendMode::Optional);

} // namespace platform
