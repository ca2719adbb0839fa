#pragma once
// The popup of a won level whose frontier offers the lucky wheel: the star total, the way on or home, the
// win jingle over the level music and, 5.5 s later, the win music.
#include "meta/PopupLevelEnd.h"

class PopupSpin;

class PopupWin : public PopupLevelEnd {
public:
    static constexpr float MUSIC_DELAY = 5.5f;  // seconds of real time after the jingle
    static constexpr float BUTTONS_DELAY = 1.f; // until the wheel's place shows the buttons

    platform::Ref<platform::Button> m_buttonSpin;

    void Awake() override;
    void VisitFields(platform::FieldVisitor& v) override;
    static void Reflect(platform::TypeBuilder<PopupWin>& t);

    // Where the hub parks its pointing hand.
    platform::Transform* GetSpinButton() const;
    // Points the hand at this popup's button after `delay` seconds of real time.
    platform::Routine TutorialHand(float delay);

    bool hasWheel() const;

protected:
    bool JingleOnMusicChannel() const override { return false; }
    platform::Routine IShown() override;

private:
    platform::Ref<PopupSpin> m_wheel;
};
