#pragma once
// A coin chest: the hero's weapon opens it; it credits its coins at once and shows them flying out in
// floating batches, then goes.
#include <memory>
#include <string>
#include <vector>

#include "platform/physics/Collider2D.h"
#include "platform/scene/Component.h"
#include "platform/template/ComponentRegistry.h"

class DamageDealerInfo;

namespace platform {
class SkeletonAnimation;
}

class ObjectChest : public platform::Component {
public:
    static constexpr int SHOWN_PER_BATCH = 100; // shown coins a full batch stands for, at most

    int coins = 100;        // units
    float timeDelay = 0.2f; // seconds between batches
    platform::Ref<platform::GameObject> m_center;
    platform::Ref<platform::GameObject> m_coinEffect; // carries a CoinSingleEffect
    platform::Ref<platform::SkeletonAnimation> m_skeleton;
    std::string m_audioOpen = "chest-open";
    std::string m_audioCollect = "collect-coin";

    void VisitFields(platform::FieldVisitor& v) override;
    void OnTriggerEnter2D(platform::Collider2D& other) override;
    static void Reflect(platform::TypeBuilder<ObjectChest>& b);
    // A weapon's strike reaches the chest by name, like any hittable object.
    void OnHit(std::shared_ptr<DamageDealerInfo> info);
    void Open();

    bool opened() const { return m_opened; }

    // The batches, in units, that show `coins` at multiplier `mult`: full batches of 100 / mult units and
    // the rest; they always sum to `coins`.
    static std::vector<int> Batches(int coins, int mult);

private:
    platform::Routine IBatches();
    bool m_opened = false;
};
