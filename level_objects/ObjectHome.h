#pragma once
// The finish house: it opens as the hero approaches (its outer zone, ObjectHomeChild) and closes when the
// hero turns back; walking into the house itself finishes the level.
#include <string>

#include "platform/physics/Collider2D.h"
#include "platform/scene/Component.h"
#include "platform/template/ComponentRegistry.h"

namespace platform {
class SkeletonAnimation;
}

class ObjectHome : public platform::Component {
public:
    platform::Ref<platform::GameObject> m_finishPoint;
    platform::Ref<platform::GameObject> m_startFinishPont;
    platform::Ref<platform::SkeletonAnimation> m_skeleton; // "open", "open2", "close"
    std::string m_audioOpen = "door-open";
    std::string m_audioWheel = "wheel-spin";

    static void Reflect(platform::TypeBuilder<ObjectHome>& b);
    void VisitFields(platform::FieldVisitor& v) override;
    void Awake() override;
    void OnTriggerEnter2D(platform::Collider2D& other) override;
    void OnDestroy(platform::DestroyReason reason) override;

    void EnterArea();
    void ExitArea();

    bool finished() const { return m_stop; }
    bool wheelTurning() const { return bool(m_soundWheel); }

private:
    void EndWheel();
    bool m_stop = false;
    platform::Ref<platform::GameObject> m_soundWheel;
};

// The house's outer zone.
class ObjectHomeChild : public platform::Component {
public:
    platform::Ref<ObjectHome> m_home;

    void VisitFields(platform::FieldVisitor& v) override;
    void OnTriggerEnter2D(platform::Collider2D& other) override;
    void OnTriggerExit2D(platform::Collider2D& other) override;

private:
    ObjectHome* Home() const;
};
