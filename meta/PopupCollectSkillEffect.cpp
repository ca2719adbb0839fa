/*
 * Plays a short burst with the hero and the collected weapon when GameController announces one.
 * OnShow picks the colour, fills the burst and starts IShow, which scales it up, waits and hands
 * over to ShowComplete. m_showing spans that whole run and keeps two effects from overlapping.
 */
#include "meta/PopupCollectSkillEffect.h"

#include "core/SoundManager.h"
#include "level/GameController.h"
#include "meta/PopupUi.h"
#include "platform/scene/GameObject.h"
#include "platform/tween/TransformTweens.h"
#include "platform/ui/Image.h"

using namespace platform;

namespace {
// Pairs an animation name with the tint given to the burst image. "blue" has to stay first,
// because OnShow starts from that entry.
struct Look {
    const char* animation;
    Color color;
};
// Every colour animation the effect knows; a skin without its own falls back to the first one.
constexpr Look LOOKS[] = {{"blue", {0.35f, 0.6f, 1, 1}},
                          {"orange", {1, 0.6f, 0.2f, 1}},
                          {"green", {0.4f, 0.9f, 0.4f, 1}},
                          {"purple", {0.7f, 0.45f, 1, 1}}};
} // namespace

// Skins "5", "6" and "7" have their own colour; another skin, such as "2", gets "blue". The names
// returned must match entries in LOOKS.
const char* PopupCollectSkillEffect::AnimationOf(const std::string& skin) {
    if (skin == "5")
        return "orange";
    if (skin == "6")
        return "green";
    if (skin == "7")
        return "purple";
    return "blue";
}

void PopupCollectSkillEffect::Awake() {
    KeepSubscription(GameController::showCollectWeaponEffectEvent.Add(
        [this](const std::string& skin, const std::string& weapon) { OnShow(skin, weapon); }));
}

void PopupCollectSkillEffect::OnShow(const std::string& skin, const std::string& weapon) {
    // An event that arrives during a showing is dropped, not queued.
    if (m_showing)
        return;
    m_showing = true;
    m_bgColor = AnimationOf(skin);
    const Look* look = &LOOKS[0];
    for (const Look& l : LOOKS)
        if (m_bgColor == l.animation)
            look = &l;
    // Written back from the chosen entry, so the field names a colour in LOOKS even after a
    // fallback.
    m_bgColor = look->animation;
    PopupUi::Show(&gameObject(), "blocker", true);
    PopupUi::Show(&gameObject(), "burst", true);
    if (Image* burst = PopupUi::ImageAt(&gameObject(), "burst"))
        burst->color = look->color;
    PopupUi::ShowHero(&gameObject(), "burst/hero", "burst/weapon", skin, weapon);
    SoundManager::PlaySound("reward-claim", false, false);
    m_routine.Stop();
    m_routine = StartCoroutine(IShow());
}

Routine PopupCollectSkillEffect::IShow() {
    if (GameObject* burst = gameObject().Find("burst")) {
        burst->transform().SetLocalScale({0.2f, 0.2f, 1});
        // Grows from 0.2 to full size in the first 40% of SHOW_TIME, overshooting slightly through
        // OutBack. Unscaled time keeps it moving while the game is paused, in step with the
        // real-time wait below.
        TransformTweens::Scale(burst->transform(), 1, SHOW_TIME * 0.4f)
            .SetEase(Ease::OutBack)
            .SetUpdate(UpdateMode::Unscaled);
    }
    // The burst's own end; the safety time covers an animation that never reports one.
    co_await RealSeconds(std::min(SHOW_TIME, SAFETY_TIME));
    ShowComplete();
}

void PopupCollectSkillEffect::ShowComplete() {
    // Clearing the flag lets the next event start a new showing.
    m_showing = false;
    PopupUi::Show(&gameObject(), "blocker", false);
    PopupUi::Show(&gameObject(), "burst", false);
}
