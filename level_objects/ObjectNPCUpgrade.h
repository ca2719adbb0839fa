#pragma once
// The upgrade master: greets the hero once, turns to face him from then on, and opens the upgrade popup as
// often as the level binds it to, one at a time.
#include "level_objects/ObjectNPC.h"

class ObjectNPCUpgrade : public ObjectNPC {
public:
    enum class FaceDirection { L = -1, R = 1 };

    std::string m_audioHello;
    FaceDirection _initFaceDirection = FaceDirection::R;
    platform::Ref<platform::GameObject> _faceTrans; // the point the hero's side is judged from

    void VisitFields(platform::FieldVisitor& v) override;
    static void Reflect(platform::TypeBuilder<ObjectNPCUpgrade>& t);
    void Awake() override;
    void Start() override;
    void Update(float dt) override;
    void PlayerIn(platform::Collider2D& other) override;
    void OpenUpgradeMenu();

    FaceDirection faceDirection() const { return _faceDirection; }
    bool opened() const { return m_opened; }
    // The face animation that looks toward `direction` ("R" or "L"; mirrored when the trader is turned).
    std::string FaceAnimation(FaceDirection direction) const;

private:
    platform::Ref<platform::SkeletonAnimation> m_face;
    platform::Ref<platform::GameObject> _playerTrans;
    FaceDirection _faceDirection = FaceDirection::R;
    bool _isHello = false;
    bool m_opened = false;
};
