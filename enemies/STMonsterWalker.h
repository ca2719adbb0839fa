#pragma once
// The ground-walking kit every walking monster stands on: ground, wall and ledge rays, facing, the patrol
// step, the looping movement sound and the usual creation and death steps. The kinds differ only in the
// margins of their rays and a few forms, which each kind passes in as its WalkForm.
#include "enemies/STObjectMonster.h"
#include "platform/physics/PhysicsTypes.h"

namespace platform {
class BoxCollider2D;
}
class STObjectDealDamage;

struct WalkForm {
    // How the patrol step sets the velocity: keeping the vertical speed, or flattening it to 0.
    enum class Velocity { KeepFall, Flat };
    // Whether the movement sound stays where it started or moves with the monster.
    enum class Sound { Stays, Follows };

    float groundMargin = 0.1f; // metres added to the current half height
    float wallMargin = 0.2f;   // metres added to the half width taken at creation
    float ledgeMargin = 0.2f;  // metres added to the half height taken at creation
    float wallRayDropY = 0;    // the wall ray starts this far below the centre
    // Guarded: turning does nothing while the body is out of the simulation.
    bool guarded = true;
    // The bar group is mirrored with the monster so the bar reads left to right.
    bool mirrorsBar = true;
    Velocity velocity = Velocity::KeepFall;
    Sound sound = Sound::Stays;

    // The form of the patrolling shooters: a ledge ray a metre deep, and a bar that is never mirrored.
    static WalkForm Shooter() {
        WalkForm f;
        f.ledgeMargin = 1.0f;
        f.mirrorsBar = false;
        return f;
    }
};

class STMonsterWalker : public STObjectMonster {
public:
    // Distance the movement sound is heard within, in metres.
    static constexpr float SOUND_DISTANCE = 10;

    explicit STMonsterWalker(WalkForm form = {}) : m_form(form) {}

    int m_bodyDamage = 10; // contact damage, pushed into m_bodyDamageDealer at creation
    platform::Ref<STObjectDealDamage> m_bodyDamageDealer;
    platform::LayerMask m_groundLayer;          // floors for the ground and ledge rays
    platform::LayerMask m_wallLayer;            // walls for the wall ray
    platform::Ref<platform::GameObject> m_body; // the visible body and its damage collider, hidden at death
    platform::AssetRef m_audioDead;             // clip names
    platform::AssetRef m_audioWalk;

    int direction() const { return m_direction; }
    bool isGrounded() const { return m_isGrounded; }
    const WalkForm& form() const { return m_form; }

    void Awake() override;
    void OnDestroy(platform::DestroyReason reason) override;
    void Dead() override;
    void OnDeadFinish() override;

    bool CheckGrounded();
    bool CheckWall() const;
    bool CheckAbyss() const;
    // Faces `dir` (1 right, -1 left); without `turnAround` only the walking direction changes.
    void UpdateDirection(int dir, bool turnAround = true);
    // Faces the side the hero is on (left when he is to the left, else right).
    void FaceHero();
    // One patrol step at `speed` metres per second: turns at a wall or ledge, then walks.
    void PatrolStep(float speed);
    void StopMove();
    // Sets the horizontal speed, keeping the vertical one; a speed that is not finite is refused.
    void SetVelocityX(float vx);
    // Gives a range box the size and offset the monster's designer fields set; nothing without one.
    static void ShapeArea(platform::BoxCollider2D* area, platform::Vec2 size, platform::Vec2 offset);
    void PlaySoundWalk();
    void StopSoundWalk();
    // The "OnBounce" receiver of springs.
    void OnBounce(platform::Vec2 velocity);

    void VisitFields(platform::FieldVisitor& v) override;
    static void Reflect(platform::TypeBuilder<STMonsterWalker>& t);

protected:
    WalkForm m_form;
    platform::Ref<platform::BoxCollider2D> m_collider;
    platform::Bounds2D m_bounds; // taken once at creation; the wall and ledge rays use its half-sizes
    platform::Vec2 m_baseScale{1, 1};
    int m_direction = 1;
    bool m_isGrounded = false;
    platform::Ref<platform::GameObject> m_soundWalk;

    bool BodySimulated() const;
    // The centre of the collider's current bounds and their half-sizes.
    platform::Bounds2D CurrentBounds() const;
};
