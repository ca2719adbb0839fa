/*
 * Shows the cutscene's choice board and sends the answer back through the CutSceneController hub.
 * OnBoard fills and lays out the panel and starts the IWait countdown when there is a time limit.
 * The answer comes from OK, from Cancel or from the countdown running out, and the board is hidden
 * before the result is raised. When OK asks for a video, the answer waits for the reward callback,
 * and m_waitingVideo holds the countdown while the video is on screen.
 */
#include "level/CutSceneUI.h"

#include <algorithm>

#include "core/ConfigLoader.h"
#include "core/CoreHooks.h"
#include "core/RemoteConfig.h"
#include "level/CutSceneController.h"
#include "level/LevelPlayHooks.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/Transform.h"
#include "platform/time/Time.h"
#include "platform/tween/TransformTweens.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/LayoutRebuilder.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"

using namespace platform;

namespace {
// The OK button's nudge while it asks for a video: scale and seconds of one half swing.
constexpr float WIGGLE_SCALE = 1.08f;
constexpr float WIGGLE_SECONDS = 0.35f;

void SetShown(GameObject* g, bool on) {
    if (g)
        g->SetActive(on);
}
// Takes null and skips objects without a RectTransform, so optional parts can be passed unchecked.
void Rebuild(GameObject* g) {
    if (RectTransform* rect = g ? g->GetComponent<RectTransform>() : nullptr)
        LayoutRebuilder::ForceRebuildLayoutImmediate(*rect);
}
} // namespace

void CutSceneUI::VisitFields(FieldVisitor& v) {
    v.Field("m_board", m_board);
    v.Field("m_textMessage", m_textMessage);
    v.Field("m_textOk", m_textOk);
    v.Field("m_textCancel", m_textCancel);
    v.Field("m_iconAds", m_iconAds);
    v.Field("m_timeProgress", m_timeProgress);
    v.Field("m_buttonCancel", m_buttonCancel);
    v.Field("m_buttonOk", m_buttonOk);
    v.Field("m_messageBox", m_messageBox);
}

void CutSceneUI::Reflect(TypeBuilder<CutSceneUI>& t) {
    t.Method("OnBoardOk", &CutSceneUI::OnBoardOk);
    t.Method("OnBoardCancel", &CutSceneUI::OnBoardCancel);
}

void CutSceneUI::Awake() {
    Listen(CutSceneController::boardEvent,
           [this](const std::string& message, const std::string& ok, const std::string& cancel, bool showAds,
                  int timeWait, bool paused) { OnBoard(message, ok, cancel, showAds, timeWait, paused); });
    if (Button* ok = m_buttonOk.Get())
        KeepSubscription(ok->onClick.Add([this] { OnBoardOk(); }));
    if (Button* cancel = m_buttonCancel.Get())
        KeepSubscription(cancel->onClick.Add([this] { OnBoardCancel(); }));
    SetShown(m_board.Get(), false);
}

bool CutSceneUI::shown() const {
    const GameObject* board = m_board.Get();
    return board && board->activeSelf();
}

// The last argument, the pause state, is ignored: the board looks the same either way.
void CutSceneUI::OnBoard(const std::string& message, const std::string& textOk, const std::string& textCancel,
                         bool showAds, int timeWait, bool) {
    // A new board can arrive while an earlier one is still counting down; left running, the old
    // countdown would cancel the new board.
    StopCountdown();
    m_showAds = showAds;
    SetShown(m_board.Get(), true);
    Image* bar = m_timeProgress.Get();
    // The bar's parent is switched rather than the bar, so whatever surrounds the bar goes with
    // it.
    SetShown(bar ? bar->gameObject().parent() : nullptr, timeWait > 0);
    SetShown(m_iconAds.Get(), showAds);
    SetShown(m_messageBox.Get(), !message.empty());
    SetShown(m_buttonCancel ? &m_buttonCancel.Get()->gameObject() : nullptr, !textCancel.empty());
    if (Text* t = m_textMessage.Get())
        t->text = message;
    if (Text* t = m_textOk.Get())
        t->text = textOk;
    if (Text* t = m_textCancel.Get())
        t->text = textCancel;
    ApplyStyle();
    Wiggle(showAds);
    GameObject* ok = m_buttonOk ? &m_buttonOk.Get()->gameObject() : nullptr;
    // Rebuilt after the texts and visibility are set, since the sizes follow from them, and from
    // the inside out: the buttons, the OK button's parent, the message box, then the board.
    Rebuild(ok);
    Rebuild(m_buttonCancel ? &m_buttonCancel.Get()->gameObject() : nullptr);
    Rebuild(ok ? ok->parent() : nullptr);
    Rebuild(m_messageBox.Get());
    Rebuild(m_board.Get());
    if (timeWait > 0)
        m_countdown = StartCoroutine(IWait(float(timeWait)));
}

void CutSceneUI::ApplyStyle() {
    const ConfigLoader* config = ConfigLoader::Instance();
    if (!config)
        return;
    // An index the table does not hold (a remote value from a newer table) takes the first style.
    int index = RemoteConfig::buttonCutsceneStyle;
    const ButtonStyle* style = config->buttonStyleConfig.Get(index);
    if (!style) {
        // The index follows the fallback, so the colour test below treats it as the first style.
        index = 0;
        style = config->buttonStyleConfig.Get(0);
    }
    if (!style)
        return;
    if (GameObject* bg = m_buttonOk ? m_buttonOk.Get()->gameObject().FindChild("bg") : nullptr)
        if (Image* image = bg->GetComponent<Image>())
            image->sprite = style->buttonOkSprite;
    if (Image* bar = m_timeProgress.Get()) {
        bar->sprite = style->processSprite;
        // The first style leaves the bar's colour as it is; a later one, such as index 2, also
        // tints it.
        if (index > 0)
            bar->color = style->color;
    }
}

void CutSceneUI::Wiggle(bool on) {
    // The old swing is killed and the scale put back to 1 first, or a new swing would start from
    // whatever size the last one had reached.
    m_wiggle.Kill();
    Button* ok = m_buttonOk.Get();
    if (!ok)
        return;
    Transform& t = ok->gameObject().transform();
    t.SetLocalScale({1, 1, 1});
    // One swing out to 1.08 and back takes 2 x 0.35 = 0.7 seconds and repeats until killed.
    if (on)
        m_wiggle = TransformTweens::Scale(t, WIGGLE_SCALE, WIGGLE_SECONDS)
                       .SetEase(Ease::InOutSine)
                       .SetLoops(-1, LoopType::Yoyo);
}

Routine CutSceneUI::IWait(float time) {
    Image* bar = m_timeProgress.Get();
    if (bar)
        bar->fillAmount = 1;
    // Seconds of game time counted down; the time a rewarded video asked for from the board is on screen
    // does not count.
    double elapsed = 0;
    while (elapsed < time) {
        co_await NextFrame();
        // The wait ends as soon as no video is showing, with or without a reward, so a video
        // closed early lets the countdown go on.
        if (m_waitingVideo && !AdsHooks::IsVideoShowing())
            m_waitingVideo = false;
        if (!m_waitingVideo)
            elapsed += Time::deltaTime();
        // The bar is fetched again after each wait, as it may be gone by then. With 10 seconds and
        // 4 elapsed it shows 0.6; the last frame can overshoot, which the maximum holds at 0.
        if ((bar = m_timeProgress.Get()))
            bar->fillAmount = float(std::max(0.0, (time - elapsed) / time));
    }
    // The board disappears at once, but Cancel is reported CANCEL_DELAY seconds later. In between
    // shown() is false, so a late reward gives no second answer.
    Hide();
    co_await Seconds(CANCEL_DELAY);
    m_countdown = RoutineHandle(); // this routine ends with the answer; nothing left to stop
    OnBoardCancel();
}

void CutSceneUI::StopCountdown() {
    m_countdown.Stop();
    m_waitingVideo = false;
}

void CutSceneUI::Hide() {
    Wiggle(false);
    SetShown(m_board.Get(), false);
}

void CutSceneUI::OnBoardOk() {
    if (!m_showAds) {
        // The countdown is stopped and the board hidden before the result goes out: a subscriber
        // may raise another board straight away, and hiding afterwards would close that one.
        StopCountdown();
        Hide();
        CutSceneController::DoBoardResult(true);
        return;
    }
    // The board stays up during the request, so without a reward the player can still press either
    // button or let the time run out.
    m_waitingVideo = true;
    Ref<CutSceneUI> self = this;
    AdsHooks::ShowVideoReward(PLACEMENT, [self] {
        CutSceneUI* ui = self.Get();
        // The reward may come after this component is gone or the board has been answered; either
        // way no result is raised.
        if (!ui || !ui->shown())
            return;
        ui->StopCountdown();
        ui->Hide();
        CutSceneController::DoBoardResult(true);
        if (const ConfigLoader* config = ConfigLoader::Instance())
            LevelServiceHooks::WatchAdsDoCutScene(std::to_string(config->fakeMapLevel()));
    });
}

// Reached from the button and from IWait. In the second case the board is already hidden and the
// handle cleared, so the first two calls have nothing left to undo.
void CutSceneUI::OnBoardCancel() {
    StopCountdown();
    Hide();
    CutSceneController::DoBoardResult(false);
}
