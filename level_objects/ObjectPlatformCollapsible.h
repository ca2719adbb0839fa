#pragma once
// A platform that shakes while someone stands on it, vanishes m_timeShow seconds after the first touch, stays
// away m_timeHide seconds and comes back. It only watches its riders: nobody is re-parented.
#include <string>

#include "level_objects/RiderTable.h"
#include "platform/physics/BoxCollider2D.h"
#include "platform/render/Drawable.h"
#include "platform/routine/Routine.h"
#include "platform/scene/Component.h"
#include "platform/template/ComponentRegistry.h"
#include "platform/template/FieldVisitor.h"

// Sets the alpha of every drawing under `look`; an invisible platform stays fully transparent.
void SetPlatformLookAlpha(platform::GameObject* look, float alpha, bool invisible);
// Fades `look` from one alpha to the other over `seconds` of game time.
platform::Routine IFadePlatformLook(platform::Ref<platform::GameObject> look, float from, float to,
                                    float seconds, bool invisible);

class ObjectPlatformCollapsible : public platform::Component {
public:
    enum class State { Idle = 0, Awake = 1, Show = 2, Hide = 3 };
    // The vanishing and returning moves.
    static constexpr float kOffTime = 0.3f;
    static constexpr float kOnTime = 0.3f;

    platform::LayerMask m_contactFilter{~0u};
    float m_timeShow = 5;
    float m_timeHide = 2;
    std::string m_audioIn = "platform-in";
    std::string m_audioOut = "platform-out";
    bool m_invisible = false;
    platform::Ref<platform::GameObject> m_look; // the drawn piece that shakes and fades

    void VisitFields(platform::FieldVisitor& v) override;
    void Awake() override;
    void Start() override;
    void FixedUpdate(float dt) override;

    void TriggerStay(platform::GameObject* other);
    State state() const { return m_state; }
    bool solid() const;
    const RiderTable& riders() const { return m_objects; }

private:
    platform::Routine ICollapse();
    platform::Routine IReturn();
    RiderTable m_objects;
    platform::Ref<platform::Rigidbody2D> m_rigidbody;
    platform::Ref<platform::BoxCollider2D> m_collider;
    State m_state = State::Idle;
    bool m_loop = false;
    float m_shake = 0;
};

// The cloud-shaped collapsing platform: the same fields, timings and cycle.
class STObjectCloud : public ObjectPlatformCollapsible {};

// A platform that breaks the moment its last rider leaves it, stays away m_duration seconds and comes back.
// While it is broken it cannot break on its own; TriggerExit breaks it at any time.
class ObjectPlatformJumpDeactive : public platform::Component {
public:
    static constexpr float kBreakTime = 0.3f;
    static constexpr float kReviveTime = 0.3f;

    platform::LayerMask m_contactFilter{~0u};
    float m_duration = 5;
    std::string m_audioIn = "platform-in";
    std::string m_audioOut = "platform-out";
    bool m_invisible = false;
    platform::Ref<platform::GameObject> m_look;

    void VisitFields(platform::FieldVisitor& v) override;
    static void Reflect(platform::TypeBuilder<ObjectPlatformJumpDeactive>& b);
    void Awake() override;
    void Start() override;
    void FixedUpdate(float dt) override;

    void TriggerExit();
    bool solid() const;
    const RiderTable& riders() const { return m_objects; }

private:
    platform::Routine IBreak();
    RiderTable m_objects;
    platform::Ref<platform::Rigidbody2D> m_rigidbody;
    platform::Ref<platform::BoxCollider2D> m_collider;
    platform::RoutineHandle m_cycle;
};
