/*
 * Moves the bubble one path point at a time. The hero touching the child's trigger calls
 * MoveToNextPoint, which starts ILeg, and m_fleeing stays true until that leg ends so that two
 * legs cannot overlap.
 */
#include "level_objects/ObjectAdsPath.h"

#include "level_objects/LevelObjectHelpers.h"
#include "platform/scene/Scene.h"
#include "platform/tween/TransformTweens.h"

using namespace platform;

void ObjectAdsPath::VisitFields(FieldVisitor& v) {
    AdsBubble::VisitFields(v);
    v.Field("m_path", m_path);
    v.Field("m_virtualCam", m_virtualCam);
    v.Field("m_moveTime", m_moveTime);
}

void ObjectAdsPath::Prepare() {
    UpdateSprite();
    m_pointIndex = 0;
    m_vision = gameObject().FindChild("vision");
}

void ObjectAdsPath::MoveToNextPoint() {
    if (m_fleeing || m_pointIndex >= int(m_path.size()) || state() != State::Shown)
        return;
    StartCoroutine(ILeg());
}

Routine ObjectAdsPath::ILeg() {
    m_fleeing = true;
    if (GameObject* vision = m_vision.Get())
        vision->SetActive(false);
    m_arrived = false;
    Ref<ObjectAdsPath> self = this;
    TransformTweens::Move(transform(), m_path[size_t(m_pointIndex)], m_moveTime).OnComplete([self] {
        if (ObjectAdsPath* bubble = self.Get())
            bubble->m_arrived = true;
    });
    // The camera is for long legs: at 3 seconds per leg it shows for about the last 2, and a leg
    // that ends within the first second never turns it on.
    co_await Seconds(1);
    if (GameObject* cam = m_virtualCam.Get(); cam && !m_arrived)
        cam->SetActive(true);
    co_await Until([this] { return m_arrived; });
    if (GameObject* vision = m_vision.Get())
        vision->SetActive(true);
    if (GameObject* cam = m_virtualCam.Get())
        cam->SetActive(false);
    // Counted on arrival, so with two points the index reaches 2 after the second leg and
    // MoveToNextPoint then refuses.
    ++m_pointIndex;
    m_fleeing = false;
}

void ObjectAdsPathChild::Awake() {
    if (!m_parent)
        m_parent = gameObject().GetComponentInParent<ObjectAdsPath>();
}

void ObjectAdsPathChild::OnTriggerEnter2D(Collider2D& other) {
    if (ObjectAdsPath* bubble = m_parent.Get(); bubble && LevelObjects::IsPlayer(other))
        bubble->MoveToNextPoint();
}
