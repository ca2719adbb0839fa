/*
 * Fills one row of the daily mission list and handles its claim and skip buttons. The row keeps
 * only the mission's ID and asks DailyMissionsManager for the data each time, so Init can be
 * called again to redraw it. Claiming pays through MainController and then reports to the manager.
 * Skipping goes through the parent popup's video, after which the row slides out, is refilled
 * unseen and slides back, with m_skipping refusing further presses meanwhile.
 */
#include "meta/DailyMissionUI.h"

#include "core/DailyMissionsManager.h"
#include "core/MainController.h"
#include "meta/PopupBase.h"
#include "platform/scene/GameObject.h"
#include "platform/template/FieldVisitor.h"
#include "platform/tween/TransformTweens.h"
#include "platform/tween/Tweens.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Slider.h"
#include "platform/ui/Text.h"
#include "services/TrackingManager.h"

using namespace platform;

void DailyMissionUI::VisitFields(FieldVisitor& v) {
    v.Field("m_missionIcon", m_missionIcon);
    v.Field("m_name", m_name);
    v.Field("m_description", m_description);
    v.Field("m_progressText", m_progressText);
    v.Field("m_progressSlider", m_progressSlider);
    v.Field("m_coinHolder", m_coinHolder);
    v.Field("m_coinText", m_coinText);
    v.Field("m_heartHolder", m_heartHolder);
    v.Field("m_heartText", m_heartText);
    v.Field("m_claimButton", m_claimButton);
    v.Field("m_skipButton", m_skipButton);
    v.Field("ID", ID);
}

void DailyMissionUI::Reflect(TypeBuilder<DailyMissionUI>& t) {
    t.Method("ClaimOnClick", &DailyMissionUI::ClaimOnClick)
        .Method("SkipOnClick", &DailyMissionUI::SkipOnClick);
}

void DailyMissionUI::Init(int id) {
    ID = id;
    const DailyMission* mission = DailyMissionsManager::GetMission(id);
    if (!mission)
        return;
    // A mission without an icon leaves the image as it is.
    if (Image* icon = m_missionIcon.Get(); icon && !mission->icon.empty())
        icon->sprite = mission->icon;
    if (Text* t = m_name.Get())
        t->text = mission->name;
    if (Text* t = m_description.Get())
        t->text = mission->description;
    if (Text* t = m_progressText.Get())
        t->text = std::to_string(mission->progress) + "/" + std::to_string(mission->condition);
    // The fill is a fraction: progress 3 of 12 gives 0.25. A condition of zero shows an empty bar
    // and avoids the division. Setting the value without notifying keeps a redraw from looking
    // like player input.
    if (Slider* slider = m_progressSlider.Get())
        slider->SetValueWithoutNotify(
            mission->condition > 0 ? float(mission->progress) / float(mission->condition) : 0);
    // A reward of zero hides its holder, so a mission that pays only coins shows no heart.
    auto reward = [](GameObject* holder, Text* text, int amount) {
        const std::string value = std::to_string(amount);
        if (text)
            text->text = value;
        if (holder)
            holder->SetActive(value != "0");
    };
    reward(m_coinHolder.Get(), m_coinText.Get(), mission->coinReward);
    reward(m_heartHolder.Get(), m_heartText.Get(), mission->heartReward);
    // Both buttons follow the mission, so a row shown again for a new day's mission loses the old claim.
    if (Button* skip = m_skipButton.Get())
        skip->gameObject().SetActive(!mission->completed);
    if (Button* claim = m_claimButton.Get())
        claim->gameObject().SetActive(mission->completed && !mission->claimed);
}

void DailyMissionUI::ClaimOnClick() {
    const DailyMission* mission = DailyMissionsManager::GetMission(ID);
    // The mission's state is read afresh, so a press on a row drawn earlier cannot claim a mission
    // that is unfinished or already claimed.
    if (!mission || !mission->completed || mission->claimed)
        return;
    if (Button* claim = m_claimButton.Get())
        claim->gameObject().SetActive(false);
    if (mission->coinReward > 0)
        MainController::BonusCoin(mission->coinReward);
    if (mission->heartReward > 0)
        MainController::BonusHeart(mission->heartReward);
    // Reported last, once both rewards have been read from the mission and paid.
    DailyMissionsManager::OnMissionClaimed(ID);
}

void DailyMissionUI::SkipOnClick() {
    if (m_skipping)
        return;
    PopupBase* popup = gameObject().GetComponentInParent<PopupBase>();
    if (!popup || popup->InputBlocked())
        return;
    Ref<DailyMissionUI> self(this);
    popup->AskVideo(m_skipButton.Get(), "WATCH_AD_SKIP_MISSION", [self] {
        if (DailyMissionUI* row = self.Get())
            row->Skip();
        TrackingManager::SkipMission();
    });
}

// Starts one tween for each image and text under the row, from its present alpha. The target is
// absolute: fading to 1 makes each of them fully opaque, whatever its alpha was before.
void DailyMissionUI::FadeAll(float to, float duration) {
    std::vector<Graphic*> graphics;
    for (Image* i : gameObject().GetComponentsInChildren<Image>(true))
        graphics.push_back(i);
    for (Text* t : gameObject().GetComponentsInChildren<Text>(true))
        graphics.push_back(t);
    for (Graphic* g : graphics) {
        // Each graphic is held by reference, as it may be destroyed before its tween ends.
        Ref<Graphic> ref(g);
        Tweens::To([ref] { return ref.Get() ? ref.Get()->color.a : 0.f; },
                   [ref](float a) {
                       if (Graphic* graphic = ref.Get())
                           graphic->color.a = a;
                   },
                   to, duration)
            .SetUpdate(UpdateMode::Unscaled)
            .SetTarget(TransformTweens::Key(g->transform()));
    }
}

void DailyMissionUI::Skip() {
    m_skipping = true;
    FadeAll(0, SKIP_OUT_TIME);
    Transform& row = transform();
    // Read before the slide starts; a later reading would take a shifted x as the place to return
    // to.
    const Vec3 home = row.localPosition();
    TransformTweens::LocalMoveX(row, SKIP_SLIDE_X, SKIP_OUT_TIME).SetUpdate(UpdateMode::Unscaled);
    Ref<DailyMissionUI> self(this);
    // The mission is swapped when the fade-out time is over, so the new content is not seen
    // replacing the old. Init reads the same ID again to show what the manager now holds.
    Tweens::DelayedCall(SKIP_OUT_TIME, [self] {
        if (DailyMissionUI* r = self.Get()) {
            DailyMissionsManager::SkipMission(r->ID);
            r->Init(r->ID);
        }
    }).SetUpdate(UpdateMode::Unscaled);
    // Counted from the same moment as the call above, so SKIP_BACK_AT must be later than
    // SKIP_OUT_TIME for the row to return with its new content.
    Tweens::DelayedCall(SKIP_BACK_AT, [self, home] {
        DailyMissionUI* r = self.Get();
        if (!r)
            return;
        r->FadeAll(1, SKIP_OUT_TIME);
        TransformTweens::LocalMoveX(r->transform(), home.x, SKIP_OUT_TIME)
            .SetUpdate(UpdateMode::Unscaled)
            .OnComplete([self] {
                // Released only once the row is back home, so the next skip reads the right home
                // position.
                if (DailyMissionUI* done = self.Get())
                    done->m_skipping = false;
            });
    }).SetUpdate(UpdateMode::Unscaled);
}
