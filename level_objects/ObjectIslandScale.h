#pragma once
// Rider-driven and self-running platform arrangements.
//
// The balance scale: two floors hang from a beam by ropes over two pulleys. The side with more riders sinks
// and the other rises until the rising floor is half a unit below the beam; with equal weight both drift back
// to where they started. Speeds are in tenths of a world unit per second.
//
// The floating island chain: islands travel one after another at a constant speed along a path of nodes; at
// the end of the path an island shakes, drops the hero and reappears at the start (or, on a looping chain,
// travels straight on to the first node).
#include <vector>

#include "platform/math/Vector.h"
#include "platform/physics/BoxCollider2D.h"
#include "platform/physics/Collider2D.h"
#include "platform/physics/Rigidbody2D.h"
#include "platform/render/SpriteRenderer.h"
#include "platform/routine/Routine.h"
#include "platform/scene/Component.h"
#include "platform/template/ComponentRegistry.h"
#include "platform/template/FieldVisitor.h"

class PlatformCatcher;
class STPlatformCatcher;

class ObjectIslandScaleFloor : public platform::Component {
public:
    platform::LayerMask m_layerMask{~0u};
    platform::Ref<platform::Collider2D> m_collider;
    float m_offset = 0.1f;
    // Colliders crossed by a line just above the floor's top in the last physics step.
    int childCount = 0;

    void VisitFields(platform::FieldVisitor& v) override;
    void Awake() override;
    void FixedUpdate(float dt) override;

private:
    platform::Ref<PlatformCatcher> m_platformCatcher;
};

class ObjectIslandScale : public platform::Component {
public:
    float m_leftSize = 3;
    float m_rightSize = 3;
    float m_moveSpeed = 5;
    float m_revertSpeed = 2;
    platform::Ref<ObjectIslandScaleFloor> m_leftFloor;
    platform::Ref<ObjectIslandScaleFloor> m_rightFloor;
    platform::Ref<platform::SpriteRenderer> m_leftRope;
    platform::Ref<platform::SpriteRenderer> m_rightRope;
    platform::Ref<platform::SpriteRenderer> m_centerRope;
    platform::Ref<platform::GameObject> m_leftCircle;
    platform::Ref<platform::GameObject> m_rightCircle;
    platform::Ref<platform::BoxCollider2D> m_leftCollider;
    platform::Ref<platform::BoxCollider2D> m_rightCollider;

    void VisitFields(platform::FieldVisitor& v) override;
    void Awake() override;
    void Start() override;
    void FixedUpdate(float dt) override;
    static void Reflect(platform::TypeBuilder<ObjectIslandScale>& b);

    // Level-building tools; the first three also run when the level starts.
    void UpdateRopePosition();
    void UpdateRopeLenght();
    void UpdatePulleyPosition();
    void UpdateLeftSize();
    void UpdateRightSize();

    int weightRate() const { return m_weightRate; }
    platform::Vec3 leftStart() const { return m_leftStartPos; }
    platform::Vec3 rightStart() const { return m_rightStartPos; }

private:
    void Tip(platform::Rigidbody2D& sinking, platform::Rigidbody2D& rising, float dt, float turn);
    void DriftBack(float dt);
    void TurnPulleys(float degrees);
    static void SizeFloor(ObjectIslandScaleFloor* floor, platform::BoxCollider2D* box, float size);

    platform::Ref<platform::Rigidbody2D> m_leftRigidbody;
    platform::Ref<platform::Rigidbody2D> m_rightRigidbody;
    platform::Vec3 m_leftStartPos{};
    platform::Vec3 m_rightStartPos{};
    int m_weightRate = 0;
};

class ObjectInfinityIsland;

class ObjectIslandInfinityChild : public platform::Component {
public:
    float m_speed = 3;

    void VisitFields(platform::FieldVisitor& v) override;
    void Update(float dt) override;

    void Init(ObjectInfinityIsland& parent, int startIndex);
    // Brings the island back to the start of the path after its end-of-path shake.
    platform::Routine VibrateComplete();

    bool moving() const { return m_moving; }
    int passedIndex() const { return m_passedIndex; }
    int targetIndex() const { return m_targetIndex; }

private:
    void Aim(int from, int to);
    void PlayGear(bool on);
    void ArriveAt(int node);

    std::vector<platform::Vec3> m_path;
    int m_passedIndex = 0;
    int m_targetIndex = 1;
    bool m_moving = false;
    platform::Vec3 m_moveDirection{};
    platform::Ref<ObjectInfinityIsland> m_parent;
    bool m_loop = false;
};

class ObjectInfinityIsland : public platform::Component {
public:
    platform::Ref<platform::GameObject> m_child;
    platform::Ref<platform::GameObject> m_islandContainer;
    platform::Ref<platform::GameObject> m_rope;
    platform::Ref<platform::GameObject> m_ropeContainer;
    platform::Ref<platform::GameObject> startPoint;
    platform::Ref<platform::GameObject> endPoint;
    float islandSpeed = 1;
    std::string key;
    bool loop = false;
    std::vector<platform::Vec3> localNodes{platform::Vec3{}};
    std::vector<platform::Ref<platform::GameObject>> islands{platform::Ref<platform::GameObject>()};
    std::vector<int> childStartIndexs{0};

    void VisitFields(platform::FieldVisitor& v) override;
    void Awake() override;
    void Start() override;
    static void Reflect(platform::TypeBuilder<ObjectInfinityIsland>& b);

    const std::vector<platform::Vec3>& worldNode() const { return m_worldNodes; }

    // Level-building tools.
    void UpdateAllIslandPos();
    void UpdateRopes();
    void AddIsland();
    void RemoveIsland();
    void UpdateStartEndPos();
    void RemoveAllIslands();
    int GetIslandAmount() const;

private:
    std::vector<platform::Vec3> m_worldNodes;
};
