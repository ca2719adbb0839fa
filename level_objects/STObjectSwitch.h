#pragma once
// A lever the hero's weapon flips: every hit toggles it, sends its keys on the level's trigger bus and swings
// its handle; levers sharing a sync key mirror the one hit last.
#include <memory>
#include <string>
#include <vector>

#include "enemies/STObjectInteractive.h"
#include "platform/event/Event.h"
#include "platform/math/Vector.h"
#include "platform/scene/Component.h"
#include "platform/template/ComponentRegistry.h"
#include "platform/tween/TweenHandle.h"

class STObjectSwitch : public STObjectInteractive {
public:
    static constexpr float ON_ANGLE = -45; // degrees of the handle when on
    static constexpr float OFF_ANGLE = 45;

    std::vector<std::string> m_keys;
    std::string m_syncKey = "SYNC-KEY-1";
    bool m_alwaysTrue = false;
    bool m_invert = false; // read from level data, not used by the lever
    platform::Ref<platform::GameObject> m_switch;
    float m_switchTime = 0.3f; // seconds

    // The lever that became master; a handle pose (local position, local Euler angles), sync key, state.
    static platform::Event<const platform::Ref<platform::GameObject>&> s_masterEvent;
    static platform::Event<platform::Vec3, platform::Vec3, const std::string&, bool> s_syncTransformEvent;

    static void Reflect(platform::TypeBuilder<STObjectSwitch>& b);
    void VisitFields(platform::FieldVisitor& v) override;
    void Awake() override;
    void OnDestroy(platform::DestroyReason reason) override;

    void OnHit(const std::shared_ptr<DamageDealerInfo>& info) override;
    void ResetState();

    bool on() const { return m_on; }
    bool master() const { return m_master; }

private:
    void Swing();
    static float Signed(float degrees) { return degrees > 180 ? degrees - 360 : degrees; }
    bool m_on = false;
    bool m_master = false;
    float m_startAngle = 0;
    platform::TweenHandle m_tweener;
};
