/*
 * Scatters coins from a template over a box, can draw them to the hero, and handles each coin the
 * hero touches. IBurst creates the coins and points their contact relays at OnCoinTriggerEnter;
 * after a delay it sets m_activeCollect, which lets Update pull them. Both work on m_coins, from
 * which a collected coin is removed. The spawner runs the same burst from a trigger key instead of
 * on enable.
 */
#include "level_objects/STObjectCoinPhysics.h"

#include <algorithm>

#include "core/MainModel.h"
#include "core/Trigger2DHelper.h"
#include "hero/STPlayerController.h"
#include "level/CoinSingleEffect.h"
#include "level/GameController.h"
#include "level_objects/LevelObjectHelpers.h"
#include "platform/physics/Rigidbody2D.h"
#include "platform/random/Random.h"
#include "platform/scene/Scene.h"
#include "platform/template/Templates.h"

using namespace platform;

// IBurst gives the relays the handler's name as text, so the string here and the one there must
// match.
void STObjectCoinPhysics::Reflect(TypeBuilder<STObjectCoinPhysics>& b) {
    b.Method("UpdateCoin", &STObjectCoinPhysics::UpdateCoin)
        .Method("OnCoinTriggerEnter", &STObjectCoinPhysics::OnCoinTriggerEnter);
}

void STObjectCoinPhysics::VisitFields(FieldVisitor& v) {
    v.Field("m_valueCoins", m_valueCoins);
    v.Field("m_numberCoin", m_numberCoin);
    v.Field("m_autoCollect", m_autoCollect);
    v.Field("m_coinObject", m_coinObject);
    v.Field("m_collider", m_collider);
    v.Field("m_audioCollect", m_audioCollect);
}

// Turns a total into a number of coins, rounding down: 53 at a value of 5 gives 10 coins. A value
// of 0 gives none instead of dividing by zero.
void STObjectCoinPhysics::UpdateCoin(int coin) {
    m_numberCoin = m_valueCoins == 0 ? 0 : coin / m_valueCoins;
}

int STObjectCoinPhysics::UnitsPerCoin() const {
    // With extraCoin at 0, a value of 5 gives 5 / 3 = 1 and a value of 100 gives 33. With
    // extraCoin at 3, 5 / 6 would be 0, and the floor makes it 1.
    return std::max(1, m_valueCoins / (MainModel::extraCoin + 3));
}

void STObjectCoinPhysics::OnEnable() {
    StartCoroutine(IBurst(false));
}

// The flag chooses whether the short wait after the scatter counts physics steps or frames.
// Without a template no coins appear, but the rest still runs.
Routine STObjectCoinPhysics::IBurst(bool physicsSteps) {
    m_coins.clear();
    const GameObject* source = Templates::Get(m_coinObject.address);
    const Vec2 size = m_collider ? m_collider->size() : Vec2();
    const Vec3 at = transform().position();
    for (int i = 0; source && i < m_numberCoin; ++i) {
        InstantiateOptions options;
        options.parent = gameObject().parent();
        GameObject* coin = Instantiate(*source, options);
        if (!coin)
            break;
        // Coins start in the upper half of a box centred on the object: with a size of 4 by 2, x
        // varies by up to 2 either way and y from 0 to 1 above.
        coin->transform().SetPosition({at.x + Random::RangeFloat(-size.x / 2, size.x / 2),
                                       at.y + Random::RangeFloat(0.f, size.y / 2), 0});
        // The coin's relay reports its contacts to this burst, naming the coin.
        for (Trigger2DHelper* relay : coin->GetComponents<Trigger2DHelper>())
            relay->m_onTriggerEnter2D = {TriggerHandler{coin, &gameObject(), "OnCoinTriggerEnter"}};
        // Activated only after the relays are wired, so that a coin which starts out touching the
        // hero is reported too.
        coin->SetActive(true);
        m_coins.emplace_back(coin);
    }
    if (STPlayerController* hero = LevelObjects::FindHero())
        m_player = &hero->gameObject();
    for (int i = 0; i < 3; ++i) {
        if (physicsSteps)
            co_await AfterPhysicsStep();
        else
            co_await NextFrame();
    }
    if (BoxCollider2D* c = m_collider.Get())
        c->SetEnabled(false);
    if (!m_autoCollect)
        co_return;
    co_await Seconds(PULL_DELAY);
    m_activeCollect = true;
    // Coins lose their bodies so that gravity and collisions no longer work against the pull in
    // Update.
    for (auto& c : m_coins)
        if (GameObject* coin = c.Get())
            if (Rigidbody2D* body = coin->GetComponent<Rigidbody2D>())
                coin->RemoveComponent(body);
}

void STObjectCoinPhysics::Update(float) {
    GameObject* hero = m_player.Get();
    if (!m_autoCollect || !m_activeCollect || !hero)
        return;
    const Vec3 goal = hero->transform().position();
    // Each frame covers a fifth of what is left, so a coin 10 units away is at 8, then 6.4: quick
    // at first, slower near the hero.
    for (auto& c : m_coins)
        if (GameObject* coin = c.Get())
            LevelObjects::MoveToward(*coin, goal, PULL_FRACTION);
}

// The payload is checked by type, and any_cast on a pointer gives null for a mismatch. A coin
// already due for destruction is skipped, so two hero colliders touching it do not collect it
// twice.
void STObjectCoinPhysics::OnCoinTriggerEnter(CollisionData data) {
    const Ref<Collider2D>* other = std::any_cast<Ref<Collider2D>>(&data.data);
    GameObject* coin = data.sender.Get();
    if (!other || !other->Get() || !coin || coin->IsPendingDestroy())
        return;
    if (!other->Get()->gameObject().CompareTag(LevelObjects::PLAYER_TAG))
        return;
    LevelObjects::Sound(m_audioCollect);
    GameObject* effect = coin->FindChild(EFFECT_CHILD);
    if (!effect)
        return;
    effect->SetActive(true);
    // Moved out of the coin, which is destroyed below, so that the effect can play for its half
    // second.
    effect->SetParent(gameObject().parent(), true);
    Destroy(effect, 0.5f);
    if (GameObject* text = coin->FindChild(TEXT_CHILD))
        if (CoinSingleEffect* floating = text->GetComponent<CoinSingleEffect>())
            floating->Init(UnitsPerCoin(), coin->transform().position(), gameObject().parent());
    std::erase_if(m_coins, [coin](const Ref<GameObject>& c) { return c.Get() == coin; });
    Destroy(coin);
}

void STObjectCoinPhysicsSpawner::Reflect(TypeBuilder<STObjectCoinPhysicsSpawner>& b) {
    b.Method("UpdateKey", &STObjectCoinPhysicsSpawner::UpdateKey);
}

void STObjectCoinPhysicsSpawner::VisitFields(FieldVisitor& v) {
    STObjectCoinPhysics::VisitFields(v);
    v.Field("m_key", m_key);
    v.Field("m_maxDrop", m_maxDrop);
}

// The box stays off until the key arrives; OnTrigger turns it on and IBurst turns it off again
// after three physics steps.
void STObjectCoinPhysicsSpawner::Awake() {
    if (BoxCollider2D* c = m_collider.Get())
        c->SetEnabled(false);
    Listen(GameController::triggerEvent,
           [this](const std::string& key, bool state, const Ref<GameObject>&) { OnTrigger(key, state); });
}

void STObjectCoinPhysicsSpawner::OnTrigger(const std::string& key, bool state) {
    if (key != m_key || !state || m_dropped)
        return;
    ++m_dropCounter;
    // With m_maxDrop at 2, the second drop sets the flag and a third event is ignored.
    if (m_dropCounter >= m_maxDrop)
        m_dropped = true;
    if (BoxCollider2D* c = m_collider.Get())
        c->SetEnabled(true);
    StartCoroutine(IBurst(true));
}
