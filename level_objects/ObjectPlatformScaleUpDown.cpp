/*
 * Runs two endless tween loops on one row of blocks. Awake works out the two end points and the
 * speed, Start records where the blocks stand when spread, and after the first delay IFirstStep
 * launches both loops. Change moves the blocks and resizes the collider, and its completion starts
 * the opposite change; Move drives the body to one end, then calls itself for the other. Both
 * loops pause for m_scaleDuration, so they stay in step while m_scaleTime equals m_moveTime.
 */
#include "level_objects/ObjectPlatformScaleUpDown.h"

#include <memory>
#include <string>

#include "platform/render/SpriteRenderer.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/Scene.h"
#include "platform/scene/Transform.h"
#include "platform/tween/TransformTweens.h"
#include "platform/tween/Tweens.h"

using namespace platform;

void ObjectPlatformScaleUpDown::VisitFields(FieldVisitor& v) {
    v.Field("m_quantity", m_quantity);
    v.Field("m_firstScaleUp", m_firstScaleUp);
    v.Field("m_firstScaleDelay", m_firstScaleDelay);
    v.Field("m_scaleDuration", m_scaleDuration);
    v.Field("m_scaleTime", m_scaleTime);
    v.Field("m_moveTime", m_moveTime);
    v.Field("m_blockContainer", m_blockContainer);
    v.Field("m_blockTemplate", m_blockTemplate);
    v.Field("m_rigibody", m_rigibody);
    v.Field("m_box", m_box);
    v.Field("blocks", blocks);
    v.Field("endPosition", endPosition);
}

void ObjectPlatformScaleUpDown::Reflect(TypeBuilder<ObjectPlatformScaleUpDown>& b) {
    b.Method("AddBlock", &ObjectPlatformScaleUpDown::AddBlock)
        .Method("RemoveBlock", &ObjectPlatformScaleUpDown::RemoveBlock)
        .Method("UpdateAllBlocksPosition", &ObjectPlatformScaleUpDown::UpdateAllBlocksPosition)
        .Method("UpdateColliderSize", &ObjectPlatformScaleUpDown::UpdateColliderSize)
        .Method("RemoveAllBlocks", &ObjectPlatformScaleUpDown::RemoveAllBlocks);
}

// Tags the collider and movement tweens, so OnDestroy can stop them with one KillTarget call.
uint64_t ObjectPlatformScaleUpDown::Key() const {
    return gameObject().GetInstanceID();
}

// Counts blocks, not slots: the list starts with one empty slot, which must not widen the
// collider.
int ObjectPlatformScaleUpDown::BlockCount() const {
    int n = 0;
    for (const Ref<GameObject>& b : blocks)
        n += b ? 1 : 0;
    return n;
}

void ObjectPlatformScaleUpDown::Awake() {
    const Vec3 start = transform().position();
    // endPosition is local, so it is fixed as a world point before the platform moves; converted
    // later, it would give a different place.
    m_worldNodes = {start, transform().TransformPoint(endPosition)};
    m_targetIndex = 1;
    m_distance = (m_worldNodes[1] - m_worldNodes[0]).Magnitude();
    // A distance of 6 and an m_moveTime of 2 give speed 3. A time of zero or less gives speed 0
    // instead of a division by zero.
    m_moveSpeed = m_moveTime > 0 ? m_distance / m_moveTime : 0;
}

void ObjectPlatformScaleUpDown::Start() {
    // Must come before the folding below, because Spread returns the blocks to these positions. An
    // empty slot still gets an entry, so an index means the same block in both lists.
    m_blockOutPositions.clear();
    for (const Ref<GameObject>& b : blocks)
        m_blockOutPositions.push_back(b ? b->transform().localPosition() : Vec3{});
    BoxCollider2D* box = m_box.Get();
    if (!m_firstScaleUp) {
        for (const Ref<GameObject>& b : blocks)
            if (b)
                b->transform().SetLocalPosition({});
        if (box)
            box->SetSize({1, 1});
    }
    // An even row has one more block on the right, so its centre is half a unit off: blocks at 0,
    // 1, -1 and 2 cover -1.5 to 2.5, centre 0.5.
    if (box && EvenBlocks())
        box->SetOffset(m_firstScaleUp ? Vec2{0.5f, 0} : Vec2{0, 0});
    m_first = StartCoroutine(IFirstStep());
}

void ObjectPlatformScaleUpDown::OnDestroy(DestroyReason) {
    m_first.Stop();
    Tweens::KillTarget(Key());
}

Routine ObjectPlatformScaleUpDown::IFirstStep() {
    co_await Seconds(m_firstScaleDelay);
    // With m_firstScaleUp the row begins spread out, so its first change is a fold.
    if (m_firstScaleUp)
        Fold(0);
    else
        Spread(0);
    Move(0);
}

void ObjectPlatformScaleUpDown::Spread(float delay) {
    Change(true, delay);
}

void ObjectPlatformScaleUpDown::Fold(float delay) {
    Change(false, delay);
}

void ObjectPlatformScaleUpDown::Change(bool spread, float delay) {
    for (size_t i = 0; i < blocks.size(); ++i) {
        GameObject* b = blocks[i].Get();
        if (!b)
            continue;
        // Folded blocks gather at the local origin; a block with no recorded position goes there
        // too.
        const Vec3 to = spread && i < m_blockOutPositions.size() ? m_blockOutPositions[i] : Vec3{};
        TransformTweens::LocalMove(b->transform(), to, m_scaleTime).SetDelay(delay).SetEase(Ease::Linear);
    }
    BoxCollider2D* box = m_box.Get();
    if (!box)
        return;
    Ref<BoxCollider2D> ref(box);
    const Vec2 size = spread ? Vec2{float(BlockCount()), 1} : Vec2{1, 1};
    auto self = Ref<ObjectPlatformScaleUpDown>(this);
    // The size tween carries the cycle: its completion queues the opposite change after
    // m_scaleDuration. Without a collider the method has already returned, and no further change
    // follows.
    Tweens::To([ref] { return ref ? ref->size() : Vec2{}; },
               [ref](Vec2 s) {
                   if (ref)
                       ref->SetSize(s);
               },
               size, m_scaleTime)
        .SetDelay(delay)
        .SetEase(Ease::Linear)
        .SetTarget(Key())
        .OnComplete([self, spread] {
            if (ObjectPlatformScaleUpDown* p = self.Get())
                p->Change(!spread, p->m_scaleDuration);
        });
    // An odd row is symmetric about block 0, so its offset needs no tween.
    if (EvenBlocks())
        Tweens::To([ref] { return ref ? ref->offset() : Vec2{}; },
                   [ref](Vec2 o) {
                       if (ref)
                           ref->SetOffset(o);
                   },
                   spread ? Vec2{0.5f, 0} : Vec2{0, 0}, m_scaleTime)
            .SetDelay(delay)
            .SetEase(Ease::Linear)
            .SetTarget(Key());
}

void ObjectPlatformScaleUpDown::Move(float delay) {
    // After the trip to node 1 the index is raised to 2, which wraps to 0 here, so the targets run
    // 1, 0, 1, 0.
    if (m_targetIndex > 1)
        m_targetIndex = 0;
    const Vec3 target = m_worldNodes.empty() ? transform().position() : m_worldNodes[size_t(m_targetIndex)];
    const Vec3 offset = target - transform().position();
    const Vec2 direction = offset.Magnitude() < 1e-5f ? Vec2{} : offset.xy().Normalized();
    auto self = Ref<ObjectPlatformScaleUpDown>(this);
    // The tween's value is ignored; it is a timer that sets the velocity again on each update for
    // m_moveTime seconds.
    Tweens::Virtual(0, 1, m_moveTime,
                    [self, direction](float) {
                        if (ObjectPlatformScaleUpDown* p = self.Get())
                            if (Rigidbody2D* body = p->m_rigibody.Get())
                                body->SetVelocity(direction * p->m_moveSpeed);
                    })
        .SetDelay(delay)
        .SetTarget(Key())
        .OnComplete([self] {
            ObjectPlatformScaleUpDown* p = self.Get();
            if (!p)
                return;
            // The next trip takes its direction from the position reached now and waits out the
            // pause; clearing the velocity keeps the body from drifting meanwhile.
            ++p->m_targetIndex;
            p->Move(p->m_scaleDuration);
            if (Rigidbody2D* body = p->m_rigibody.Get())
                body->SetVelocity({});
        });
}

// ---- Level-building tools

void ObjectPlatformScaleUpDown::AddBlock() {
    GameObject* container = m_blockContainer.Get();
    GameObject* source = m_blockTemplate.Get();
    if (!container || !source)
        return;
    InstantiateOptions options;
    options.parent = container;
    GameObject* block = Instantiate(*source, options);
    if (!block)
        return;
    block->SetActive(true);
    block->SetName("block-" + std::to_string(int(blocks.size()) - 1));
    // back() needs at least one slot.
    if (blocks.empty())
        blocks.emplace_back();
    blocks.back() = block;
}

void ObjectPlatformScaleUpDown::RemoveBlock() {
    if (!blocks.empty())
        if (GameObject* last = blocks.back().Get())
            Scene::Get().DestroyImmediate(last);
}

void ObjectPlatformScaleUpDown::UpdateAllBlocksPosition() {
    const int n = int(blocks.size());
    for (int i = 0; i < n; ++i) {
        GameObject* b = blocks[size_t(i)].Get();
        if (!b)
            continue;
        // Odd indices go right and even ones left: 3 gives 3 / 2 + 1 = 2, and 4 gives -2.
        const int x = i == 0 ? 0 : (i % 2 == 1 ? i / 2 + 1 : -(i / 2));
        b->transform().SetLocalPosition({float(x), 0, 0});
        if (auto* sprite = b->GetComponent<SpriteRenderer>())
            sprite->sortingOrder = n - i;
    }
}

void ObjectPlatformScaleUpDown::UpdateColliderSize() {
    if (BoxCollider2D* box = m_box.Get()) {
        box->SetOffset(EvenBlocks() ? Vec2{0.5f, 0} : Vec2{0, 0});
        box->SetSize({float(BlockCount()), 1});
    }
}

void ObjectPlatformScaleUpDown::RemoveAllBlocks() {
    for (Ref<GameObject>& b : blocks)
        b.Reset();
    // The loop relies on DestroyImmediate removing the child at once; a deferred destroy would
    // leave childCount unchanged.
    if (GameObject* container = m_blockContainer.Get())
        while (container->childCount() > 0)
            Scene::Get().DestroyImmediate(container->child(0));
}
