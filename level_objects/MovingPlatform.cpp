/*
 * Moves platforms along a path of nodes, one fixed step at a time. Awake turns the local nodes
 * into world points, Start sets up the first leg, and each FixedUpdate asks Ready whether to move,
 * works out a new point and hands it to MoveTo. A leg is a current and a next node index; equal
 * indexes mean there is nowhere to go. Trigger keys change this state from outside: the keyed
 * mover picks its own target node, while the steering components turn a MovingPlatform on the same
 * object.
 */
#include "level_objects/MovingPlatform.h"

#include <cmath>

#include "level/GameController.h"
#include "platform/message/Message.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/Transform.h"

using namespace platform;

namespace {

float Length(Vec2 d) {
    return std::sqrt(d.x * d.x + d.y * d.y);
}

} // namespace

void PathMover::VisitFields(FieldVisitor& v) {
    v.Field("speed", speed);
    v.Field("platformType", platformType);
    v.Field("localNodes", localNodes);
    v.Field("waitTimes", waitTimes);
}

void PathMover::Awake() {
    m_rigibody = GetComponent<Rigidbody2D>();
    m_worldNode.clear();
    // Converted once, so the path stays fixed in the world while the platform, whose transform it
    // came from, travels along it.
    for (const Vec3& n : localNodes)
        m_worldNode.push_back(transform().TransformPoint(n));
    // Keeps at least one node in the list, so an empty path means standing still at the starting
    // place.
    if (m_worldNode.empty())
        m_worldNode.push_back(transform().position());
}

void PathMover::Start() {
    PathStart();
}

void PathMover::PathStart() {
    m_current = 0;
    m_dir = 1;
    // With a single node both indexes are 0, and Ready then refuses every step.
    m_next = count() >= 2 ? 1 : 0;
    m_waitTime = WaitAt(0);
    // Only PingPong sets off by itself; Elevator and Loop wait for StartMoving or a turn.
    m_started = platformType == MovingPlatformType::PingPong;
}

void PathMover::ResetPlatform() {
    const Vec2 start = NodeAt(0);
    if (Rigidbody2D* body = m_rigibody.Get())
        body->SetPosition(start);
    else
        transform().SetPosition({start.x, start.y, transform().position().z});
    m_velocity = {};
    PathStart();
}

// Heads back for the node last reached (or, stopped at an end, for the node it stands at); on reaching it
// the platform waits there and carries on in the new direction.
void PathMover::Turn(int dir) {
    m_started = true;
    m_dir = dir;
    // Example with three nodes: an Elevator stopped at the far end holds current 2 and next 3.
    // Turn(-1) swaps them to 3 and 2, the next move reaches node 2 at zero distance, and the leg
    // becomes 2 to 1.
    std::swap(m_current, m_next);
}

bool PathMover::Ready(float dt) {
    if (!m_started || m_current == m_next)
        return false;
    // The step that uses up the wait does not move: a wait of 0.03 with steps of 0.02 goes to
    // 0.01, then to -0.01, and the platform leaves on the third step.
    if (m_waitTime > 0) {
        m_waitTime -= dt;
        return false;
    }
    return true;
}

Vec2 PathMover::NodeAt(int i) const {
    if (m_worldNode.empty())
        return {};
    if (i < 0)
        i = 0;
    if (i >= count())
        i = count() - 1;
    const Vec3& n = m_worldNode[size_t(i)];
    return {n.x, n.y};
}

Vec2 PathMover::Position() const {
    if (const Rigidbody2D* body = m_rigibody.Get())
        return body->position();
    const Vec3 p = transform().position();
    return {p.x, p.y};
}

void PathMover::MoveTo(Vec2 from, Vec2 to) {
    // This is the displacement of one step, not divided by dt.
    m_velocity = to - from;
    if (Rigidbody2D* body = m_rigibody.Get())
        body->MovePosition(to);
    else
        transform().SetPosition({to.x, to.y, transform().position().z});
}

void MovingPlatform::Reflect(TypeBuilder<MovingPlatform>& b) {
    b.Method("StartMoving", &MovingPlatform::StartMoving);
    b.Method("StopMoving", &MovingPlatform::StopMoving);
    b.Method("MoveForward", &MovingPlatform::MoveForward);
    b.Method("MoveBackward", &MovingPlatform::MoveBackward);
    b.Method("ResetPlatform", &MovingPlatform::ResetPlatform);
    b.Method("UpdateVelocity", static_cast<void (MovingPlatform::*)(float)>(&MovingPlatform::UpdateVelocity));
}

void MovingPlatform::FixedUpdate(float dt) {
    if (!Ready(dt))
        return;
    const Vec2 from = Position();
    Vec2 at = from;
    // The distance this step may cover: speed 10 at ratio 1 and dt 0.02 gives 0.02 units.
    float left = speed * 0.1f * m_slowSpeedRatio * dt;
    // Nodes that coincide are passed at no cost; the bound keeps a path of one repeated point from turning
    // round for ever within one step.
    for (int rounds = 0; left > 0 && m_started && rounds <= 2 * count(); ++rounds) {
        const Vec2 target = NodeAt(m_next);
        const Vec2 d = target - at;
        const float dist = Length(d);
        if (dist > left) {
            // With d = (3, 4), dist 5 and left 0.5 the platform advances by (0.3, 0.4).
            at = at + d * (left / dist);
            break;
        }
        at = target;
        // What remains of the step is spent on the next leg, so passing a node without a wait
        // costs no speed.
        left -= dist;
        m_current = m_next;
        m_waitTime = WaitAt(m_current);
        m_next = m_current + m_dir;
        if (m_next >= count()) {
            if (platformType == MovingPlatformType::PingPong) {
                // With three nodes, arriving at node 2 makes next 3, which becomes 1 with
                // direction -1, so the end node is not visited twice.
                m_next = count() - 2;
                m_dir = -1;
            } else if (platformType == MovingPlatformType::Loop) {
                m_next = 0;
                m_dir = 1;
            } else {
                m_started = false;
            }
        } else if (m_next < 0) {
            if (platformType == MovingPlatformType::PingPong) {
                m_next = 1;
                m_dir = 1;
            } else if (platformType == MovingPlatformType::Loop) {
                m_next = count() - 1;
                m_dir = -1;
            } else {
                m_started = false;
            }
        }
        // A node with a wait ends the step there, and the unused distance is dropped.
        if (m_waitTime > 0.001f)
            break;
    }
    MoveTo(from, at);
}

void MovingPlatformByKey::VisitFields(FieldVisitor& v) {
    PathMover::VisitFields(v);
    v.Field("keys", keys);
}

const std::string& MovingPlatformByKey::KeyAt(int i) const {
    static const std::string none;
    return i >= 0 && size_t(i) < keys.size() ? keys[size_t(i)] : none;
}

void MovingPlatformByKey::Awake() {
    PathMover::Awake();
    Listen(GameController::triggerEvent, [this](const std::string& key, bool state, const Ref<GameObject>&) {
        if (!state || key.empty())
            return;
        // The first node carrying the key wins. The platform heads straight for it, skipping the
        // nodes between, after first serving that node's own wait time.
        for (int i = 0; i < count(); ++i) {
            if (KeyAt(i) != key)
                continue;
            // In transit until it arrives: a later key may name the node it just left.
            m_current = -1;
            m_next = i;
            m_started = true;
            m_waitTime = WaitAt(i);
            return;
        }
    });
}

void MovingPlatformByKey::FixedUpdate(float dt) {
    if (!Ready(dt))
        return;
    const Vec2 from = Position();
    const Vec2 target = NodeAt(m_next);
    const Vec2 d = target - from;
    const float dist = Length(d);
    const float step = speed * 0.1f * m_slowSpeedRatio * dt;
    if (dist > step) {
        MoveTo(from, from + d * (step / dist));
        return;
    }
    MoveTo(from, target);
    m_current = m_next;
    // With keys A, empty, B, key A leads to node 0 and on to node 1, where the platform stops
    // because node 2 has a key.
    if (m_next + 1 >= count() || !KeyAt(m_next + 1).empty())
        m_started = false;
    else
        m_next += 1;
}

void PathSteering::Awake() {
    m_movingPlatform = GetComponent<MovingPlatform>();
    Listen(GameController::triggerEvent,
           [this](const std::string& k, bool state, const Ref<GameObject>& source) {
               if (k != key() || state == m_state)
                   return;
               // An event without a source keeps the earlier one, so a revival can still reset it.
               if (source)
                   m_triggerSource = source;
               m_state = state;
               MovingPlatform* mover = m_movingPlatform.Get();
               if (!mover)
                   return;
               if (state)
                   mover->MoveForward();
               else
                   mover->MoveBackward();
           });
    Listen(GameController::buffHeartEvent, [this](Vec2) {
        if (canReset)
            OnRevival();
    });
}

void PathSteering::ResetSource() {
    if (GameObject* source = m_triggerSource.Get())
        SendMessage(*source, "ResetState");
}

void ObjectElevatorPath::VisitFields(FieldVisitor& v) {
    v.Field("m_key", m_key);
    v.Field("canReset", canReset);
}

void ObjectElevatorPath::Reflect(TypeBuilder<ObjectElevatorPath>& b) {
    b.Method("AllowReset", static_cast<void (ObjectElevatorPath::*)(bool)>(&ObjectElevatorPath::AllowReset));
}

void ObjectElevatorPath::OnRevival() {
    // Cleared before the source is reset, so a false trigger raised in answer counts as a repeat
    // and does not send the platform back.
    m_state = false;
    ResetSource();
}

void ObjectMoveableGround::VisitFields(FieldVisitor& v) {
    v.Field("m_keyTrigger", m_keyTrigger);
    v.Field("m_backupTrigger", m_backupTrigger);
    v.Field("canReset", canReset);
}

void ObjectMoveableGround::Reflect(TypeBuilder<ObjectMoveableGround>& b) {
    b.Method("AllowReset",
             static_cast<void (ObjectMoveableGround::*)(bool)>(&ObjectMoveableGround::AllowReset));
}

void ObjectMoveableGround::OnRevival() {
    ResetSource();
    // Forgetting the state lets the next true trigger count as a change and start the platform
    // again.
    m_state = false;
    if (MovingPlatform* mover = m_movingPlatform.Get())
        mover->ResetPlatform();
    if (GameObject* backup = m_backupTrigger.Get())
        backup->SetActive(true);
}
