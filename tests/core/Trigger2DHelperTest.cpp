/*
 * Checks that a component on a physics object passes its trigger and collision contacts on to
 * methods that are looked up by name on other objects. A recording receiver is registered under
 * those names, a box is dropped onto the relay's object, and after some physics ticks the recorded
 * calls are compared. The order of the recorded calls matters, since it has to follow the order of
 * the handler list.
 */
#include "core/Trigger2DHelper.h"

#include "physics/PhysicsScene.h"
#include "platform/scene/Layers.h"
#include "platform/template/ComponentRegistry.h"

using namespace platform;

namespace {
// A receiver that takes every form the relay can deliver.
class CoinReceiver : public Component {
public:
    std::vector<std::string> calls;
    // This form arrives when the handler names a sender. The other collider travels inside an
    // std::any, so the cast must name exactly Ref<Collider2D>; any other type gives null and is
    // recorded as "?".
    void OnCoinTriggerEnter(const CollisionData& d) {
        auto* other = std::any_cast<Ref<Collider2D>>(&d.data);
        calls.push_back("data from " + d.sender->name() + " about " + (other ? (*other)->gameObject().name() : "?"));
    }
    void OnTrigger(const Ref<Collider2D>& other) { calls.push_back("collider " + other->gameObject().name()); }
    void OnHitMonster(const Collision2D& c) { calls.push_back("collision with " + c.gameObject->name()); }
    // The relay knows its targets only as strings, so a method missing from this list can't be
    // reached by it.
    static void Reflect(TypeBuilder<CoinReceiver>& t) {
        t.Method("OnCoinTriggerEnter", &CoinReceiver::OnCoinTriggerEnter);
        t.Method("OnTrigger", &CoinReceiver::OnTrigger);
        t.Method("OnHitMonster", &CoinReceiver::OnHitMonster);
    }
};

class Trigger2DHelperTest : public PhysicsScene {
protected:
    void SetUp() override {
        PhysicsScene::SetUp();
        ComponentRegistry::Add<CoinReceiver>("CoinReceiver");
        ComponentRegistry::Add<Trigger2DHelper>("Trigger2DHelper");
    }
    // A dynamic box of the given layer dropped onto `target` from just above it.
    GameObject* Drop(const std::string& name, const char* layer, Vec2 at) {
        GameObject* g = Box(name, at, {0.5f, 0.5f}, BodyType::Dynamic);
        g->SetLayer(Layers::IndexOf(layer));
        return g;
    }
};
} // namespace

TEST_F(Trigger2DHelperTest, RelaysTriggersWithAndWithoutSenderAndFiltersByLayer) {
    GameObject* coin = scene().CreateObject("coin");
    auto* receiver = coin->AddComponent<CoinReceiver>();
    GameObject* sensor = Box("sensor", {0, 0}, {2, 2}, BodyType::Static);
    BoxOf(sensor)->SetIsTrigger(true);
    auto* relay = sensor->AddComponent<Trigger2DHelper>();
    // The first member of a handler chooses the form: with a sender the receiver gets a
    // CollisionData, without one it gets the bare collider.
    relay->m_onTriggerEnter2D = {TriggerHandler{coin, coin, "OnCoinTriggerEnter"},
                                 TriggerHandler{nullptr, coin, "OnTrigger"},
                                 TriggerHandler{nullptr, nullptr, "OnTrigger"}}; // empty entries are skipped
    relay->m_layerMask.value = Layers::MaskOf({"player"});

    Drop("hero", "player", {0, 0.5f});
    Drop("bat", "monster", {0.5f, 0});
    Tick(2);
    EXPECT_EQ(receiver->calls, (std::vector<std::string>{"data from coin about hero", "collider hero"}))
        << "the monster's contact is outside the mask";

    receiver->calls.clear();
    // The hero and the bat still lie in the sensor, but only a new contact counts as an enter, so
    // the slime alone is reported.
    relay->m_layerMask.value = 0; // an empty mask relays every layer
    Drop("slime", "monster", {-0.5f, 0});
    Tick(2);
    EXPECT_EQ(receiver->calls, (std::vector<std::string>{"data from coin about slime", "collider slime"}));
}

TEST_F(Trigger2DHelperTest, CollisionsPassTheRecordAndAMissingReceiverIsAnErrorButOthersStillRun) {
    GameObject* boss = scene().CreateObject("boss");
    auto* receiver = boss->AddComponent<CoinReceiver>();
    GameObject* ground = Box("ground", {0, -1}, {10, 1}, BodyType::Static);
    auto* relay = ground->AddComponent<Trigger2DHelper>();
    GameObject* nobody = scene().CreateObject("nobody");
    // The handler that fails stands first on purpose: were the relay to stop at the error, the
    // boss would get no call.
    relay->m_onCollisionEnter2D = {TriggerHandler{nullptr, nobody, "OnHitMonster"},
                                   TriggerHandler{nullptr, boss, "OnHitMonster"}};
    LogCapture log;
    Drop("rock", "Default", {0, 0});
    // The rock has time to fall and come to rest, and a lasting contact must still give just one
    // call.
    Tick(30);
    EXPECT_EQ(receiver->calls, (std::vector<std::string>{"collision with rock"}));
    EXPECT_TRUE(log.Contains(LogLevel::Error, "OnHitMonster")) << "a missing receiver is logged";
}
