#pragma once
// The base of the characters who stand in a level and greet the hero: it sees the hero enter its box, loops
// its idle, plays a "funny" extra now and then and shows its chat bubbles one after another.
#include <string>
#include <vector>

#include "platform/anim/SkeletonAnimation.h"
#include "platform/physics/Collider2D.h"
#include "platform/routine/Routine.h"
#include "platform/scene/Component.h"
#include "platform/template/ComponentRegistry.h"

namespace platform {
class BoxCollider2D;
}

class ObjectNPC : public platform::Component {
public:
    float chatDuration = 2;       // seconds each chat bubble stays
    float m_chatScaleTime = 1.5f; // seconds a bubble takes to grow to full size
    std::string animIdle = "idle";
    std::vector<std::string> funnyAnimations;
    std::vector<platform::Ref<platform::GameObject>> chatBubbles;

    void VisitFields(platform::FieldVisitor& v) override;
    static void Reflect(platform::TypeBuilder<ObjectNPC>& t);
    void Awake() override;
    void Start() override;
    void OnTriggerEnter2D(platform::Collider2D& other) override;

    // Called with the hero's collider when it enters the trader's box.
    virtual void PlayerIn(platform::Collider2D& other);
    // One funny animation, chosen at random, when the trader is idling.
    virtual void PlayFunnyAnim();
    // Shows the chat bubbles one after another.
    virtual void StartChat();
    // One frame after the last chat bubble went.
    virtual void AllChatComplete() {}

    bool isActived() const { return m_isActived; }
    bool chatting() const { return m_chatting; }
    platform::SkeletonAnimation* skeleton() const { return m_skeleton.Get(); }

protected:
    // Plays `name` once on track 0, then loops the idle again.
    void PlayThenIdle(const std::string& name);
    platform::Ref<platform::SkeletonAnimation> m_skeleton;
    platform::Ref<platform::BoxCollider2D> activationRange;
    bool m_isActived = false;

private:
    platform::Routine IChat();
    bool m_chatting = false;
};
