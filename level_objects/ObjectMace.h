#pragma once
// The crusher: a heavy head on a chain that drops onto the floor below it and winds back up. The hero
// walking into its detection box sets it off after m_timeWaitStart (trembling first when m_alwaysShake);
// with a trigger key it drops at once on each true key that finds it at rest. The head hurts on every
// entry, on the heart path (older) or the hit-point path (current). A crusher with no floor under its head
// never moves, and one destroyed in mid-cycle stops its sound and its tweens.
#include <string>

#include "level/GameController.h"
#include "level_objects/HazardDamage.h"
#include "platform/physics/BoxCollider2D.h"
#include "platform/render/SpriteRenderer.h"
#include "platform/routine/Routine.h"
#include "platform/scene/Component.h"
#include "platform/template/ComponentRegistry.h"
#include "platform/template/FieldVisitor.h"
#include "platform/tween/TweenHandle.h"

class MaceCrusher : public platform::Component {
public:
    float m_timeWaitStart = 2;
    float m_timeMove = 2;
    float m_timeWaitEnd = 2;
    std::string m_triggerKey;
    std::string m_ease; // an ease name; empty takes the tweens' default
    platform::Ref<platform::Transform> m_body;
    platform::Ref<platform::SpriteRenderer> m_line;
    platform::LayerMask m_layer;
    std::string m_audioOpen;
    std::string m_audioActive;
    bool m_alwaysShake = false;

    bool AlwaysShake() const { return m_alwaysShake; }
    bool atRest() const { return m_stop; }
    bool hasFloor() const { return m_hasEnd; }
    platform::Vec2 endPosition() const { return m_endPos; }
    platform::Vec2 startPosition() const { return m_startPos; }
    // The looping sound while the head moves, or null.
    platform::GameObject* sound() const { return m_sound.Get(); }

    void Start() override;
    void OnDestroy(platform::DestroyReason reason) override;
    void OnTriggerEnter2D(platform::Collider2D& other) override;
    void OnTriggerExit2D(platform::Collider2D& other) override;
    // A drop without the return: the head goes down and stays.
    void MoveByTrigger();
    void VisitFields(platform::FieldVisitor& v) override;
    static void Reflect(platform::TypeBuilder<MaceCrusher>& b);

private:
    void OnTrigger(const std::string& key, bool state);
    platform::Routine IWait();
    platform::Routine IWaitEnd();
    void Drop();
    platform::TweenHandle BuildDrop(bool withReturn);
    void OnImpact();
    void StartLoopSound();
    void StopLoopSound();
    void StopTrembling();

    platform::Vec2 m_startPos, m_endPos;
    bool m_hasEnd = false;
    platform::TweenHandle m_tween;
    bool m_shake = false;
    platform::Ref<platform::GameObject> m_sound;
    float m_range = 0;
    bool m_stop = true;
    platform::TweenHandle m_hShakeTween;
    platform::Vec3 m_restPosition;
    bool m_activeByTrigger = false;
};

class ObjectMace : public MaceCrusher {};

class STObjectMace : public MaceCrusher {
public:
    int m_playerDamage = 20;
    int m_monsterDamage = 10;
    int GetDamage(bool toPlayer) const { return toPlayer ? m_playerDamage : m_monsterDamage; }
    void VisitFields(platform::FieldVisitor& v) override;
};

// The head's trigger, with a point effector that pushes bodies away unless the crusher trembles.
class MaceHead : public platform::Component {
public:
    platform::Ref<MaceCrusher> m_parent;
    void Start() override;
    void VisitFields(platform::FieldVisitor& v) override;
};

class ObjectMaceChild : public MaceHead {
public:
    int m_damage = 1;
    void OnTriggerEnter2D(platform::Collider2D& other) override;
    void VisitFields(platform::FieldVisitor& v) override;
};

class STObjectMaceChild : public MaceHead {
public:
    Hazards::DamageRecord m_damageDealerInfor;
    void Start() override;
    void OnTriggerEnter2D(platform::Collider2D& other) override;
};
