#pragma once
// The hidden developer panel of the home view (developer builds only): jumps the progress to a level and
// world, grants passive skills by their short names, and 100 hearts for the access code typed as the level.
// The hub shows it after its three-tap sequence; confirming rebuilds the home view.
#include <optional>
#include <string>

#include "platform/scene/Component.h"
#include "platform/template/ComponentRegistry.h"

class PopupCheat : public platform::Component {
public:
    static constexpr const char* TEMPLATE = "developer-panel";
    static constexpr int CODE_HEARTS = 100;

    void Awake() override;
    static void Reflect(platform::TypeBuilder<PopupCheat>& t);

    void OkOnclick();
    void CloseOnlick();

    // A whole number with an optional sign and nothing else; none otherwise (also out of 64-bit range).
    static std::optional<long long> ParseWhole(const std::string& text);
    // The skill a keyword grants; empty for any other text.
    static std::string SkillOf(const std::string& keyword);
    static const char* AccessCode();

    // The last refusal shown on the panel; empty when the last confirm went through.
    const std::string& message() const { return m_message; }

private:
    std::string InputText(const char* path) const;
    void Refuse(const std::string& message);

    std::string m_message;
};
