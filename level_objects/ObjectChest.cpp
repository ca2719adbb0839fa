/*
 * Opens a chest on a weapon's touch or on a hit sent by name, pays its coins and shows them in
 * flight. Both routes end in Open, which credits the whole sum and starts IBatches; that coroutine
 * spawns one effect for each amount from Batches and destroys the chest after the last pause.
 */
#include "level_objects/ObjectChest.h"

#include <algorithm>

#include "core/HurtFlashEffect.h"
#include "core/MainModel.h"
#include "level/CoinSingleEffect.h"
#include "level/GameController.h"
#include "level_objects/LevelObjectHelpers.h"
#include "platform/anim/SkeletonAnimation.h"
#include "platform/scene/Scene.h"
#include "platform/template/FieldVisitor.h"

using namespace platform;

void ObjectChest::VisitFields(FieldVisitor& v) {
    v.Field("coins", coins);
    v.Field("timeDelay", timeDelay);
    v.Field("m_center", m_center);
    v.Field("m_coinEffect", m_coinEffect);
    v.Field("m_skeleton", m_skeleton);
    v.Field("m_audioOpen", m_audioOpen);
    v.Field("m_audioCollect", m_audioCollect);
}

std::vector<int> ObjectChest::Batches(int coins, int mult) {
    std::vector<int> out;
    if (coins <= 0 || mult <= 0)
        return out;
    // 100 coins at mult 3 give 33 per batch, so 33, 33, 33 and 1. The floor of 1 matters when mult
    // is above 100: the division gives 0 and the loop would never end.
    const int perBatch = std::max(1, SHOWN_PER_BATCH / mult);
    for (int left = coins; left > 0; left -= perBatch)
        out.push_back(std::min(perBatch, left));
    return out;
}

void ObjectChest::Reflect(TypeBuilder<ObjectChest>& b) {
    b.Method("OnHit", &ObjectChest::OnHit);
}

void ObjectChest::OnTriggerEnter2D(Collider2D& other) {
    if (other.gameObject().CompareTag("weapon"))
        Open();
}

void ObjectChest::OnHit(std::shared_ptr<DamageDealerInfo>) {
    Open();
}

void ObjectChest::Open() {
    if (m_opened)
        return;
    // Set before any effect or payment, so a strike that arrives both as a trigger and as OnHit
    // pays once.
    m_opened = true;
    LevelObjects::Sound3D(m_audioOpen, transform().position(), 10);
    if (SkeletonAnimation* s = m_skeleton.Get())
        if (HurtFlashEffect* flash = s->GetComponent<HurtFlashEffect>())
            flash->Flash();
    LevelObjects::PlayOnce(m_skeleton.Get(), "open");
    // The chest pays once, here; the batches only show the coins flying out.
    if (coins > 0)
        GameController::UpdateCoin(coins);
    StartCoroutine(IBatches());
}

Routine ObjectChest::IBatches() {
    // The split is made once, on entry, so a change of extraCoin during the flight does not alter
    // the amounts.
    for (int units : Batches(coins, MainModel::extraCoin + 3)) {
        LevelObjects::Sound(m_audioCollect);
        if (GameObject* source = m_coinEffect.Get()) {
            InstantiateOptions options;
            // The batches hang from the chest's parent, since children of the chest would be
            // destroyed with it.
            options.parent = gameObject().parent();
            if (GameObject* batch = Instantiate(*source, options)) {
                const Vec3 at = m_center ? m_center->transform().position() : transform().position();
                batch->transform().SetPosition(at);
                batch->SetActive(true);
                if (CoinSingleEffect* text = batch->GetComponent<CoinSingleEffect>())
                    text->Show(units, batch->transform().position(), gameObject().parent());
            }
        }
        co_await Seconds(timeDelay);
    }
    Destroy(&gameObject());
}
