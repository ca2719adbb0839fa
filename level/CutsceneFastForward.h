#pragma once
// The hold-to-skip button the overlay shows for a cutscene seen before: held until its bar fills, it skips
// the cutscene. One skip each time the button is shown.
#include "platform/template/FieldVisitor.h"
#include "platform/tween/TweenHandle.h"
#include "platform/ui/UIBehaviour.h"

namespace platform {
class Image;
}

class CutsceneFastForward : public platform::UIBehaviour {
public:
    float m_condition = 10; // seconds of holding
    platform::Ref<platform::Image> m_process;
    platform::Ref<platform::GameObject> m_arrow;

    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    void VisitFields(platform::FieldVisitor& v) override;
    bool ReceivesPointerEvents() const override { return true; }
    void OnPointerDown(const platform::PointerEvent& e) override;
    void OnPointerUp(const platform::PointerEvent& e) override;

    bool skiping() const { return m_skiping; }
    bool skiped() const { return m_skiped; }
    float fill() const;

private:
    void Reset(bool clearSkip);
    void ShowBar(bool on);
    void OnFilled();

    bool m_skiping = false;
    bool m_skiped = false;
    platform::TweenHandle m_tweener;
};
