#pragma once
// The tweened path mover and what steers it: the whole path is one sequence of straight legs, each after the
// wait of the node it leaves, played forward, backwards, looped or paused. The sequence runs on the physics
// clock and drives a target point that the platform's body is moved to in the same step, so riders see one
// even move per step whatever the frame rate. Also the
// key-steered elevator, the plate-driven arrow elevator and the island path displays.
#include <string>
#include <vector>

#include "level_objects/MovingPlatform.h"
#include "platform/math/Vector.h"
#include "platform/physics/BoxCollider2D.h"
#include "platform/physics/Rigidbody2D.h"
#include "platform/scene/Component.h"
#include "platform/template/ComponentRegistry.h"
#include "platform/template/FieldVisitor.h"
#include "platform/tween/TweenHandle.h"

class ObjectSwitchPress;
namespace platform {
class SpriteRenderer;
}

class STMovingPlatform : public platform::Component {
public:
    static constexpr float M_MOVE_RATIO = 0.1f;

    bool autoPlay = false;
    float speed = 1;
    MovingPlatformType platformType = MovingPlatformType::PingPong;
    std::vector<platform::Vec2> localNodes{platform::Vec2{}};
    std::vector<float> waitTimes{0.f};

    void VisitFields(platform::FieldVisitor& v) override;
    void Awake() override;
    void Start() override;
    void FixedUpdate(float dt) override;
    void OnDestroy(platform::DestroyReason reason) override;
    static void Reflect(platform::TypeBuilder<STMovingPlatform>& b);

    void MoveForward() { m_sequence.PlayForward(); }
    void MoveBackward() { m_sequence.PlayBackwards(); }
    void StopMove() { m_sequence.Pause(); }
    void ResumeMove() { m_sequence.Play(); }
    // Builds the path again from where the platform stands.
    void RestartMove();
    // 1 normal, 0.2 five times slower.
    void UpdateVelocity(float speedRatio) { m_speedRatio = speedRatio > 0 ? speedRatio : 0; }

    const std::vector<platform::Vec2>& worldNodes() const { return m_worldNode; }
    bool Started() const { return m_sequence.IsPlaying(); }
    bool HasSequence() const { return m_sequence.IsValid(); }
    // Where the sequence has the platform now; the body catches up on the next physics step.
    platform::Vec2 target() const { return m_target; }

private:
    void BuildSequence(bool withLoopNode);
    platform::Vec2 Position() const;
    float WaitAt(size_t i) const { return i < waitTimes.size() ? waitTimes[i] : 0.f; }

    std::vector<platform::Vec2> m_worldNode;
    platform::SequenceHandle m_sequence;
    platform::Ref<platform::Rigidbody2D> m_rigidbody;
    platform::Vec2 m_target{};
    platform::Vec2 m_commanded{}; // where the body was last sent
    float m_speedRatio = 1;
    bool m_loopNodeAdded = false;
};

// Steers the STMovingPlatform on its object by a trigger key: true plays the path forward, false backwards.
// On a revival (when allowed) it also arms its backup trigger zone again and rebuilds the path from where the
// platform stands.
class STObjectElevatorPath : public platform::Component {
public:
    std::string m_key;
    platform::Ref<platform::GameObject> m_backupTrigger;
    bool canReset = false;

    void VisitFields(platform::FieldVisitor& v) override;
    void Awake() override;
    void OnDestroy(platform::DestroyReason reason) override;
    bool state() const { return m_state; }

private:
    bool m_state = false;
    platform::Ref<STMovingPlatform> m_movingPlatform;
    platform::Ref<platform::GameObject> m_triggerSource;
};

// An elevator with its own plate on board: standing on it runs it forward at full speed, leaving it sends it
// back at a fraction of the speed. The platform and a round indicator show sprite 1 going forward and sprite
// 0 otherwise; the arrow points the way it goes.
class ObjectElevatorArrow : public platform::Component {
public:
    std::string m_key;
    platform::Ref<ObjectSwitchPress> m_press;
    float m_slowSpeedRatio = 0.2f;
    platform::Ref<platform::SpriteRenderer> m_platformRenderer;
    platform::Ref<platform::SpriteRenderer> m_circleRenderer;
    platform::Ref<platform::SpriteRenderer> m_arrowRenderer;
    std::vector<std::string> m_platformSprites;
    std::vector<std::string> m_circleSprites;
    float m_sizeX = 5.515625f;
    platform::Ref<platform::BoxCollider2D> m_pressCollider;

    void VisitFields(platform::FieldVisitor& v) override;
    void Awake() override;
    void Start() override;
    void Update(float dt) override;
    void OnDestroy(platform::DestroyReason reason) override;
    static void Reflect(platform::TypeBuilder<ObjectElevatorArrow>& b);

    // Sizes the colliders and the drawn platform to m_sizeX.
    void UpdateBox();
    bool state() const { return m_state; }
    // The arrow's direction as a turn about z, in degrees from +x.
    float arrowAngle() const;

private:
    void Forward();
    void Backward();
    void PointArrow(bool forward);
    void ShowSprites(size_t index);

    bool m_state = false;
    bool m_checkStop = false;
    platform::Ref<STMovingPlatform> m_movingPlatform;
    platform::Ref<platform::Transform> m_arrow;
    platform::Ref<platform::BoxCollider2D> m_boxCollider;
};

// Draws the path of the mover beside it when the level starts: a line through its nodes and a marker on each.
class PathDisplay : public platform::Component {
public:
    platform::Ref<platform::GameObject> m_point;
    platform::Ref<platform::GameObject> m_line;

    void VisitFields(platform::FieldVisitor& v) override;
    void Start() override;

protected:
    virtual std::vector<platform::Vec2> Nodes() const = 0;
};

// For a stepping MovingPlatform.
class ObjectIsland : public PathDisplay {
protected:
    std::vector<platform::Vec2> Nodes() const override;
};

// For a STMovingPlatform.
class STObjectIsland : public PathDisplay {
protected:
    std::vector<platform::Vec2> Nodes() const override;
};
