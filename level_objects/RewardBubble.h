#pragma once
// What every winged reward bubble of a level shares (the rewarded-video bubbles, the gold potion and the
// try-on bubbles): a bubble marked free opens at the hero's first touch; any other asks for a rewarded video
// of its own placement and opens only after a video that rewarded the viewer. One contact at a time: while a
// video is asked for, or once the bubble is claimed, further touches do nothing, so a bubble never asks for
// two videos and never grants twice. A video that ends without its reward leaves the bubble as it was.
#include <string>

#include "platform/anim/SkeletonAnimation.h"
#include "platform/physics/Collider2D.h"
#include "platform/routine/Routine.h"
#include "platform/scene/Component.h"
#include "platform/template/FieldVisitor.h"

class RewardBubble : public platform::Component {
public:
    enum class State { Shown, Asking, Claiming, Opened };

    bool m_isFree = false;                                   // level data: opens without a video
    platform::Ref<platform::SkeletonAnimation> m_background; // the bubble with its wings
    platform::Ref<platform::GameObject> m_iconAds; // the video mark, shown on bubbles that are not free
    platform::AssetRef m_explodeEff;               // the burst when the bubble opens (optional)
    std::string m_audioEatItem;                    // the opening sound

    void VisitFields(platform::FieldVisitor& v) override;
    void Awake() override;
    void Start() override;
    void Update(float dt) override;
    void OnTriggerEnter2D(platform::Collider2D& other) override { Touch(other); }

    // Whether the bubble takes this contact and opens (free) or asks for its video.
    void Touch(platform::Collider2D& other);
    State state() const { return m_state; }
    bool isFree() const { return m_isFree; }
    // Loops "Free-form" or "Try-form" on the wings and shows the video mark only when not free.
    void UpdateForm();

protected:
    // The placement of the rewarded video this bubble asks for.
    virtual std::string Placement() const = 0;
    // The contacts this bubble answers: by default the hero's body collider.
    virtual bool Accepts(const platform::Collider2D& other) const;
    // False while there is nothing the bubble could give; it then asks for no video.
    virtual bool Offered() const { return true; }
    // After a video that rewarded the viewer, before the wings close (analytics, the controls back).
    virtual void AfterVideo() {}
    // Gives the reward; the bubble is opened from here on.
    virtual void Open() = 0;
    // The first-run set-up of a subclass, before the form is set.
    virtual void Prepare() {}
    // Whether the bubble shows its "token" child until the reward is given.
    virtual bool HasToken() const { return true; }
    // Frames the form waits for after the first run (the rewarded-video bubbles wait three).
    virtual int FormDelayFrames() const { return 0; }

    // The "token" child, hidden when the reward is given (shown from the start on bubbles that are not free).
    platform::Ref<platform::GameObject> m_adsTokenIcon;
    platform::Ref<platform::Collider2D> m_boxCollider2D;
    void HideToken();
    // The burst effect at the bubble, unrotated, under its parent.
    void Burst();

private:
    void OpenNow();
    void Rewarded();
    platform::Routine IForm(int frames);
    State m_state = State::Shown;
    int m_askedFrame = 0;
};
