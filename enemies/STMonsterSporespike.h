#pragma once
// The sporespike: a wanderer that blows up when it dies. At its dead animation's "explode" event it swells
// to m_explodeRadius times its size and its touch turns into a heavy hit; "end" closes the blast.
#include "enemies/STMonsterUndeadWanderer.h"
#include "platform/routine/Routine.h"

namespace platform {
class CircleCollider2D;
class TrackEntry;
struct AnimationEvent;
} // namespace platform

class STMonsterSporespike : public STMonsterUndeadWanderer {
public:
    int m_explodeDamage = 30;                                    // touch damage once it explodes
    float m_explodeRadius = 3;                                   // the scale factor it swells to
    float m_explodeTime = 0.5f;                                  // seconds of the swelling
    platform::Ref<platform::CircleCollider2D> m_boxHitter;       // switched on when the swelling ends
    platform::Ref<platform::CircleCollider2D> m_explodeCollider; // the blast, from "explode" to "end"
    platform::AssetRef m_audioExplode;

    float currentExplodeRadius() const { return m_currentExplodeRadius; }

    void Awake() override;
    void Dead() override;

    void VisitFields(platform::FieldVisitor& v) override;
    static void Reflect(platform::TypeBuilder<STMonsterSporespike>&) {}

private:
    float m_currentExplodeRadius = 1;

    void OnAnimEvent(platform::TrackEntry& entry, const platform::AnimationEvent& e);
    platform::Routine ISwell(platform::Vec3 startScale);
};
