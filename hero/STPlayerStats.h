#pragma once
// The hero's animator facade. Every presentation flag (standing, on a wall, hurt, dashing, fighting, dead,
// finished, blinking) lives in a named animator parameter and is read back from it, so the animator is the
// one store of those flags. It also holds the hero's state machine, the equipped weapon and the hero's
// parent for the other components.
#include <memory>
#include <string>

#include "level/LevelEnums.h"
#include "platform/animator/Animator.h"
#include "platform/fsm/StateMachine.h"
#include "platform/scene/Component.h"

class Weapon;

class STPlayerStats : public platform::Component {
public:
    using Machine = platform::StateMachine<STPlayerState, std::string>;

    static constexpr const char* M_VARIABLE_FIGHT = "Fight";
    static constexpr const char* M_VARIABLE_IS_FIGHT = "IsFight";
    static constexpr const char* M_VARIABLE_IS_GROUND = "IsGround";
    static constexpr const char* M_VARIABLE_SPEED_X = "SpeedX";
    static constexpr const char* M_VARIABLE_SPEED_Y = "SpeedY";
    static constexpr const char* M_VARIABLE_HURT = "Hurt";
    static constexpr const char* M_VARIABLE_IS_HURT = "IsHurt";
    static constexpr const char* M_VARIABLE_HURT_INDEX = "HurtIndex";
    static constexpr const char* M_VARIABLE_IS_DEAD = "IsDead";
    static constexpr const char* M_VARIABLE_JUMP = "Jump";
    static constexpr const char* M_VARIABLE_JUMP_INDEX = "JumpIndex";
    static constexpr const char* M_VARIABLE_DASH = "Dash";
    static constexpr const char* M_VARIABLE_IS_DASH = "IsDash";
    static constexpr const char* M_VARIABLE_FLIP = "Flip";
    static constexpr const char* M_VARIABLE_IS_WALL = "IsWall";
    static constexpr const char* M_VARIABLE_IS_FINISH = "IsFinish";
    static constexpr const char* M_VARIABLE_IS_BLINK = "IsBlink";
    static constexpr const char* M_VARIABLE_DEAD = "Dead";
    static constexpr const char* M_VARIABLE_FINISH = "Finish";

    platform::Ref<platform::Animator> m_animator;
    platform::Ref<platform::Transform> parent; // the hero object's parent, taken at creation
    std::shared_ptr<Machine> fsm;              // set by the controller when it builds the machine
    platform::Ref<Weapon> weapon;
    bool isMove = false; // the animator is in its "Run" state

    // Flags read back from the animator (false without one).
    bool isGround() const { return GetBool(M_VARIABLE_IS_GROUND); }
    bool isWall() const { return GetBool(M_VARIABLE_IS_WALL); }
    bool isHurt() const { return GetBool(M_VARIABLE_IS_HURT); }
    bool isDash() const { return GetBool(M_VARIABLE_IS_DASH); }
    bool isFight() const { return GetBool(M_VARIABLE_IS_FIGHT); }
    bool isDead() const { return GetBool(M_VARIABLE_IS_DEAD); }
    bool isBlink() const { return GetBool(M_VARIABLE_IS_BLINK); }
    bool isFinish() const { return GetBool(M_VARIABLE_IS_FINISH); }
    float speedX() const;
    float speedY() const;

    void SetIsGround(bool v) { SetBool(M_VARIABLE_IS_GROUND, v); }
    void SetIsWall(bool v) { SetBool(M_VARIABLE_IS_WALL, v); }
    void SetIsHurt(bool v) { SetBool(M_VARIABLE_IS_HURT, v); }
    void SetIsDead(bool v) { SetBool(M_VARIABLE_IS_DEAD, v); }
    void SetIsDash(bool v) { SetBool(M_VARIABLE_IS_DASH, v); }
    void SetIsFight(bool v) { SetBool(M_VARIABLE_IS_FIGHT, v); }
    void SetIsBlink(bool v) { SetBool(M_VARIABLE_IS_BLINK, v); }
    void SetSpeedX(float v);
    void SetSpeedY(float v);
    // Sets "JumpIndex" and fires "Jump".
    void SetJumpIndex(int index);
    // Sets "IsFinish" and fires "Finish".
    void SetIsFinish(bool v);

    void Fight();
    void Hurt();
    void Dash();
    void Dead();
    void Finish();
    void Jump(int index);
    void Flip();
    // For animation events only.
    void ResetFire();
    void ClearTriggerFire();

    // Destroys the previously equipped weapon's object and initialises the new one with the hero.
    void UpdateWeapon(platform::GameObject* go);

    void Awake() override;
    void VisitFields(platform::FieldVisitor& v) override;

private:
    platform::Animator* Anim() const;
    bool GetBool(const char* name) const;
    void SetBool(const char* name, bool value);
    void SetTrigger(const char* name);
};
