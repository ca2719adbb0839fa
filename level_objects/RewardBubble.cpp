/*
 * Drives a reward bubble through its states. A free bubble goes from Shown straight to Opened
 * inside Touch. Any other goes to Asking while its video runs, to Claiming once the reward arrives
 * and the wings close, and then to Opened; Update takes it back to Shown when the video ends
 * unrewarded. Each step checks the state first, which is what keeps a second touch or a late
 * answer from granting twice. Subclasses supply the placement and the reward itself.
 */
#include "level_objects/RewardBubble.h"

#include "core/CoreHooks.h"
#include "core/MainModel.h"
#include "level_objects/LevelObjectHelpers.h"
#include "platform/anim/SkeletonAnimation.h"
#include "platform/app/Runner.h"
#include "platform/scene/Scene.h"
#include "platform/template/Templates.h"
#include "platform/time/Time.h"

using namespace platform;

void RewardBubble::VisitFields(FieldVisitor& v) {
    v.Field("m_isFree", m_isFree);
    v.Field("m_background", m_background);
    v.Field("m_iconAds", m_iconAds);
    v.Field("m_explodeEff", m_explodeEff);
    v.Field("m_audioEatItem", m_audioEatItem);
}

namespace {
const char* StateName(RewardBubble::State s) {
    switch (s) {
    case RewardBubble::State::Shown:
        return "shown";
    case RewardBubble::State::Asking:
        return "asking";
    case RewardBubble::State::Claiming:
        return "claiming";
    case RewardBubble::State::Opened:
        return "opened";
    }
    return "";
}

// The reward bubbles of the level and the run's trial skin and weapon, for scripted runs.
nlohmann::json Rewards() {
    nlohmann::json bubbles = nlohmann::json::array();
    for (const RewardBubble* b : Scene::Get().FindObjectsOfType<RewardBubble>()) {
        const Vec3 p = b->transform().position();
        bubbles.push_back({{"name", b->gameObject().name()},
                           {"x", p.x},
                           {"y", p.y},
                           {"free", b->isFree()},
                           {"state", StateName(b->state())}});
    }
    return {{"bubbles", bubbles}, {"trySkin", MainModel::trySkin}, {"tryWeapon", MainModel::tryWeapon}};
}
} // namespace

// Every bubble registers the same function under the same name. It lists all bubbles in the scene,
// so it does not matter which one registered last.
void RewardBubble::Awake() {
    Runner::SetStateField("rewards", Rewards);
    Runner::SetTraceField("rewards", Rewards);
}

void RewardBubble::Start() {
    // Runs before the token and form are set, so what a subclass prepares here can already affect
    // HasToken, FormDelayFrames and Offered.
    Prepare();
    if (GameObject* token = gameObject().FindChild("token")) {
        m_adsTokenIcon = token;
        token->SetActive(!m_isFree && HasToken());
    }
    m_boxCollider2D = gameObject().GetComponent<Collider2D>();
    if (FormDelayFrames() > 0)
        StartCoroutine(IForm(FormDelayFrames()));
    else
        UpdateForm();
}

Routine RewardBubble::IForm(int frames) {
    co_await Frames(frames);
    UpdateForm();
}

// A skeleton without the wanted form keeps the animation it has. The video mark also stays hidden
// while the bubble has nothing to offer.
void RewardBubble::UpdateForm() {
    if (SkeletonAnimation* wings = m_background.Get(); wings && wings->IsValid()) {
        const char* form = m_isFree ? "Free-form" : "Try-form";
        if (wings->HasAnimation(form))
            wings->SetAnimation(0, form, true);
    }
    if (GameObject* mark = m_iconAds.Get())
        mark->SetActive(!m_isFree && Offered());
}

bool RewardBubble::Accepts(const Collider2D& other) const {
    return LevelObjects::IsHeroBody(other);
}

void RewardBubble::Touch(Collider2D& other) {
    if (m_state != State::Shown || !Accepts(other))
        return;
    if (m_isFree) {
        LevelObjects::Sound(m_audioEatItem);
        if (Collider2D* box = m_boxCollider2D.Get())
            box->SetEnabled(false);
        Burst();
        OpenNow();
        return;
    }
    // The state stays Shown here, so a later touch can still ask once there is something to give.
    if (!Offered())
        return;
    // State and frame are set before the request because the answer may come inside the call
    // itself, and the callback accepts it only while Asking.
    m_state = State::Asking;
    m_askedFrame = int(Time::frameCount());
    // The bubble may be destroyed while the video runs, so the callback holds a reference that
    // then reads as null, not a bare pointer.
    Ref<RewardBubble> self = this;
    AdsHooks::ShowVideoReward(Placement(), [self] {
        if (RewardBubble* bubble = self.Get(); bubble && bubble->m_state == State::Asking)
            bubble->Rewarded();
    });
}

// The frame check gives the request one frame to take effect: a video asked for in frame 100 is
// first looked at in frame 101, so one that is not showing yet is not taken for one that ended.
void RewardBubble::Update(float) {
    // A video that answered without its reward (none available, closed early, or its late reward never came)
    // leaves nothing pending: the bubble may ask again at the next touch.
    if (m_state == State::Asking && int(Time::frameCount()) > m_askedFrame && !AdsHooks::IsVideoShowing())
        m_state = State::Shown;
}

void RewardBubble::Rewarded() {
    // Leaving Asking at once stops Update from putting the bubble back to Shown while the wings
    // close, which would let it be claimed again.
    m_state = State::Claiming;
    LevelObjects::Sound(m_audioEatItem);
    AfterVideo();
    if (Collider2D* box = m_boxCollider2D.Get())
        box->SetEnabled(false);
    Ref<RewardBubble> self = this;
    LevelObjects::PlayOnce(m_background.Get(), "close-wings", [self] {
        if (RewardBubble* bubble = self.Get(); bubble && bubble->m_state == State::Claiming) {
            bubble->Burst();
            bubble->OpenNow();
        }
    });
}

void RewardBubble::OpenNow() {
    m_state = State::Opened;
    Open();
}

// A free bubble is left out because Start has already hidden its token.
void RewardBubble::HideToken() {
    if (GameObject* token = m_adsTokenIcon.Get(); token && !m_isFree)
        token->SetActive(false);
}

void RewardBubble::Burst() {
    const GameObject* source = Templates::Get(m_explodeEff.address);
    if (!source)
        return;
    InstantiateOptions options;
    // The effect hangs under the bubble's parent, so it plays on if the bubble itself is hidden or
    // destroyed.
    options.parent = gameObject().parent();
    options.worldPosition = transform().position();
    options.rotation = Quat();
    Instantiate(*source, options);
}
