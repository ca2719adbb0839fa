#pragma once
// Platforms that travel along a designer-drawn path of nodes, given relative to where the platform stands
// when the level starts. Speeds are in tenths of a world unit per second. Every move is clamped to the
// distance left to the node, so a platform arrives exactly and its riders never see it overshoot.
#include <string>
#include <vector>

#include "platform/math/Vector.h"
#include "platform/physics/Rigidbody2D.h"
#include "platform/scene/Component.h"
#include "platform/template/ComponentRegistry.h"
#include "platform/template/FieldVisitor.h"

enum class MovingPlatformType { PingPong = 0, Elevator = 1, Loop = 2 };
EMBER_ENUM_NAMES(MovingPlatformType, {"PingPong", 0}, {"Elevator", 1}, {"Loop", 2})

// What the two stepping movers share: the path, its waits and the path start.
class PathMover : public platform::Component {
public:
    float speed = 1;
    MovingPlatformType platformType = MovingPlatformType::PingPong;
    std::vector<platform::Vec3> localNodes{platform::Vec3{}};
    std::vector<float> waitTimes{0.f};

    void VisitFields(platform::FieldVisitor& v) override;
    void Awake() override;
    void Start() override;

    void StartMoving() { m_started = true; }
    void StopMoving() { m_started = false; }
    void MoveForward() { Turn(+1); }
    void MoveBackward() { Turn(-1); }
    // Back at the first node at once, and the path starts again.
    void ResetPlatform();
    void UpdateVelocity(float ratio) { m_slowSpeedRatio = ratio; }

    const std::vector<platform::Vec3>& worldNode() const { return m_worldNode; }
    platform::Vec2 velocity() const { return m_velocity; }
    bool Started() const { return m_started; }
    int current() const { return m_current; }
    int next() const { return m_next; }
    float waitLeft() const { return m_waitTime; }

protected:
    void PathStart();
    void Turn(int dir);
    // Moving this step: started, somewhere to go, and done waiting (the wait runs down here).
    bool Ready(float dt);
    int count() const { return int(m_worldNode.size()); }
    // A short list reads as no wait.
    float WaitAt(int i) const { return i >= 0 && size_t(i) < waitTimes.size() ? waitTimes[size_t(i)] : 0.f; }
    platform::Vec2 NodeAt(int i) const;
    platform::Vec2 Position() const;
    void MoveTo(platform::Vec2 from, platform::Vec2 to);

    std::vector<platform::Vec3> m_worldNode;
    platform::Ref<platform::Rigidbody2D> m_rigibody;
    int m_current = 0;
    int m_next = 0;
    int m_dir = 1;
    float m_waitTime = -1;
    platform::Vec2 m_velocity{};
    bool m_started = false;
    float m_slowSpeedRatio = 1;
};

// Moves on by itself: waits at each node for that node's time and at the ends turns back, stops or wraps
// round by its type.
class MovingPlatform : public PathMover {
public:
    void FixedUpdate(float dt) override;
    static void Reflect(platform::TypeBuilder<MovingPlatform>& b);
};

// Driven by trigger keys: a key sends the platform to the node that carries it and on along the following
// nodes that carry none.
class MovingPlatformByKey : public PathMover {
public:
    std::vector<std::string> keys{std::string()};

    void VisitFields(platform::FieldVisitor& v) override;
    void Awake() override;
    void FixedUpdate(float dt) override;

private:
    const std::string& KeyAt(int i) const;
};

// Steers the MovingPlatform on its object by a trigger key: a true state sends it forward along its path, a
// false one back; a repeated state is ignored. The checkpoint whose reset list holds the object allows it to
// take part in the revival reset.
class PathSteering : public platform::Component {
public:
    bool canReset = false;

    void Awake() override;
    void AllowReset(bool on) { canReset = on; }
    bool state() const { return m_state; }

protected:
    virtual const std::string& key() const = 0;
    virtual void OnRevival() = 0;
    // "ResetState" to the lever or plate that last drove the platform.
    void ResetSource();

    platform::Ref<MovingPlatform> m_movingPlatform;
    bool m_state = false;
    platform::Ref<platform::GameObject> m_triggerSource;
};

// On a revival it only forgets its state and resets the lever or plate; the platform stays where it is.
class ObjectElevatorPath : public PathSteering {
public:
    std::string m_key;

    void VisitFields(platform::FieldVisitor& v) override;
    static void Reflect(platform::TypeBuilder<ObjectElevatorPath>& b);

protected:
    const std::string& key() const override { return m_key; }
    void OnRevival() override;
};

// On a revival the platform also goes back to its first node and the backup trigger zone is armed again.
class ObjectMoveableGround : public PathSteering {
public:
    std::string m_keyTrigger = "null";
    platform::Ref<platform::GameObject> m_backupTrigger;

    void VisitFields(platform::FieldVisitor& v) override;
    static void Reflect(platform::TypeBuilder<ObjectMoveableGround>& b);

protected:
    const std::string& key() const override { return m_keyTrigger; }
    void OnRevival() override;
};
