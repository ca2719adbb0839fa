#pragma once
// The pieces the bosses put into play: a ground trail of damage pieces that strike one after another, a
// tether beam to a summoned monster that withdraws when that monster dies, a hit box built from a skeleton's
// bounding-box attachment and carried by a bone, and a summoned minion that passes every hit on to its boss.
#include <memory>

#include "enemies/STObjectMonster.h"
#include "level/DamageDealerInfo.h"
#include "platform/scene/Component.h"
#include "platform/template/FieldVisitor.h"
#include "platform/tween/TweenHandle.h"

namespace platform {
class Collider2D;
}

// One piece of a damage trail: hurts the hero who touches it while its collider is on.
class STObjectDealDamageTrailChild : public platform::Component {
public:
    void Init(int damage);
    bool ready() const { return m_ready; }
    const std::shared_ptr<DamageDealerInfo>& record() const { return m_damageDealerInfo; }

    void OnTriggerEnter2D(platform::Collider2D& other) override;

private:
    std::shared_ptr<DamageDealerInfo> m_damageDealerInfo;
    bool m_ready = false;
};

// A row of damage pieces laid out from an anchor; a piece strikes every 0.04 s moving away from the anchor,
// each dangerous for 0.02 s. The whole trail goes 3 s after Init.
class STObjectDealDamageTrail : public platform::Component {
public:
    static constexpr float STRIKE_SECONDS = 0.02f;
    static constexpr float LIFE_SECONDS = 3;
    static constexpr float SOUND_DISTANCE = 10;

    platform::Ref<platform::Transform> m_right; // the anchor the pieces are laid out under
    platform::AssetRef m_effect;                // one piece: an STObjectDealDamageTrailChild and a collider
    float m_effectDistance = 1;                 // metres between pieces
    platform::AssetRef m_audioExplode;

    // `direction` 1 lays the pieces out to the right of the anchor, -1 to the left.
    void Init(platform::LayerMask enemyContactFilter,
              const std::shared_ptr<DamageDealerInfo>& damageDealerInfor, int maxQuantity, int direction);

    void VisitFields(platform::FieldVisitor& v) override;

private:
    int m_childCount = 0;
    platform::LayerMask m_enemyContactFilter;
    std::shared_ptr<DamageDealerInfo> m_damageDealerInfor;
    int m_direction = 1;
    platform::Routine ISpreadOut();
};

// A tether beam from a point to a summoned monster: it grows to its length, follows its start and shrinks
// away when that monster dies.
class STObjectMagicLine : public platform::Component {
public:
    float m_spreadOutTime = 1;   // seconds to grow
    float m_spreadInTime = 0.5f; // seconds to shrink away

    void Init(platform::Transform* start, platform::Transform* end);
    float targetScaleX() const { return m_targetScaleX; }

    void Awake() override;
    void OnDestroy(platform::DestroyReason reason) override;
    void Update(float dt) override;
    void VisitFields(platform::FieldVisitor& v) override;

private:
    platform::Ref<platform::Transform> m_start, m_end;
    float m_baseScaleY = 1;
    float m_targetScaleX = 0;
    platform::TweenHandle m_tween;

    void Grow();
    void Shrink();
    void SetLength(float x);
};

// A trigger collider shaped like a skeleton's bounding-box attachment, carried along by the bone of the same
// name (the slot, the attachment and the bone share one name).
class BodyBoundingBox : public platform::Component {
public:
    std::string m_boneFollow;

    // False when the slot, its bounding box or the skeleton is missing.
    bool SetupCollider();
    void VisitFields(platform::FieldVisitor& v) override;
};

// A boss's summoned minion: a monster whose every hit also strikes its boss, capped at the minion's own hit
// points before the hit.
class STMonsterScarecrow : public STObjectMonster {
public:
    platform::AssetRef m_audioDead;
    platform::Ref<platform::Collider2D> m_collider;
    platform::Ref<STObjectInteractive> Boss; // set by the boss that summons it

    void OnHit(const std::shared_ptr<DamageDealerInfo>& attackerInfor) override;
    void Dead() override;
    void OnDeadFinish() override;
    void VisitFields(platform::FieldVisitor& v) override;
};
