#pragma once
// One of the level's stars. Its identifier is its place in the order the level's stars are created; a
// star won in an earlier play shows greyed and adds nothing when taken again.
#include <string>

#include "platform/physics/Collider2D.h"
#include "platform/scene/Component.h"

namespace platform {
class Drawable;
}

class STObjectStar : public platform::Component {
public:
    static constexpr int SCORE = 500;

    platform::Ref<platform::Drawable> m_starIcon;
    platform::Ref<platform::GameObject> m_blingEffect;
    platform::Ref<platform::GameObject> m_text;
    std::string m_audio = "collect-gem";
    int starID = -1;

    void VisitFields(platform::FieldVisitor& v) override;
    void Awake() override;
    void OnTriggerEnter2D(platform::Collider2D& other) override;
    void OnDestroy(platform::DestroyReason reason) override;
    void DoTrigger();

    bool collected() const { return m_collected; }

private:
    bool m_stop = false;
    bool m_collected = false;
    std::string m_currentLevelWorld;
};
