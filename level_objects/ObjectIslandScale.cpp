/*
 * Drives two kinds of moving platform. In the scale, each floor counts its riders, and
 * ObjectIslandScale compares the counts, moves the two bodies in opposite directions and redraws
 * ropes and pulleys to match. In the chain, ObjectInfinityIsland owns the path: it spreads the
 * islands along it, lays the ropes and in Start hands the world nodes to each island. From then on
 * ObjectIslandInfinityChild moves by itself from node to node. The nodes are converted in Awake,
 * so that has to run before Start.
 */
#include "level_objects/ObjectIslandScale.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "level_objects/PlatformCatcher.h"
#include "level_objects/STPlatformCatcher.h"
#include "platform/animator/Animator.h"
#include "platform/physics/Physics2D.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/Scene.h"
#include "platform/scene/Transform.h"
#include "platform/tween/TransformTweens.h"
#include "platform/tween/Tweens.h"

using namespace platform;

namespace {
constexpr float ROPE_WIDTH = 0.109375f;
constexpr float FLOOR_HEIGHT = 0.546875f;
// The rising floor stops this far below the beam.
constexpr float HIGHEST_FLOOR_Y = -0.5f;
// Per-axis tolerance within which a floor counts as back at its start.
constexpr float BACK_HOME = 0.01f;
constexpr float ARRIVED = 0.1f;
constexpr float GEAR_DEGREES_PER_SECOND = 120;

// Tests a box, not a sphere: one axis at least `d` apart is enough. An offset of (0.09, 0.09, 0)
// is not far for d = 0.1, although its length is about 0.127.
bool FarFrom(Vec3 a, Vec3 b, float d) {
    return std::fabs(a.x - b.x) >= d || std::fabs(a.y - b.y) >= d || std::fabs(a.z - b.z) >= d;
}

// A missing component yields the local origin, so the rope and pulley code can run with a floor
// unset.
Vec3 LocalOf(const Component* c) {
    return c ? c->transform().localPosition() : Vec3{};
}
} // namespace

// ---- Floor

void ObjectIslandScaleFloor::VisitFields(FieldVisitor& v) {
    v.Field("m_layerMask", m_layerMask);
    v.Field("m_collider", m_collider);
    v.Field("m_offset", m_offset);
}

void ObjectIslandScaleFloor::Awake() {
    // A collider set in the level data wins; the object's own is the fallback.
    if (!m_collider)
        m_collider = GetComponent<Collider2D>();
    m_platformCatcher = GetComponent<PlatformCatcher>();
}

void ObjectIslandScaleFloor::FixedUpdate(float) {
    Collider2D* c = m_collider.Get();
    if (!c) {
        childCount = 0;
        return;
    }
    // Every collider crossed counts: a rider made of two colliders weighs two.
    const Bounds2D b = c->bounds();
    // The line spans the full width of the collider, m_offset above its top edge: with the top at
    // 2 and an offset of 0.1 it runs at 2.1. What does not cross that height has no weight.
    const float y = b.max().y + m_offset;
    childCount = int(Physics2D::LinecastAll({b.min().x, y}, {b.max().x, y}, m_layerMask.value).size());
}

// ---- Scale

void ObjectIslandScale::VisitFields(FieldVisitor& v) {
    v.Field("m_leftSize", m_leftSize);
    v.Field("m_rightSize", m_rightSize);
    v.Field("m_moveSpeed", m_moveSpeed);
    v.Field("m_revertSpeed", m_revertSpeed);
    v.Field("m_leftFloor", m_leftFloor);
    v.Field("m_rightFloor", m_rightFloor);
    v.Field("m_leftRope", m_leftRope);
    v.Field("m_rightRope", m_rightRope);
    v.Field("m_centerRope", m_centerRope);
    v.Field("m_leftCircle", m_leftCircle);
    v.Field("m_rightCircle", m_rightCircle);
    v.Field("m_leftCollider", m_leftCollider);
    v.Field("m_rightCollider", m_rightCollider);
}

void ObjectIslandScale::Reflect(TypeBuilder<ObjectIslandScale>& b) {
    b.Method("UpdateRopePosition", &ObjectIslandScale::UpdateRopePosition)
        .Method("UpdateRopeLenght", &ObjectIslandScale::UpdateRopeLenght)
        .Method("UpdatePulleyPosition", &ObjectIslandScale::UpdatePulleyPosition)
        .Method("UpdateLeftSize", &ObjectIslandScale::UpdateLeftSize)
        .Method("UpdateRightSize", &ObjectIslandScale::UpdateRightSize);
}

void ObjectIslandScale::Awake() {
    // The bodies are looked up once; if either is missing, FixedUpdate leaves the scale at rest.
    if (ObjectIslandScaleFloor* f = m_leftFloor.Get())
        m_leftRigidbody = f->GetComponent<Rigidbody2D>();
    if (ObjectIslandScaleFloor* f = m_rightFloor.Get())
        m_rightRigidbody = f->GetComponent<Rigidbody2D>();
}

void ObjectIslandScale::Start() {
    // These are the rest positions DriftBack returns to, so a floor placed elsewhere after Start
    // is still drawn back here.
    if (ObjectIslandScaleFloor* f = m_leftFloor.Get())
        m_leftStartPos = f->transform().position();
    if (ObjectIslandScaleFloor* f = m_rightFloor.Get())
        m_rightStartPos = f->transform().position();
    m_weightRate = 0;
    UpdateRopePosition();
    UpdateRopeLenght();
    UpdatePulleyPosition();
}

void ObjectIslandScale::FixedUpdate(float dt) {
    ObjectIslandScaleFloor* left = m_leftFloor.Get();
    ObjectIslandScaleFloor* right = m_rightFloor.Get();
    Rigidbody2D* leftBody = m_leftRigidbody.Get();
    Rigidbody2D* rightBody = m_rightRigidbody.Get();
    if (!left || !right || !leftBody || !rightBody)
        return;
    const int l = left->childCount, r = right->childCount;
    // Positive when the left side is heavier. Only the sign decides the motion: 5 riders against 1
    // sink no faster than 2 against 1.
    m_weightRate = l - r;
    if (l == r) {
        DriftBack(dt);
        return;
    }
    if (l > r) {
        // The limit is tested on the rising floor, and the heavier one stops with it. The test
        // precedes the step, so the last step can end slightly above the limit.
        if (LocalOf(right).y < HIGHEST_FLOOR_Y)
            Tip(*leftBody, *rightBody, dt, m_moveSpeed * 10 * dt);
    } else if (LocalOf(left).y < HIGHEST_FLOOR_Y) {
        // The sides swap roles, and the pulleys turn the other way.
        Tip(*rightBody, *leftBody, dt, -m_moveSpeed * 10 * dt);
    }
    UpdateRopeLenght();
}

void ObjectIslandScale::Tip(Rigidbody2D& sinking, Rigidbody2D& rising, float dt, float turn) {
    // Both floors move by the same amount, which keeps the sum of their heights constant. At a
    // speed of 10 and dt = 0.02 the step is 0.02 and the pulleys turn 2 degrees.
    const float step = 0.1f * m_moveSpeed * dt;
    sinking.MovePosition(sinking.position() + Vec2{0, -step});
    rising.MovePosition(rising.position() + Vec2{0, step});
    TurnPulleys(turn);
}

void ObjectIslandScale::DriftBack(float dt) {
    const float step = 0.1f * m_revertSpeed * dt;
    bool leftMoved = false, leftWentDown = false, moved = false;
    // Each floor returns on its own, so one may already be home while the other still travels.
    auto back = [&](Rigidbody2D* body, Vec3 start, bool isLeft) {
        if (!body || !FarFrom(body->transform().position(), start, BACK_HOME))
            return;
        const Vec2 p = body->position();
        // Never past the start height: the last step lands on it.
        const float gap = start.y - p.y;
        // With a gap of 0.035 and a step of 0.02 it moves 0.02, then the remaining 0.015.
        // std::clamp needs its lower bound below the upper one, so m_revertSpeed must not be
        // negative.
        const float dy = std::clamp(gap, -step, step);
        body->MovePosition({p.x, p.y + dy});
        moved = true;
        if (isLeft) {
            leftMoved = true;
            leftWentDown = dy < 0;
        }
    };
    back(m_leftRigidbody.Get(), m_leftStartPos, true);
    back(m_rightRigidbody.Get(), m_rightStartPos, false);
    if (moved)
        UpdateRopeLenght();
    // The left floor alone sets the direction. Sinking turns the pulleys by a positive angle, as
    // in Tip when the left side is heavier.
    if (leftMoved)
        TurnPulleys(leftWentDown ? m_revertSpeed * 10 * dt : -m_revertSpeed * 10 * dt);
}

void ObjectIslandScale::TurnPulleys(float degrees) {
    for (GameObject* pulley : {m_leftCircle.Get(), m_rightCircle.Get()}) {
        if (!pulley)
            continue;
        Vec3 e = pulley->transform().localEulerAngles();
        pulley->transform().SetLocalEulerAngles({e.x, e.y, e.z + degrees});
    }
}

void ObjectIslandScale::UpdateRopePosition() {
    // Only x comes from the floors; y = 0 is the beam's height. The centre rope starts at the left
    // floor, and UpdateRopeLenght gives it the span to the right one.
    const Vec3 left = LocalOf(m_leftFloor.Get()), right = LocalOf(m_rightFloor.Get());
    if (SpriteRenderer* rope = m_leftRope.Get())
        rope->transform().SetLocalPosition({left.x, 0, 0});
    if (SpriteRenderer* rope = m_rightRope.Get())
        rope->transform().SetLocalPosition({right.x, 0, 0});
    if (SpriteRenderer* rope = m_centerRope.Get())
        rope->transform().SetLocalPosition({left.x, 0, 0});
}

void ObjectIslandScale::UpdateRopeLenght() {
    ObjectIslandScaleFloor* left = m_leftFloor.Get();
    ObjectIslandScaleFloor* right = m_rightFloor.Get();
    // A side rope is as long as its floor hangs below the beam: a local y of -1.5 gives 1.5. The
    // centre rope below is measured in world space instead, so a scaled parent affects the two
    // differently.
    if (SpriteRenderer* rope = m_leftRope.Get())
        rope->size = {ROPE_WIDTH, std::fabs(LocalOf(left).y)};
    if (SpriteRenderer* rope = m_rightRope.Get())
        rope->size = {ROPE_WIDTH, std::fabs(LocalOf(right).y)};
    if (SpriteRenderer* rope = m_centerRope.Get(); rope && left && right)
        rope->size = {ROPE_WIDTH,
                      std::fabs(left->transform().position().x - right->transform().position().x)};
}

void ObjectIslandScale::UpdatePulleyPosition() {
    // Each pulley sits 0.15 inward from its floor's x and 0.15 below the beam, assuming the left
    // floor has the smaller x.
    const Vec3 left = LocalOf(m_leftFloor.Get()), right = LocalOf(m_rightFloor.Get());
    if (GameObject* c = m_leftCircle.Get())
        c->transform().SetLocalPosition({left.x + 0.15f, -0.15f, 0});
    if (GameObject* c = m_rightCircle.Get())
        c->transform().SetLocalPosition({right.x - 0.15f, -0.15f, 0});
}

// Fits one floor to a new width. The collider is 2 wider than the sprite and keeps its height, and
// the end pieces move to the edges: a size of 4 gives a box 6 wide and ends at x = -2 and 2.
// Missing parts are skipped.
void ObjectIslandScale::SizeFloor(ObjectIslandScaleFloor* floor, BoxCollider2D* box, float size) {
    if (!floor)
        return;
    if (auto* sprite = floor->GetComponent<SpriteRenderer>())
        sprite->size = {size, FLOOR_HEIGHT};
    if (box)
        box->SetSize({size + 2, box->size().y});
    if (GameObject* l = floor->gameObject().Find("left"))
        l->transform().SetLocalPosition({-size / 2, l->transform().localPosition().y, 0});
    if (GameObject* r = floor->gameObject().Find("right"))
        r->transform().SetLocalPosition({size / 2, r->transform().localPosition().y, 0});
}

void ObjectIslandScale::UpdateLeftSize() {
    SizeFloor(m_leftFloor.Get(), m_leftCollider.Get(), m_leftSize);
}

void ObjectIslandScale::UpdateRightSize() {
    SizeFloor(m_rightFloor.Get(), m_rightCollider.Get(), m_rightSize);
}

// ---- Island chain

void ObjectInfinityIsland::VisitFields(FieldVisitor& v) {
    v.Field("m_child", m_child);
    v.Field("m_islandContainer", m_islandContainer);
    v.Field("m_rope", m_rope);
    v.Field("m_ropeContainer", m_ropeContainer);
    v.Field("startPoint", startPoint);
    v.Field("endPoint", endPoint);
    v.Field("islandSpeed", islandSpeed);
    v.Field("key", key);
    v.Field("loop", loop);
    v.Field("localNodes", localNodes);
    v.Field("islands", islands);
    v.Field("childStartIndexs", childStartIndexs);
}

void ObjectInfinityIsland::Reflect(TypeBuilder<ObjectInfinityIsland>& b) {
    b.Method("UpdateAllIslandPos", &ObjectInfinityIsland::UpdateAllIslandPos)
        .Method("UpdateRopes", &ObjectInfinityIsland::UpdateRopes)
        .Method("AddIsland", &ObjectInfinityIsland::AddIsland)
        .Method("RemoveIsland", &ObjectInfinityIsland::RemoveIsland)
        .Method("UpdateStartEndPos", &ObjectInfinityIsland::UpdateStartEndPos)
        .Method("RemoveAllIslands", &ObjectInfinityIsland::RemoveAllIslands);
}

void ObjectInfinityIsland::Awake() {
    // Converted once, so moving the chain's object later does not shift the path its islands
    // follow.
    m_worldNodes.clear();
    for (const Vec3& n : localNodes)
        m_worldNodes.push_back(transform().TransformPoint(n));
}

void ObjectInfinityIsland::Start() {
    // Level files may leave the ropes to the start: lay them out once when there are none.
    if (GameObject* ropes = m_ropeContainer.Get(); ropes && ropes->childCount() == 0)
        UpdateRopes();
    for (size_t i = 0; i < islands.size(); ++i) {
        GameObject* island = islands[i].Get();
        if (!island)
            continue;
        // An island without an entry in childStartIndexs starts on the first segment.
        if (auto* child = island->GetComponent<ObjectIslandInfinityChild>())
            child->Init(*this, i < childStartIndexs.size() ? childStartIndexs[i] : 0);
    }
}

void ObjectInfinityIsland::UpdateAllIslandPos() {
    std::vector<GameObject*> list;
    for (const Ref<GameObject>& r : islands)
        if (GameObject* g = r.Get())
            list.push_back(g);
    // Converted afresh from localNodes, so the layout follows edited nodes and does not depend on
    // Awake having run.
    const std::vector<Vec3> nodes = [&] {
        std::vector<Vec3> w;
        for (const Vec3& n : localNodes)
            w.push_back(transform().TransformPoint(n));
        return w;
    }();
    if (list.empty() || nodes.size() < 2)
        return;
    std::vector<float> lengths;
    float total = 0;
    for (size_t i = 0; i + 1 < nodes.size(); ++i) {
        lengths.push_back((nodes[i + 1] - nodes[i]).Magnitude());
        total += lengths.back();
    }
    // Every island gets an equal share of the path and stands in the middle of it. For segments of
    // 4 and 6 and two islands the spacing is 5, which puts them at 2.5 and 7.5 along the path.
    const float spacing = total / float(list.size());
    childStartIndexs.assign(islands.size(), 0);
    for (size_t j = 0; j < list.size(); ++j) {
        float along = spacing * (float(j) + 0.5f);
        size_t seg = 0;
        // Uses up whole segments until the rest fits: 7.5 passes the first segment of 4 and leaves
        // 3.5 on the second. The loop stops at the last segment, so rounding cannot run past the
        // end.
        while (seg + 1 < lengths.size() && along > lengths[seg]) {
            along -= lengths[seg];
            ++seg;
        }
        // A segment of no length would divide by zero; its island stands on the first of the two
        // nodes.
        const float t = lengths[seg] > 0 ? std::min(along / lengths[seg], 1.f) : 0.f;
        list[j]->transform().SetPosition(nodes[seg] + (nodes[seg + 1] - nodes[seg]) * t);
        // Start passes this segment to Init, so the island sets out on the segment it was placed
        // on.
        if (j < childStartIndexs.size())
            childStartIndexs[j] = int(seg);
    }
    UpdateRopes();
}

void ObjectInfinityIsland::UpdateRopes() {
    GameObject* container = m_ropeContainer.Get();
    GameObject* rope = m_rope.Get();
    if (!container)
        return;
    // The loop ends when childCount reaches 0, so the removal has to be immediate; a deferred one
    // would keep it spinning. It comes before the check of the rope template, so without a
    // template the container ends up empty.
    while (container->childCount() > 0)
        Scene::Get().DestroyImmediate(container->child(0));
    if (!rope)
        return;
    // One piece per neighbouring pair of nodes, so four nodes give three. No piece joins the last
    // node to the first, even when `loop` is set.
    for (size_t i = 0; i + 1 < localNodes.size(); ++i) {
        const Vec3 a = localNodes[i], b = localNodes[i + 1];
        const Vec2 d = (b - a).xy();
        InstantiateOptions options;
        options.parent = container;
        GameObject* piece = Instantiate(*rope, options);
        if (!piece)
            continue;
        piece->SetActive(true);
        if (auto* sprite = piece->GetComponent<SpriteRenderer>())
            sprite->size = {d.Magnitude(), 0.21f};
        piece->transform().SetLocalPosition({a.x, a.y, 0});
        // The factor turns radians into degrees. A segment of (3, 3) gives a piece about 4.24
        // long, turned by 45 degrees about its first node.
        piece->transform().SetLocalEulerAngles({0, 0, std::atan2(d.y, d.x) * 57.29578f});
        piece->transform().SetLocalScale({1, 1, 1});
    }
}

// Fills the last slot of `islands` and adds one only when the list is empty, so a caller wanting a
// further island has to grow the list first; otherwise the last reference is replaced. With three
// slots the new object is named island-2.
void ObjectInfinityIsland::AddIsland() {
    GameObject* container = m_islandContainer.Get();
    GameObject* source = m_child.Get();
    if (!container || !source)
        return;
    InstantiateOptions options;
    options.parent = container;
    GameObject* island = Instantiate(*source, options);
    if (!island)
        return;
    island->SetActive(true);
    island->SetName("island-" + std::to_string(int(islands.size()) - 1));
    if (islands.empty())
        islands.emplace_back();
    islands.back() = island;
}

void ObjectInfinityIsland::RemoveIsland() {
    // Destroys the last island's object but leaves its slot in the list; shrinking the list is up
    // to the caller.
    if (!islands.empty())
        if (GameObject* last = islands.back().Get())
            Scene::Get().DestroyImmediate(last);
}

void ObjectInfinityIsland::UpdateStartEndPos() {
    // front() and back() are undefined on an empty vector.
    if (localNodes.empty())
        return;
    if (GameObject* s = startPoint.Get())
        s->transform().SetLocalPosition(localNodes.front());
    if (GameObject* e = endPoint.Get())
        e->transform().SetLocalPosition(localNodes.back());
}

void ObjectInfinityIsland::RemoveAllIslands() {
    // Both lists keep their length; just their contents are cleared. The container is then emptied
    // completely, including children that were in no slot.
    for (Ref<GameObject>& r : islands)
        r.Reset();
    for (int& i : childStartIndexs)
        i = 0;
    if (GameObject* container = m_islandContainer.Get())
        while (container->childCount() > 0)
            Scene::Get().DestroyImmediate(container->child(0));
}

int ObjectInfinityIsland::GetIslandAmount() const {
    // Counts the container's children, not the slots of `islands`, so the two can differ.
    GameObject* container = m_islandContainer.Get();
    return container ? int(container->childCount()) : 0;
}

// ---- One island

void ObjectIslandInfinityChild::VisitFields(FieldVisitor& v) {
    v.Field("m_speed", m_speed);
}

void ObjectIslandInfinityChild::Init(ObjectInfinityIsland& parent, int startIndex) {
    // Speed, path and loop flag are taken once here; changing them on the parent later needs
    // another Init to reach the island.
    m_parent = &parent;
    m_speed = parent.islandSpeed;
    m_path = parent.worldNode();
    m_loop = parent.loop;
    if (m_path.size() < 2) {
        m_moving = false;
        return;
    }
    // The start must leave a node to aim at: with four nodes it is held between 0 and 2. The check
    // above guarantees at least two nodes, which keeps the clamp's bounds in order.
    const int start = std::clamp(startIndex, 0, int(m_path.size()) - 2);
    Aim(start, start + 1);
    PlayGear(true);
}

// Sets the island travelling between two nodes. Both indices must lie within m_path, as they are
// not checked here.
void ObjectIslandInfinityChild::Aim(int from, int to) {
    m_passedIndex = from;
    m_targetIndex = to;
    const Vec3 d = m_path[size_t(to)] - m_path[size_t(from)];
    // Normalizing a vector of almost no length is avoided; the zero direction makes Update arrive
    // at once, so coinciding nodes do not stall the island.
    m_moveDirection = d.Magnitude() < 1e-5f ? Vec3{} : d.Normalized();
    m_moving = true;
}

void ObjectIslandInfinityChild::PlayGear(bool on) {
    // An island without this child, or whose child has no Animator, is left as it is; Update turns
    // the gear by hand in the latter case.
    GameObject* gear = gameObject().Find("child");
    if (!gear)
        return;
    if (auto* animator = gear->GetComponent<Animator>())
        animator->SetEnabled(on);
}

void ObjectIslandInfinityChild::Update(float dt) {
    if (GameObject* gear = gameObject().Find("child"); gear && m_moving && !gear->GetComponent<Animator>()) {
        // Without an animation the gear turns by itself while the island travels.
        const Vec3 e = gear->transform().localEulerAngles();
        // At dt = 0.02 this is 2.4 degrees a frame.
        gear->transform().SetLocalEulerAngles({e.x, e.y, e.z - GEAR_DEGREES_PER_SECOND * dt});
    }
    if (!m_moving || m_path.size() < 2)
        return;
    const Vec3 target = m_path[size_t(m_targetIndex)];
    const Vec3 here = transform().position();
    const float step = m_speed * dt;
    // Arrive when this step would reach or pass the node, or when within the arrival box: never overshoot.
    if ((target - here).Magnitude() <= step || !FarFrom(here, target, ARRIVED) ||
        m_moveDirection.SqrMagnitude() == 0) {
        // At most one node is reached per frame, and what is left of the step is dropped, so a
        // long frame cannot skip nodes.
        ArriveAt(m_targetIndex);
        return;
    }
    transform().SetPosition(here + m_moveDirection * step);
}

// Snaps to the node and picks what follows. With three nodes the island goes 0, 1, 2; a looping
// one then heads straight from 2 to 0, while the others shake and restart from node 0.
void ObjectIslandInfinityChild::ArriveAt(int node) {
    m_moving = false;
    transform().SetPosition(m_path[size_t(node)]);
    const int last = int(m_path.size()) - 1;
    if (node < last) {
        Aim(node, node + 1);
        return;
    }
    if (m_loop) {
        Aim(last, 0);
        return;
    }
    // m_moving stays false through the shake, so Update does not move the island against the
    // tween. VibrateComplete sets it going again.
    m_passedIndex = 0;
    m_targetIndex = 1;
    PlayGear(false);
    Ref<ObjectIslandInfinityChild> self(this);
    // The tween may outlast the island, so its callbacks go through a reference and check it.
    Tweens::Shake([self] { return self ? self->transform().localPosition() : Vec3{}; },
                  [self](Vec3 p) {
                      if (self)
                          self->transform().SetLocalPosition(p);
                  },
                  0.5f, {0.1f, 0.1f, 0.1f}, 50, 90, false, true)
        .SetTarget(gameObject().GetInstanceID())
        .OnComplete([self] {
            if (ObjectIslandInfinityChild* c = self.Get())
                c->StartCoroutine(c->VibrateComplete());
        });
}

Routine ObjectIslandInfinityChild::VibrateComplete() {
    // Comes before the jump back, as a rider still held then could be carried along to the start
    // of the path.
    if (auto* catcher = GetComponent<STPlatformCatcher>())
        catcher->RemovePlayer();
    if (m_path.empty())
        co_return;
    transform().SetPosition(m_path[0]);
    // The island rests at the first node until the next frame; Aim is what lets Update move it
    // again.
    co_await NextFrame();
    if (m_path.size() < 2)
        co_return;
    Aim(0, 1);
    PlayGear(true);
}
