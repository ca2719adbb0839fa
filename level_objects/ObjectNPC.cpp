/*
 * Runs the shared behaviour of level characters: an idle loop, one-off animations that fall back
 * to it, and a timed row of chat bubbles. Awake finds the skeleton under the child named
 * "skeleton" and hides the bubbles, and Start begins the idle. A hero entering the trigger is
 * passed to PlayerIn, which derived characters override to greet. StartChat runs one coroutine at
 * a time, guarded by m_chatting.
 */
#include "level_objects/ObjectNPC.h"

#include "level_objects/LevelObjectHelpers.h"
#include "platform/anim/SkeletonAnimation.h"
#include "platform/app/Runner.h"
#include "platform/physics/BoxCollider2D.h"
#include "platform/random/Random.h"
#include "platform/scene/Scene.h"
#include "platform/template/FieldVisitor.h"
#include "platform/tween/TransformTweens.h"

using namespace platform;

void ObjectNPC::VisitFields(FieldVisitor& v) {
    v.Field("chatDuration", chatDuration);
    v.Field("m_chatScaleTime", m_chatScaleTime);
    v.Field("animIdle", animIdle);
    v.Field("funnyAnimations", funnyAnimations);
    v.Field("chatBubbles", chatBubbles);
}

void ObjectNPC::Reflect(TypeBuilder<ObjectNPC>& t) {
    t.Method("PlayFunnyAnim", &ObjectNPC::PlayFunnyAnim).Method("StartChat", &ObjectNPC::StartChat);
}

namespace {
// The traders of the level, for scripted runs.
nlohmann::json Traders() {
    nlohmann::json list = nlohmann::json::array();
    for (const ObjectNPC* npc : Scene::Get().FindObjectsOfType<ObjectNPC>())
        list.push_back({{"name", npc->gameObject().name()},
                        {"x", npc->transform().position().x},
                        {"greeted", npc->isActived()},
                        {"chatting", npc->chatting()}});
    return list;
}
} // namespace

void ObjectNPC::Awake() {
    Runner::SetStateField("traders", Traders);
    if (GameObject* look = gameObject().FindChild("skeleton"))
        m_skeleton = look->GetComponentInChildren<SkeletonAnimation>(true);
    activationRange = gameObject().GetComponent<BoxCollider2D>();
    m_isActived = false;
    for (Ref<GameObject>& bubble : chatBubbles)
        if (GameObject* b = bubble.Get())
            b->SetActive(false);
}

void ObjectNPC::Start() {
    LevelObjects::Loop(m_skeleton.Get(), animIdle);
}

void ObjectNPC::OnTriggerEnter2D(Collider2D& other) {
    if (LevelObjects::IsPlayer(other))
        PlayerIn(other);
}

// The base greets nobody and leaves m_isActived false; an override has to set it.
void ObjectNPC::PlayerIn(Collider2D&) {}

void ObjectNPC::PlayThenIdle(const std::string& name) {
    // The callback may run after the character has been destroyed, so it holds a Ref and tests it
    // instead of capturing a bare this.
    Ref<ObjectNPC> self = this;
    LevelObjects::PlayOnce(m_skeleton.Get(), name, [self] {
        if (self)
            LevelObjects::Loop(self->m_skeleton.Get(), self->animIdle);
    });
}

void ObjectNPC::PlayFunnyAnim() {
    SkeletonAnimation* s = m_skeleton.Get();
    // Requiring the idle on track 0 keeps a funny animation from cutting off a greeting or another
    // extra that is still playing.
    if (funnyAnimations.empty() || !s || s->CurrentAnimationName(0) != animIdle)
        return;
    PlayThenIdle(funnyAnimations[size_t(Random::RangeInt(0, int(funnyAnimations.size())))]);
}

void ObjectNPC::StartChat() {
    if (chatBubbles.empty() || m_chatting)
        return;
    StartCoroutine(IChat());
}

Routine ObjectNPC::IChat() {
    m_chatting = true;
    for (Ref<GameObject>& bubble : chatBubbles) {
        if (GameObject* b = bubble.Get()) {
            // Scaled to nothing before it is activated, so the bubble never shows at its old size
            // before the tween grows it.
            b->transform().SetLocalScale({0, 0, 0});
            b->SetActive(true);
            TransformTweens::Scale(b->transform(), 1, m_chatScaleTime);
        }
        // The wait starts together with the growth, so with the defaults of 2 and 1.5 seconds a
        // bubble stands at full size for about half a second. An empty entry in the list still
        // takes its full wait.
        co_await Seconds(chatDuration);
        if (GameObject* b = bubble.Get())
            b->SetActive(false);
    }
    co_await NextFrame();
    // Cleared before AllChatComplete, so an override may call StartChat again from there.
    m_chatting = false;
    AllChatComplete();
}
