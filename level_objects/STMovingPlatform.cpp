/*
 * Moves platforms along node paths and lets trigger keys steer them. The mover turns its local
 * nodes into world points in Awake and builds one tween sequence from them in Start; the sequence
 * writes only m_target, and FixedUpdate advances it and hands the point to the body. The elevator
 * components listen for their key on the trigger bus and call the mover on their own object. The
 * path displays and the arrow read a mover's world nodes in Start, so those nodes have to be ready
 * by the end of Awake.
 */
#include "level_objects/STMovingPlatform.h"

#include <cmath>

#include "level/GameController.h"
#include "level_objects/ObjectSwitchPress.h"
#include "platform/message/Message.h"
#include "platform/render/LineRenderer.h"
#include "platform/render/SpriteRenderer.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/Scene.h"
#include "platform/scene/Transform.h"
#include "platform/tween/TransformTweens.h"
#include "platform/tween/Tweens.h"

using namespace platform;

namespace {

// Passes a looping sequence is sent through at its build, so that every leg has read its start in order.
constexpr double SETUP_PASSES = 1000001;

} // namespace

void STMovingPlatform::VisitFields(FieldVisitor& v) {
    v.Field("autoPlay", autoPlay);
    v.Field("speed", speed);
    v.Field("platformType", platformType);
    v.Field("localNodes", localNodes);
    v.Field("waitTimes", waitTimes);
}

void STMovingPlatform::Reflect(TypeBuilder<STMovingPlatform>& b) {
    b.Method("MoveForward", &STMovingPlatform::MoveForward);
    b.Method("MoveBackward", &STMovingPlatform::MoveBackward);
    b.Method("StopMove", &STMovingPlatform::StopMove);
    b.Method("ResumeMove", &STMovingPlatform::ResumeMove);
    b.Method("RestartMove", &STMovingPlatform::RestartMove);
    b.Method("UpdateVelocity",
             static_cast<void (STMovingPlatform::*)(float)>(&STMovingPlatform::UpdateVelocity));
}

// The nodes are fixed in world space once, so the path does not travel with the platform that
// follows it. On an unrotated, unscaled platform at (10, 5) the local node (2, 0) becomes (12, 5)
// and stays there.
void STMovingPlatform::Awake() {
    m_rigidbody = GetComponent<Rigidbody2D>();
    m_worldNode.clear();
    for (const Vec2& n : localNodes) {
        const Vec3 w = transform().TransformPoint({n.x, n.y, 0});
        m_worldNode.push_back({w.x, w.y});
    }
    m_target = Position();
}

void STMovingPlatform::Start() {
    BuildSequence(true);
}

// The body's position comes first because FixedUpdate moves the body, not the transform, whenever
// there is one.
Vec2 STMovingPlatform::Position() const {
    if (const Rigidbody2D* body = m_rigidbody.Get())
        return body->position();
    const Vec3 p = transform().position();
    return {p.x, p.y};
}

// Appends, for each pair of neighbouring nodes, the wait of the node being left and then a
// straight leg. With fewer than two nodes, or a speed of 0 or less, nothing is built.
void STMovingPlatform::BuildSequence(bool withLoopNode) {
    if (m_worldNode.size() < 2 || speed <= 0)
        return;
    // A loop needs a last leg home, so the first node is added again at the end: A, B, C becomes
    // A, B, C, A. The flag and RestartMove's false argument keep a rebuild from adding it twice.
    if (withLoopNode && !m_loopNodeAdded && platformType == MovingPlatformType::Loop) {
        m_worldNode.push_back(m_worldNode.front());
        m_loopNodeAdded = true;
    }
    // The legs read their start through m_target, so it has to hold the platform's real place
    // before the first one begins.
    m_target = Position();
    const uint64_t owner = TransformTweens::Key(transform());
    // The manager holds it still; FixedUpdate advances it.
    SequenceHandle seq =
        Tweens::Sequence().SetAutoKill(false).SetTarget(owner).SetEase(Ease::Linear).SetTimeScale(0);
    for (size_t i = 0; i + 1 < m_worldNode.size(); ++i) {
        const Vec2 to = m_worldNode[i + 1];
        // The time comes from the distance between the nodes, not from where the platform stands.
        // At speed 20 the pace is 2 units a second, so a leg of 6 units takes 3 s, even when a
        // restart begins it from some other point.
        const float seconds = (to - m_worldNode[i]).Magnitude() / (speed * M_MOVE_RATIO);
        if (WaitAt(i) > 0)
            seq.AppendInterval(WaitAt(i));
        seq.Append(Tweens::To([this] { return m_target; }, [this](Vec2 p) { m_target = p; }, to, seconds)
                       .SetEase(Ease::Linear)
                       .SetTarget(owner));
    }
    // A ping-pong pass runs to its end and then back, so the closing interval is played twice in a
    // row: a last wait of 2 s is appended as 1 s and lasts 2 s in all. A loop ends on its first
    // node, whose own wait opens the next pass.
    if (platformType != MovingPlatformType::Loop && !waitTimes.empty() && waitTimes.back() > 0)
        seq.AppendInterval(waitTimes.back() * 0.5f);
    m_sequence = seq;
    // An elevator makes a single pass and is held until it is told to move, while the other types
    // repeat without end.
    if (platformType == MovingPlatformType::Elevator) {
        seq.Pause();
    } else {
        seq.SetLoops(-1, platformType == MovingPlatformType::PingPong ? LoopType::Yoyo : LoopType::Restart);
        // The product must stay a double: a pass of 10 s gives 10000010 s, where neighbouring
        // float values already lie a whole second apart.
        if (Tween* t = FindTween(seq.Id()))
            t->Goto(t->Duration(false) * SETUP_PASSES, false);
        // The set-up is a jump, not a move: the body is put there at once.
        if (Rigidbody2D* body = m_rigidbody.Get())
            body->SetPosition(m_target);
        else
            transform().SetPosition({m_target.x, m_target.y, transform().position().z});
    }
    // Without this the first FixedUpdate would take the set-up jump for a move made by someone
    // else.
    m_commanded = m_target;
    if (autoPlay)
        seq.Play();
}

// Does nothing when no path was ever built. The old sequence has auto-kill off, so it is killed
// here before a new one takes its place in m_sequence.
void STMovingPlatform::RestartMove() {
    if (!m_sequence)
        return;
    m_sequence.Kill();
    BuildSequence(false);
}

// One physics step: note where the body is, advance the sequence, which changes m_target, then
// send the body there. The position is read before the advance so that it can be compared with the
// last order, m_commanded; differences up to 0.001 count as rounding.
void STMovingPlatform::FixedUpdate(float dt) {
    Tween* sequence = FindTween(m_sequence.Id());
    if (!sequence)
        return;
    const Vec2 at = Position();
    // Put somewhere else by someone else (a checkpoint setting the level back): the path goes on from there.
    if ((at - m_commanded).Magnitude() > 1e-3f)
        m_target = at;
    {
        TweenDispatchScope scope;
        // The speed ratio scales time, not the path: at 0.2 a step of 0.02 s advances the sequence
        // by 0.004 s. Waits stretch by the same factor as legs.
        sequence->Advance(double(dt) * m_speedRatio);
    }
    m_commanded = m_target;
    // During a wait the target does not change, so no move is ordered.
    if (at.x == m_target.x && at.y == m_target.y)
        return;
    if (Rigidbody2D* body = m_rigidbody.Get())
        body->MovePosition(m_target);
    else
        transform().SetPosition({m_target.x, m_target.y, transform().position().z});
}

// The legs' getters and setters hold this component's pointer, so the sequence must not outlive
// it.
void STMovingPlatform::OnDestroy(DestroyReason) {
    m_sequence.Kill();
}

// ---------------------------------------------------------------------------------------------------------

void STObjectElevatorPath::VisitFields(FieldVisitor& v) {
    v.Field("m_key", m_key);
    v.Field("m_backupTrigger", m_backupTrigger);
    v.Field("canReset", canReset);
}

void STObjectElevatorPath::Awake() {
    m_movingPlatform = GetComponent<STMovingPlatform>();
    // A repeated state is dropped, so the mover gets one order per change. The source is
    // remembered for the reset below, and an event without one leaves the earlier source in place.
    Listen(GameController::triggerEvent,
           [this](const std::string& key, bool state, const Ref<GameObject>& source) {
               if (key != m_key || state == m_state)
                   return;
               if (source)
                   m_triggerSource = source;
               m_state = state;
               if (STMovingPlatform* mover = m_movingPlatform.Get()) {
                   if (state)
                       mover->MoveForward();
                   else
                       mover->MoveBackward();
               }
           });
    Listen(GameController::buffHeartEvent, [this](Vec2) {
        if (!canReset)
            return;
        // The state is cleared before the source is told to reset, so a false event raised by that
        // reset counts as a repeat and does not send the mover backwards. The next true event then
        // works as a first press.
        m_state = false;
        if (GameObject* source = m_triggerSource.Get())
            SendMessage(*source, "ResetState");
        if (GameObject* backup = m_backupTrigger.Get())
            backup->SetActive(true);
        if (STMovingPlatform* mover = m_movingPlatform.Get())
            mover->RestartMove();
    });
}

void STObjectElevatorPath::OnDestroy(DestroyReason) {
    TransformTweens::Kill(transform());
}

// ---------------------------------------------------------------------------------------------------------

void ObjectElevatorArrow::VisitFields(FieldVisitor& v) {
    v.Field("m_key", m_key);
    v.Field("m_press", m_press);
    v.Field("m_slowSpeedRatio", m_slowSpeedRatio);
    v.Field("m_platformRenderer", m_platformRenderer);
    v.Field("m_circleRenderer", m_circleRenderer);
    v.Field("m_arrowRenderer", m_arrowRenderer);
    v.Field("m_platformSprites", m_platformSprites);
    v.Field("m_circleSprites", m_circleSprites);
    v.Field("m_sizeX", m_sizeX);
    v.Field("m_pressCollider", m_pressCollider);
}

void ObjectElevatorArrow::Reflect(TypeBuilder<ObjectElevatorArrow>& b) {
    b.Method("UpdateBox", &ObjectElevatorArrow::UpdateBox);
}

void ObjectElevatorArrow::Awake() {
    // The plate is given this elevator's key, so that its presses pass the key test in the
    // listener below.
    if (ObjectSwitchPress* press = m_press.Get())
        press->SetKey(m_key);
    m_state = false;
    ShowSprites(0);
    if (SpriteRenderer* arrow = m_arrowRenderer.Get())
        m_arrow = &arrow->transform();
    m_movingPlatform = GetComponent<STMovingPlatform>();
    m_boxCollider = GetComponent<BoxCollider2D>();
    Listen(GameController::triggerEvent, [this](const std::string& key, bool state, const Ref<GameObject>&) {
        if (key != m_key || state == m_state)
            return;
        m_state = state;
        if (state)
            Forward();
        else
            Backward();
    });
}

// The arrow waits for Start because it needs the mover's world nodes, which are filled in that
// component's Awake.
void ObjectElevatorArrow::Start() {
    PointArrow(true);
}

// Clearing m_checkStop matters when the hero steps on again during the return: otherwise Update
// would still be waiting for that return to end.
void ObjectElevatorArrow::Forward() {
    m_checkStop = false;
    if (STMovingPlatform* mover = m_movingPlatform.Get()) {
        mover->MoveForward();
        mover->UpdateVelocity(1);
    }
    ShowSprites(1);
    PointArrow(true);
}

// The arrow points back only while the platform returns; m_checkStop asks Update to turn it
// forward again once the mover has stopped.
void ObjectElevatorArrow::Backward() {
    m_checkStop = true;
    if (STMovingPlatform* mover = m_movingPlatform.Get()) {
        mover->MoveBackward();
        mover->UpdateVelocity(m_slowSpeedRatio);
    }
    ShowSprites(0);
    PointArrow(false);
}

void ObjectElevatorArrow::Update(float) {
    if (!m_checkStop)
        return;
    const STMovingPlatform* mover = m_movingPlatform.Get();
    if (mover && mover->Started())
        return;
    PointArrow(true);
    m_checkStop = false;
}

// An index past the end of a list leaves that sprite as it is, so either list may be short or
// empty.
void ObjectElevatorArrow::ShowSprites(size_t index) {
    if (SpriteRenderer* r = m_platformRenderer.Get(); r && index < m_platformSprites.size())
        r->sprite = m_platformSprites[index];
    if (SpriteRenderer* r = m_circleRenderer.Get(); r && index < m_circleSprites.size())
        r->sprite = m_circleSprites[index];
}

// Only the first two nodes count, whatever the path's length.
void ObjectElevatorArrow::PointArrow(bool forward) {
    Transform* arrow = m_arrow.Get();
    const STMovingPlatform* mover = m_movingPlatform.Get();
    if (!arrow || !mover || mover->worldNodes().size() < 2)
        return;
    const auto& nodes = mover->worldNodes();
    Vec2 d = forward ? nodes[1] - nodes[0] : nodes[0] - nodes[1];
    const float len = d.Magnitude();
    // Nodes that coincide give a zero vector instead of a division by zero, and the arrow then
    // lies at 0 degrees. For nodes (0, 0) and (0, 3) the angle is 90 going forward and -90 going
    // back.
    d = len < 0.00001f ? Vec2{} : d * (1 / len);
    const float degrees = std::atan2(d.y, d.x) * 180.f / 3.14159265f;
    arrow->SetRotation(Quat::Euler(0, 0, degrees));
}

float ObjectElevatorArrow::arrowAngle() const {
    const Transform* arrow = m_arrow.Get();
    return arrow ? arrow->eulerAngles().z : 0.f;
}

// Both colliders are kept half a unit narrower than the drawn platform, 5.015625 for the default
// width of 5.515625, and their heights are left alone.
void ObjectElevatorArrow::UpdateBox() {
    if (BoxCollider2D* box = m_boxCollider.Get())
        box->SetSize({m_sizeX - 0.5f, box->size().y});
    if (SpriteRenderer* r = m_platformRenderer.Get())
        r->size.x = m_sizeX;
    if (BoxCollider2D* press = m_pressCollider.Get())
        press->SetSize({m_sizeX - 0.5f, press->size().y});
}

void ObjectElevatorArrow::OnDestroy(DestroyReason) {
    TransformTweens::Kill(transform());
}

// ---------------------------------------------------------------------------------------------------------

void PathDisplay::VisitFields(FieldVisitor& v) {
    v.Field("m_point", m_point);
    v.Field("m_line", m_line);
}

// Line and markers go under the mover's parent, not the mover, so they stay in place while the
// platform moves. The points are world positions, hence useWorldSpace.
void PathDisplay::Start() {
    GameObject* parent = transform().parent() ? &transform().parent()->gameObject() : nullptr;
    const std::vector<Vec2> nodes = Nodes();
    if (GameObject* line = m_line.Get()) {
        line->transform().SetParent(parent ? &parent->transform() : nullptr, false);
        line->SetActive(true);
        if (auto* renderer = line->GetComponent<LineRenderer>()) {
            std::vector<Vec3> points;
            for (const Vec2& n : nodes)
                points.push_back({n.x, n.y, 0});
            renderer->useWorldSpace = true;
            renderer->SetPositions(std::move(points));
        }
    }
    if (const GameObject* point = m_point.Get()) {
        for (const Vec2& n : nodes) {
            InstantiateOptions options;
            options.parent = parent;
            // Without a parent the copy has to be asked for as a root object of the scene.
            options.sceneRoot = parent == nullptr;
            options.worldPosition = Vec3{n.x, n.y, 0};
            if (GameObject* copy = Scene::Get().Instantiate(*point, options))
                copy->SetActive(true);
        }
    }
}

std::vector<Vec2> ObjectIsland::Nodes() const {
    std::vector<Vec2> out;
    if (const auto* mover = GetComponent<PathMover>())
        for (const Vec3& n : mover->worldNode())
            out.push_back({n.x, n.y});
    return out;
}

// Once a Loop mover has run its Start, this list ends with the first node again, which closes the
// drawn line.
std::vector<Vec2> STObjectIsland::Nodes() const {
    if (const auto* mover = GetComponent<STMovingPlatform>())
        return mover->worldNodes();
    return {};
}
