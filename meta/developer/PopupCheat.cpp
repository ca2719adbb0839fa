#include "meta/developer/PopupCheat.h"

#include <charconv>
#include <limits>

#include "core/ConfigLoader.h"
#include "core/MainController.h"
#include "core/MainModel.h"
#include "meta/PopupManager.h"
#include "meta/PopupUi.h"
#include "platform/log/Log.h"
#include "platform/scene/GameObject.h"
#include "platform/ui/Button.h"
#include "platform/ui/InputField.h"

using namespace platform;

#ifndef EMBERFALL_DEVELOPER_CODE
#define EMBERFALL_DEVELOPER_CODE "2468013579"
#endif

namespace {
struct Keyword {
    const char* keyword;
    const char* skill;
};
constexpr Keyword KEYWORDS[] = {{"magnet", "MAGNET"},       {"magnetx2", "MAGNET_X2"},
                                {"stars", "STARS"},         {"health", "HEALTH"},
                                {"healthx2", "HEALTH_X2"},  {"coinx2", "COIN_X2"},
                                {"lightning", "LIGHTNING"}, {"shadowslash", "SHADOWSLASH"}};
} // namespace

const char* PopupCheat::AccessCode() {
    return EMBERFALL_DEVELOPER_CODE;
}

std::optional<long long> PopupCheat::ParseWhole(const std::string& text) {
    long long value = 0;
    const char* begin = text.data();
    const char* end = begin + text.size();
    if (begin != end && *begin == '+')
        ++begin;
    auto [p, ec] = std::from_chars(begin, end, value);
    if (begin == end || ec != std::errc() || p != end)
        return std::nullopt;
    return value;
}

std::string PopupCheat::SkillOf(const std::string& keyword) {
    for (const Keyword& k : KEYWORDS)
        if (keyword == k.keyword)
            return k.skill;
    return {};
}

void PopupCheat::Awake() {
    PopupManager* hub = PopupManager::Instance();
    GameObject* panel = gameObject().FindChild("panel");
    if (!hub || !panel)
        return;
    panel->SetActive(false);
    hub->m_cheat = panel;
    struct Tap {
        const char* path;
        void (PopupManager::*press)();
    } taps[] = {{"tap-left", &PopupManager::CheatLeftOnclick},
                {"tap-center", &PopupManager::CheatCenterOnclick},
                {"tap-right", &PopupManager::CheatRightOnclick}};
    for (const Tap& tap : taps)
        if (Button* button = PopupUi::ButtonAt(&gameObject(), tap.path))
            KeepSubscription(button->onClick.Add([press = tap.press] {
                if (PopupManager* h = PopupManager::Instance())
                    (h->*press)();
            }));
}

void PopupCheat::Reflect(TypeBuilder<PopupCheat>& t) {
    t.Method("OkOnclick", &PopupCheat::OkOnclick).Method("CloseOnlick", &PopupCheat::CloseOnlick);
}

std::string PopupCheat::InputText(const char* path) const {
    GameObject* g = gameObject().Find(path);
    InputField* field = g ? g->GetComponent<InputField>() : nullptr;
    return field ? field->text() : std::string();
}

void PopupCheat::Refuse(const std::string& message) {
    m_message = message;
    PopupUi::SetText(&gameObject(), "panel/message", message);
    Log::Info("developer", "{0}", message);
}

void PopupCheat::OkOnclick() {
    const std::string levelText = InputText("panel/input-level");
    const std::optional<long long> level = ParseWhole(levelText);
    const std::optional<long long> world = ParseWhole(InputText("panel/input-world"));
    if (!level || !world) {
        Refuse("Level and world must be whole numbers");
        return;
    }
    const ConfigLoader* loader = ConfigLoader::Instance();
    const long long worlds = loader ? (long long)loader->worlds().size() : 0;
    // Negative entries count as their size; a world past the configured ones is refused outright.
    const long long worldIndex =
        *world < 0 ? (*world == std::numeric_limits<long long>::min() ? worlds : -*world) : *world;
    if (worldIndex >= worlds) {
        Refuse("World " + std::to_string(worldIndex) + " is not in this build (0 to " +
               std::to_string(worlds - 1) + ")");
        return;
    }
    const long long levelAbs =
        *level < 0 ? (*level == std::numeric_limits<long long>::min() ? std::numeric_limits<long long>::max()
                                                                      : -*level)
                   : *level;
    m_message.clear();
    PopupUi::SetText(&gameObject(), "panel/message", "");
    if (levelText == AccessCode())
        MainController::UpdateHeart(CODE_HEARTS);
    const std::string skill = SkillOf(InputText("panel/input-cheat"));
    if (!skill.empty())
        MainModel::BuyUpgrade(skill);
    // The loader caps the level at the world's last one.
    const int levelIndex = int(std::min<long long>(levelAbs, std::numeric_limits<int>::max()));
    if (ConfigLoader* config = ConfigLoader::Instance())
        config->CheatLevel(levelIndex, int(worldIndex));
    PopupUi::Show(&gameObject(), "panel", false);
    MainController::DoSceneTrasition(false, [] { MainController::OpenScene(SceneType::Home); });
}

void PopupCheat::CloseOnlick() {
    PopupUi::Show(&gameObject(), "panel", false);
}
