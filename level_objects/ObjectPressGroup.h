#pragma once
// One button of the level's ordered row: only the button whose turn it is shows; pressing it sends its key
// and, once it is down, passes the turn to the next place (wrapping after the last).
#include <string>

#include "platform/event/Event.h"
#include "platform/physics/Collider2D.h"
#include "platform/scene/Component.h"
#include "platform/template/ComponentRegistry.h"

namespace platform {
class SkeletonAnimation;
}

class ObjectPressGroup : public platform::Component {
public:
    std::string m_key;
    int m_priority = 0;
    bool m_delayExcute = false;
    platform::Ref<platform::SkeletonAnimation> m_button;
    std::string m_audio = "button-click";

    static int m_turn;
    static int m_total;
    static platform::Event<> updateEvt;

    static void Reflect(platform::TypeBuilder<ObjectPressGroup>& b);
    void VisitFields(platform::FieldVisitor& v) override;
    void Awake() override;
    void Start() override;
    void OnEnable() override;
    void OnTriggerEnter2D(platform::Collider2D& other) override;
    void ResetState() {}

    bool busy() const { return m_on; }

private:
    platform::Routine IDelayUp();
    void ShowForTurn();
    bool m_on = false;
};
