/*
 * Looks the template up once and makes one pushed copy per count, drawing a new sideways push for
 * each so that the items spread.
 */
#include "level_objects/CrackingChestReward.h"

#include "platform/physics/Rigidbody2D.h"
#include "platform/random/Random.h"
#include "platform/scene/Scene.h"
#include "platform/template/Templates.h"

using namespace platform;

namespace CrackingRewards {

void Throw(const AssetRef& address, int count, Vec3 at, GameObject* parent, Vec2 force, bool impulse) {
    const GameObject* source = Templates::Get(address.address);
    if (!source)
        return;
    for (int i = 0; i < count; ++i) {
        InstantiateOptions options;
        options.parent = parent;
        options.worldPosition = at + Vec3(0, 1, 0);
        options.rotation = Quat();
        GameObject* item = Instantiate(*source, options);
        // A failed copy ends the whole throw; the copies already made stay.
        if (!item)
            return;
        item->SetActive(true);
        // An item without a body is still placed, but gets no push.
        if (Rigidbody2D* body = item->GetComponent<Rigidbody2D>()) {
            const Vec2 push{Random::RangeFloat(-force.x, force.x), force.y};
            body->AddForce(push, impulse ? ForceMode2D::Impulse : ForceMode2D::Force);
        }
    }
}

} // namespace CrackingRewards
