#pragma once
// A gem hidden until every key of its list has arrived on the trigger bus; it then appears, and the hero
// touching it sends its own key.
#include <string>
#include <vector>

#include "level_objects/LevelObjectHelpers.h"
#include "platform/physics/Collider2D.h"
#include "platform/scene/Component.h"

namespace platform {
class SkeletonAnimation;
}

class ObjectCrystal : public platform::Component {
public:
    std::string m_sendKey;
    std::vector<std::string> m_key;
    platform::Ref<platform::GameObject> m_skeletonObject;
    platform::Ref<platform::GameObject> m_effect;
    platform::Ref<platform::GameObject> m_arrow;
    std::string m_gemAppear = "platform-appear";
    std::string m_gemCollect = "collect-gem";

    void VisitFields(platform::FieldVisitor& v) override;
    void Awake() override;
    void FixedUpdate(float dt) override;
    void OnTriggerEnter2D(platform::Collider2D& other) override { m_heroInside += HeroCount(other); }
    void OnTriggerExit2D(platform::Collider2D& other) override { m_heroInside -= HeroCount(other); }

    bool canBeCollected() const { return m_canBeCollected; }
    size_t keysLeft() const { return m_key.size(); }

private:
    static int HeroCount(const platform::Collider2D& other);
    platform::Routine IAppear();
    void Collect();
    platform::Ref<platform::SkeletonAnimation> m_skeleton;
    bool m_canBeCollected = false;
    int m_heroInside = 0;
};
