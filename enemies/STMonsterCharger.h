#pragma once
// A monster that waits for the hero to come into its range and then charges along the floor until it
// strikes a wall; with the hero still in range it charges again as soon as the last charge is over. The
// bone pig and the rock baldur are its two kinds: each states its rest, its charge and its animations.
#include "enemies/STMonsterWalker.h"

namespace platform {
class TrackEntry;
}

class STMonsterCharger : public STMonsterWalker {
public:
    explicit STMonsterCharger(WalkForm form = {}) : STMonsterWalker(form) {}

    float m_runSpeed = 3; // charge speed
    platform::Vec2 m_activeRangeSize{1, 1};
    platform::Vec2 m_activeRangeOffset{0, 0};
    float m_shakeCameraDistance = 10; // a wall crash shakes the camera only with the hero this close
    platform::Ref<platform::BoxCollider2D> m_activeRangeCollider;
    platform::AssetRef m_audioRun;
    platform::AssetRef m_audioHitWall;

    bool moving() const { return m_moving; }
    bool playerInRange() const { return m_playerInRange; }

    void Awake() override;
    void OnResumeAfterHit() override {}
    void AttackComplete() override;
    void PlayerInRange(const platform::Ref<platform::Collider2D>& other) override;
    void PlayerOutRange(const platform::Ref<platform::Collider2D>& other) override;
    void StartBehaviour() override;
    void PauseBehaviour() override;

    void VisitFields(platform::FieldVisitor& v) override;

protected:
    bool m_moving = false;
    bool m_playerInRange = false;

    // Where the kinds differ: what they do between charges, and their animation ends.
    virtual void Rest() {}
    virtual bool CanDetect() const { return true; }
    virtual void OnAnimComplete(platform::TrackEntry&) {}

    // Faces the hero: left when he stands to its left, else right.
    void Loop(std::string_view animation, bool loop = true);
    // Restarts the movement loop with another clip.
    void SwitchMoveSound(const platform::AssetRef& clip);
    // The crash into a wall: its sound, and the strong shake when the hero is near.
    void WallCrash();
    void SetRangeActive(bool active);
};
