#pragma once
// A row of one-unit blocks that shuttles between where it stands and `endPosition` and, on the same rhythm,
// folds its blocks into the centre one and spreads them out again, so the surface the hero can stand on grows
// and shrinks. It runs on its own from the start of the level.
#include <vector>

#include "platform/math/Vector.h"
#include "platform/physics/BoxCollider2D.h"
#include "platform/physics/Rigidbody2D.h"
#include "platform/routine/Routine.h"
#include "platform/scene/Component.h"
#include "platform/template/ComponentRegistry.h"
#include "platform/template/FieldVisitor.h"

class ObjectPlatformScaleUpDown : public platform::Component {
public:
    int m_quantity = 3;
    bool m_firstScaleUp = false;
    float m_firstScaleDelay = 2;
    float m_scaleDuration = 5;
    float m_scaleTime = 1;
    float m_moveTime = 1;
    platform::Ref<platform::GameObject> m_blockContainer;
    platform::Ref<platform::GameObject> m_blockTemplate;
    platform::Ref<platform::Rigidbody2D> m_rigibody;
    platform::Ref<platform::BoxCollider2D> m_box;
    std::vector<platform::Ref<platform::GameObject>> blocks{platform::Ref<platform::GameObject>()};
    platform::Vec3 endPosition{};

    void VisitFields(platform::FieldVisitor& v) override;
    void Awake() override;
    void Start() override;
    void OnDestroy(platform::DestroyReason reason) override;
    static void Reflect(platform::TypeBuilder<ObjectPlatformScaleUpDown>& b);

    // Level-building tools.
    void AddBlock();
    void RemoveBlock();
    // Block 0 in the middle, then one to the right, one to the left, and so on: 0, 1, -1, 2, -2 ...
    void UpdateAllBlocksPosition();
    void UpdateColliderSize();
    void RemoveAllBlocks();

    const std::vector<platform::Vec3>& worldNodes() const { return m_worldNodes; }
    int targetIndex() const { return m_targetIndex; }
    float moveSpeed() const { return m_moveSpeed; }

private:
    platform::Routine IFirstStep();
    void Spread(float delay);
    void Fold(float delay);
    // Folding and spreading share everything but where the blocks go and how big the collider gets.
    void Change(bool spread, float delay);
    void Move(float delay);
    int BlockCount() const;
    bool EvenBlocks() const { return BlockCount() % 2 == 0; }
    uint64_t Key() const;

    std::vector<platform::Vec3> m_worldNodes;
    std::vector<platform::Vec3> m_blockOutPositions;
    int m_targetIndex = 1;
    float m_distance = 0;
    float m_moveSpeed = 0;
    platform::RoutineHandle m_first;
};
