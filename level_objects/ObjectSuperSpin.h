#pragma once
// A token that makes the lucky wheel after this level its special one.
#include <string>

#include "platform/physics/Collider2D.h"
#include "platform/scene/Component.h"
#include "platform/template/FieldVisitor.h"

class ObjectSuperSpin : public platform::Component {
public:
    std::string m_collectSound = "reward-claim";
    platform::AssetRef m_sprite;

    void VisitFields(platform::FieldVisitor& v) override;
    void OnTriggerEnter2D(platform::Collider2D& other) override;

private:
    bool m_taken = false;
};

// A quest item: the first contact completes its objective of the level's quest.
class ObjectDragonEgg : public platform::Component {
public:
    void OnTriggerEnter2D(platform::Collider2D& other) override;
    bool claimed() const { return m_claimed; }

private:
    bool m_claimed = false;
};
