/*
 * Makes one copy for each row whose template is found, gives it the row's keys and ad flag, and
 * tosses it with a random push. A row that fails is skipped and the later rows still drop.
 */
#include "level_objects/ItemDropper.h"

#include "platform/physics/Rigidbody2D.h"
#include "platform/random/Random.h"
#include "platform/scene/Scene.h"
#include "platform/template/Templates.h"

using namespace platform;

// The collector is not among the fields; Drop sets it on the new item.
void Dropable::VisitFields(FieldVisitor& v) {
    v.Field("keyTrigger", keyTrigger);
    v.Field("secondKeyTrigger", secondKeyTrigger);
    v.Field("hasAds", hasAds);
}

void ItemDropper::Drop(Vec3 start, GameObject* collectorObject) {
    for (const ItemToDrop& row : itemList) {
        const GameObject* source = Templates::Get(row.itemTemplate.address);
        if (!source)
            continue;
        InstantiateOptions options;
        options.parent = gameObject().parent();
        options.worldPosition = start + Vec3(0, 1, 0);
        options.rotation = Quat();
        GameObject* item = Instantiate(*source, options);
        if (!item)
            continue;
        if (Dropable* d = item->GetComponent<Dropable>()) {
            d->SetKey(row.keyTrigger, row.secondKeyTrigger);
            d->hasAds = row.hasAds;
            if (collectorObject)
                d->collector = collectorObject;
        }
        // With xForce 50 and yForce 300, the push is -50 to 50 sideways and 200 to 300 up.
        if (Rigidbody2D* body = item->GetComponent<Rigidbody2D>())
            body->AddForce({Random::RangeFloat(-row.xForce, row.xForce),
                            Random::RangeFloat(row.yForce - 100, row.yForce)});
    }
}
