#pragma once
// A checkpoint: the hero touching it saves where it revives, lights the checkpoint, may release a heal orb
// and, once per level, offers the checkpoint reward. On a revival at it, the objects of its reset list go
// back to where they stood when the level began.
#include <string>
#include <vector>

#include "platform/math/Quaternion.h"
#include "platform/math/Vector.h"
#include "platform/physics/Collider2D.h"
#include "platform/scene/Component.h"
#include "platform/template/FieldVisitor.h"

namespace platform {
class SkeletonAnimation;
}

class ObjectSavePoint : public platform::Component {
public:
    struct ObjectCache {
        platform::Vec3 position;
        platform::Quat rotation;
        platform::Vec3 scale{1, 1, 1};
        bool valid = false;
    };

    std::vector<platform::Ref<platform::GameObject>> m_resetObjects;
    platform::Ref<platform::SkeletonAnimation> m_skeleton; // "idle", "on", "on_loop"
    platform::Ref<platform::GameObject> m_effect;
    platform::Ref<platform::GameObject> m_text;
    std::string m_audio = "checkpoint";
    int m_healValue = 0; // hearts of the run the heal orb gives; 0: no orb
    platform::AssetRef m_objectHeal;
    bool m_invisible = false;
    bool m_hasReward = false;
    platform::Ref<platform::GameObject> m_chestIcon;

    void VisitFields(platform::FieldVisitor& v) override;
    void Awake() override;
    void Start() override;
    void OnTriggerEnter2D(platform::Collider2D& other) override;

    bool saved() const { return m_saved; }
    bool active() const { return m_active; }

private:
    platform::Routine ISetUp();
    platform::Routine ILightUp();
    bool m_saved = false;
    bool m_active = false;
    std::string m_currentLevelWorld;
    std::vector<ObjectCache> m_cache;
};
