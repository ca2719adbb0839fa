/*
 * Exercises scene objects from creation to destruction: life-cycle order, templates and their
 * copies, handles, transforms, messages, and lookups by type. Most tests use a Recorder component
 * that appends each callback to one global list, then compare the order or count of its entries.
 * Step advances the engine by frames, and Start, the updates and the destroy pass happen inside
 * it, while Awake and OnEnable come directly from instantiating or activating. Because the list is
 * global, it is cleared before each test and again wherever only the following calls matter.
 */
#include <string>
#include <vector>

#include "platform/message/Message.h"
#include "platform/scene/Scene.h"
#include "platform/template/ComponentRegistry.h"
#include "platform/template/FieldVisitor.h"
#include "platform/template/Templates.h"
#include "platform/time/Time.h"
#include "support/EngineFixture.h"

using namespace platform;

namespace {
std::vector<std::string> g_calls;

// Records every life-cycle call as "<object>.<callback>".
class Recorder : public Component {
public:
    // The bad-data test relies on these defaults, 1 and 2, to see that a rejected value leaves its
    // field alone.
    int m_damage = 1;
    float m_speed = 2;
    Ref<GameObject> m_buddy;
    void Awake() override { g_calls.push_back(gameObject().name() + ".Awake"); }
    void OnEnable() override { g_calls.push_back(gameObject().name() + ".OnEnable"); }
    void Start() override { g_calls.push_back(gameObject().name() + ".Start"); }
    void Update(float) override { g_calls.push_back(gameObject().name() + ".Update"); }
    void FixedUpdate(float) override { g_calls.push_back(gameObject().name() + ".FixedUpdate"); }
    void OnDisable() override { g_calls.push_back(gameObject().name() + ".OnDisable"); }
    void OnDestroy(DestroyReason) override { g_calls.push_back(gameObject().name() + ".OnDestroy"); }
    // These names are the keys that template data uses under "fields"; a key not listed here is
    // reported as unknown.
    void VisitFields(FieldVisitor& v) override {
        v.Field("m_damage", m_damage);
        v.Field("m_speed", m_speed);
        v.Field("m_buddy", m_buddy);
    }
    // The payload has to hold exactly an int, or the message passes this receiver by.
    void OnHit(const int& amount) {
        g_calls.push_back(gameObject().name() + ".OnHit " + std::to_string(amount));
    }
    void ResetState() { g_calls.push_back(gameObject().name() + ".ResetState"); }
    // SendMessage finds receivers by the names registered here, so a method left out cannot be
    // reached by a message.
    static void Reflect(TypeBuilder<Recorder>& t) {
        t.Method("OnHit", &Recorder::OnHit);
        t.Method("ResetState", &Recorder::ResetState);
    }
};

// Returns the first match, or SIZE_MAX when the call never happened, so a missing call on the left
// of EXPECT_LT fails the check.
size_t IndexOf(const std::string& call) {
    for (size_t i = 0; i < g_calls.size(); ++i)
        if (g_calls[i] == call)
            return i;
    return SIZE_MAX;
}
size_t CountOf(const std::string& call) {
    size_t n = 0;
    for (auto& c : g_calls)
        n += c == call;
    return n;
}

// The root refers to "#b" before that child appears in the text, so references can only be
// resolved once the whole tree is built. The sleeper starts inactive to show which callbacks are
// held back.
const char* kTree = R"({
  "name": "root", "components": [{"type": "Recorder", "fields": {"m_damage": 7, "m_buddy": {"ref": "#b"}}}],
  "children": [
    {"name": "a", "components": [{"type": "Recorder"}],
     "children": [{"name": "a1", "components": [{"type": "Recorder"}]}]},
    {"id": "b", "name": "b", "components": [{"type": "Recorder"}]},
    {"name": "sleeper", "active": false, "components": [{"type": "Recorder"}]}
  ]})";

class SceneTest : public EngineFixture {
protected:
    // The registry maps the type name used in the JSON to the class, so this must happen before a
    // template is read.
    void SetUp() override {
        EngineFixture::SetUp();
        g_calls.clear();
        ComponentRegistry::Add<Recorder>("Recorder");
    }
};
} // namespace

TEST_F(SceneTest, InstantiateRunsEveryAwakeBeforeAnyEnableAndStartBeforeUpdate) {
    GameObject* tpl = Templates::FromText(kTree, "tree.json");
    ASSERT_NE(tpl, nullptr);
    EXPECT_TRUE(g_calls.empty()) << "templates get no callbacks";
    GameObject* root = Instantiate(*tpl);
    // Each phase walks the whole tree, parents before children and siblings in order, before the
    // next phase begins. An OnEnable can thus rely on every active object in the copy being awake.
    // The inactive sleeper is absent.
    std::vector<std::string> expected = {"root.Awake",    "a.Awake",    "a1.Awake",    "b.Awake",
                                         "root.OnEnable", "a.OnEnable", "a1.OnEnable", "b.OnEnable"};
    EXPECT_EQ(g_calls, expected);
    EXPECT_EQ(root->name(), "root") << "copies keep the template's name";

    g_calls.clear();
    Step();
    // Start waits for the first step and comes ahead of even the fixed update in that frame.
    EXPECT_LT(IndexOf("root.Start"), IndexOf("root.FixedUpdate"));
    EXPECT_LT(IndexOf("a1.Start"), IndexOf("a1.Update"));
    EXPECT_EQ(IndexOf("sleeper.Start"), SIZE_MAX);

    // The inactive child wakes at its first activation.
    g_calls.clear();
    // Activation runs Awake and OnEnable inside the call; only Start waits for the next step.
    root->Find("sleeper")->SetActive(true);
    EXPECT_EQ(g_calls, (std::vector<std::string>{"sleeper.Awake", "sleeper.OnEnable"}));
    Step();
    EXPECT_EQ(CountOf("sleeper.Start"), 1u);
    Step();
    EXPECT_EQ(CountOf("sleeper.Start"), 1u) << "Start runs once";
}

TEST_F(SceneTest, CopiesTakeTheTemplatesCurrentValuesAndRemapInternalReferences) {
    GameObject* tpl = Templates::FromText(kTree, "tree.json");
    auto* tplRec = tpl->GetComponent<Recorder>();
    EXPECT_EQ(tplRec->m_damage, 7);
    EXPECT_EQ(tplRec->m_buddy.Get(), tpl->Find("b"));

    GameObject* first = Instantiate(*tpl);
    // Copies are made from the live template object and not from its JSON, so later copies get 42
    // while the earlier one keeps 7.
    tplRec->m_damage = 42; // a template changed at run time
    GameObject* second = Instantiate(*tpl);
    EXPECT_EQ(first->GetComponent<Recorder>()->m_damage, 7);
    EXPECT_EQ(second->GetComponent<Recorder>()->m_damage, 42);
    EXPECT_EQ(second->GetComponent<Recorder>()->m_buddy.Get(), second->Find("b")) << "points into the copy";

    GameObject* outside = CreateObject("outside");
    first->GetComponent<Recorder>()->m_buddy = outside;
    // A scene object can be copied just like a template. The buddy lies outside the copied tree,
    // so there is no counterpart to point to.
    GameObject* third = Instantiate(*first);
    EXPECT_EQ(third->GetComponent<Recorder>()->m_buddy.Get(), outside) << "external references are kept";
}

TEST_F(SceneTest, DestroyIsDeferredToTheEndOfTheFrameAndEmptiesHandles) {
    GameObject* tpl = Templates::FromText(kTree, "tree.json");
    GameObject* root = Instantiate(*tpl);
    Step();
    Ref<GameObject> handle = root;
    // Find accepts a path through the children, and this handle shows that descendants die with
    // the root.
    Ref<Recorder> childRec = root->Find("a/a1")->GetComponent<Recorder>();
    Destroy(root);
    Destroy(root); // repeated calls are no-ops
    EXPECT_TRUE(handle) << "still usable until the destroy pass";
    EXPECT_TRUE(handle.IsPendingDestroy());
    // The children hold Recorders too, so finding none means that the pending state covers the
    // whole subtree.
    EXPECT_EQ(scene().FindObjectOfType<Recorder>(), nullptr) << "pending objects leave the queries";
    g_calls.clear();
    Step();
    EXPECT_FALSE(handle);
    EXPECT_FALSE(childRec);
    EXPECT_EQ(CountOf("root.OnDestroy"), 1u);
    // A parent's OnDestroy therefore runs after those of its children.
    EXPECT_LT(IndexOf("a1.OnDestroy"), IndexOf("a.OnDestroy")) << "children before parents";
    EXPECT_LT(IndexOf("a.OnDisable"), IndexOf("a.OnDestroy"));
    EXPECT_EQ(IndexOf("sleeper.OnDestroy"), SIZE_MAX) << "never awake, never destroyed-called";
}

TEST_F(SceneTest, AHandleToADestroyedObjectStaysEmptyWhenItsSlotIsReused) {
    GameObject* first = scene().CreateObject("first");
    // The slot number is saved now because the object cannot be asked once it is destroyed.
    const uint32_t slot = first->LivenessSlot();
    Ref<GameObject> stale = first;
    Destroy(first);
    Step();
    ASSERT_FALSE(stale);
    // Create until a new object takes the freed slot: the old handle must not see it.
    std::vector<Ref<GameObject>> fresh;
    // Which free slot comes next is not assumed, so up to 64 objects are created until one lands
    // in the old slot.
    for (int i = 0; i < 64 && (fresh.empty() || fresh.back()->LivenessSlot() != slot); ++i)
        fresh.emplace_back(scene().CreateObject("fresh"));
    ASSERT_EQ(fresh.back()->LivenessSlot(), slot) << "the slot was reused";
    EXPECT_FALSE(stale);
    EXPECT_EQ(stale.Get(), nullptr);
    EXPECT_TRUE(fresh.back());
    // Both handles have the same slot, so a comparison by slot number alone would wrongly call
    // them equal.
    EXPECT_FALSE(stale == fresh.back());
}

TEST_F(SceneTest, DelayedDestroyFreezesAtTimeScaleZero) {
    GameObject* g = CreateObject("effect");
    Ref<GameObject> h = g;
    // Half a second is 30 frames at 60 fps. Twenty pass before the pause and twenty after it, so
    // the object goes only if the 120 paused frames do not count.
    Destroy(g, 0.5f);
    Step(20);
    EXPECT_TRUE(h);
    auto pause = TimeScale::Pause(PauseReason::PausePanel);
    Step(120);
    EXPECT_TRUE(h) << "scaled delay stands still while paused";
    pause.Release();
    Step(20);
    EXPECT_FALSE(h);
}

TEST_F(SceneTest, MirroredParentMirrorsChildrenAndKeepWorldReparenting) {
    GameObject* parent = CreateObject("hero");
    GameObject* hand = CreateObject("hand", parent);
    hand->transform().SetLocalPosition({1, 2, 0});
    parent->transform().SetLocalPosition({10, 0, 0});
    parent->transform().SetLocalScale({-1, 1, 1});
    // The parent's scale flips the local x: 10 - 1 = 9, while y stays 2.
    EXPECT_EQ(hand->transform().position(), (Vec3{9, 2, 0}));
    EXPECT_EQ(parent->transform().right(), (Vec3{1, 0, 0})) << "right() ignores the scale sign";

    GameObject* rider = CreateObject("rider");
    rider->transform().SetPosition({12, 3, 0});
    rider->transform().SetEulerAngles({0, 0, 30});
    // With true the world pose is kept, so the local pose has to make up for the mirrored parent.
    rider->SetParent(parent, true);
    EXPECT_EQ(rider->transform().position(), (Vec3{12, 3, 0}));
    Vec3 r = rider->transform().rotation() * Vec3{1, 0, 0};
    Vec3 w = rider->transform().TransformVector({1, 0, 0});
    // A direction turned by 30 degrees is (cos 30, sin 30), so the mirror must not show in the
    // rider's world axes.
    EXPECT_NEAR(w.x, 0.866f, 1e-3f);
    EXPECT_NEAR(w.y, 0.5f, 1e-3f);
    (void)r;
    rider->SetParent(nullptr, true);
    EXPECT_EQ(rider->transform().position(), (Vec3{12, 3, 0}));
    EXPECT_NEAR(rider->transform().eulerAngles().z, 30.f, 1e-2f);
}

TEST_F(SceneTest, WorldPositionsReadBetweenWritesFollowEveryAncestorAndParentChange) {
    // World matrices are kept between writes; every kind of change above a transform must still show.
    GameObject* root = CreateObject("root");
    GameObject* mid = CreateObject("mid", root);
    GameObject* leaf = CreateObject("leaf", mid);
    leaf->transform().SetLocalPosition({1, 0, 0});
    // Reading here makes the world matrix current, so the next check fails if a later write does
    // not mark it as outdated. The reads after each change below serve the same purpose.
    EXPECT_EQ(leaf->transform().position(), (Vec3{1, 0, 0}));

    root->transform().SetLocalPosition({5, 0, 0});
    EXPECT_EQ(leaf->transform().position(), (Vec3{6, 0, 0})) << "a grandparent moved";
    // The leaf's offset of 1 is doubled by its parent and then moved by the root: 5 + 2 * 1 = 7.
    mid->transform().SetLocalScale({2, 2, 1});
    EXPECT_EQ(leaf->transform().position(), (Vec3{7, 0, 0})) << "a parent scaled";

    GameObject* other = CreateObject("other");
    other->transform().SetLocalPosition({0, 10, 0});
    EXPECT_EQ(other->transform().position(), (Vec3{0, 10, 0}));
    // With false the local pose is kept, so the world position changes: the doubled offset of 2
    // now starts from (0, 10, 0).
    mid->SetParent(other, false);
    EXPECT_EQ(leaf->transform().position(), (Vec3{2, 10, 0})) << "a parent re-parented, local pose kept";

    InstantiateOptions underRoot;
    // The copy keeps the doubled scale but hangs under the root at 5, which puts its leaf at 7
    // and, once the root is back at 0, at 2.
    underRoot.parent = root;
    GameObject* copy = Instantiate(*mid, underRoot);
    ASSERT_NE(copy, nullptr);
    GameObject* copiedLeaf = copy->Find("leaf");
    ASSERT_NE(copiedLeaf, nullptr);
    EXPECT_EQ(copiedLeaf->transform().position(), (Vec3{7, 0, 0})) << "a copy under another parent";
    root->transform().SetLocalPosition({0, 0, 0});
    EXPECT_EQ(copiedLeaf->transform().position(), (Vec3{2, 0, 0}));
    EXPECT_EQ(leaf->transform().position(), (Vec3{2, 10, 0})) << "the original is not under root any more";
}

TEST_F(SceneTest, MessagesGoToRegisteredReceiversOnly) {
    GameObject* g = CreateObject("target");
    g->AddComponent<Recorder>();
    g->AddComponent<Recorder>();
    g_calls.clear();
    // The return value counts the receivers that ran, here one for each of the two Recorders.
    EXPECT_EQ(SendMessage(*g, "OnHit", std::any(5)), 2) << "every receiver, in component order";
    EXPECT_EQ(SendMessage(*g, "OnHit", std::any(std::string("x"))), 0) << "a wrong payload is skipped";
    EXPECT_EQ(SendMessage(*g, "ResetState", std::any(1.5f)), 2) << "parameterless receivers ignore payloads";
    {
        LogCapture log;
        EXPECT_EQ(SendMessage(*g, "NoSuchMethod"), 0);
        EXPECT_EQ(log.Count(LogLevel::Error), 0u) << "a missing receiver is silent";
        // Required mode changes only the report: a message without a receiver now logs one error.
        SendMessage(*g, "NoSuchMethod", {}, SendMode::Required);
        EXPECT_EQ(log.Count(LogLevel::Error), 1u);
    }
    g->SetActive(false);
    EXPECT_EQ(SendMessage(*g, "OnHit", std::any(5)), 0) << "an inactive object receives nothing";
    // Both entries come from the first send; neither the wrong payload nor the inactive object
    // added one.
    EXPECT_EQ(CountOf("target.OnHit 5"), 2u);
}

TEST_F(SceneTest, BadTemplateDataIsReportedAndTheRestIsBuilt) {
    // Each text has one mistake beside a valid Recorder, and the fragment shows that the message
    // gives the place or name at fault. 3000000000 is beyond int and 1e39 beyond float, so both
    // are refused rather than converted.
    struct Case {
        const char* json;
        const char* logFragment;
    } cases[] = {
        {R"({"name": "x", "components": [{"type": "NoSuchType"}, {"type": "Recorder"}]})",
         "unknown component type \"NoSuchType\""},
        {R"({"name": "x", "components": [{"type": "Recorder", "fields": {"m_damage": "lots"}}]})",
         "/components/0/fields/m_damage: expected a whole number"},
        {R"({"name": "x", "components": [{"type": "Recorder", "fields": {"m_buddy": {"ref": "#nope"}}}]})",
         "no object with id \"nope\""},
        {R"({"name": "x", "components": [{"type": "Recorder", "fields": {"m_speeed": 3}}]})",
         "unknown field of Recorder"},
        {R"({"name": "x", "components": [{"type": "Recorder"}], "children": [{"template": "missing"}]})",
         "no template at address \"missing\""},
        {R"({"name": "x", "components": [{"type": "Recorder"}], "transform": {"pos": "up"}})",
         "/transform/pos: expected"},
        // Numbers the game cannot hold keep the default rather than turn into undefined values.
        {R"({"name": "x", "components": [{"type": "Recorder", "fields": {"m_damage": 1e30}}]})",
         "/components/0/fields/m_damage: expected a whole number"},
        {R"({"name": "x", "components": [{"type": "Recorder", "fields": {"m_damage": 3000000000}}]})",
         "/components/0/fields/m_damage: expected a whole number"},
        {R"({"name": "x", "components": [{"type": "Recorder", "fields": {"m_speed": 1e39}}]})",
         "/components/0/fields/m_speed: expected a finite number"},
        {R"({"name": "x", "components": [{"type": "Recorder"}], "transform": {"pos": [1e39, 0, 0]}})",
         "/transform/pos: expected"},
        {R"({"name": "x", "components": [{"type": "Recorder"}], "transform": {"rot": 1e300}})",
         "/transform/rot: expected"},
    };
    for (auto& c : cases) {
        // A fresh capture for each case keeps an earlier message from satisfying this one.
        LogCapture log;
        GameObject* g = Templates::FromText(c.json, "bad.json");
        ASSERT_NE(g, nullptr) << c.json;
        Recorder* rec = g->GetComponent<Recorder>();
        // In the first case the unknown type stands before the Recorder, so a bad component must
        // not stop the ones after it.
        ASSERT_NE(rec, nullptr) << c.json;
        EXPECT_EQ(rec->m_damage, 1) << c.json;
        EXPECT_EQ(rec->m_speed, 2.f) << c.json;
        EXPECT_EQ(g->transform().localPosition(), Vec3(0, 0, 0)) << c.json;
        EXPECT_TRUE(log.Contains(c.logFragment)) << c.json;
        EXPECT_TRUE(log.Contains("bad.json")) << "names the file";
    }
    LogCapture log;
    // Text that is not JSON at all leaves nothing to build, so this is the one case that returns
    // null.
    EXPECT_EQ(Templates::FromText("{\"name\": ", "broken.json"), nullptr);
    EXPECT_TRUE(log.Contains("broken.json: malformed JSON"));
}

TEST_F(SceneTest, PersistentObjectsSurviveTeardownAndQueriesFollowCreationOrder) {
    GameObject* keep = CreateObject("keep");
    keep->AddComponent<Recorder>();
    scene().MarkPersistent(keep);
    GameObject* gone = CreateObject("gone");
    gone->SetTag("monster");
    gone->AddComponent<Recorder>();
    EXPECT_EQ(scene().FindObjectsOfType<Recorder>().size(), 2u);
    // With two matches the object created first is returned.
    EXPECT_EQ(scene().FindObjectOfType<Recorder>()->gameObject().name(), "keep");
    EXPECT_EQ(scene().FindWithTag("monster"), gone);
    Ref<GameObject> goneRef = gone;
    // Teardown destroys at once: the handle is empty without a step in between, and the persistent
    // object keeps its address.
    scene().Teardown();
    EXPECT_FALSE(goneRef);
    EXPECT_EQ(scene().Find("keep"), keep);
}

namespace {
// Per-frame hooks reached in ways a class may declare them.
class PrivateTicker : public Component {
    // The override is private, so it can be reached only by a virtual call through the base class.
    void Update(float) override { g_calls.push_back(gameObject().name() + ".Update"); }
};
// It declares no hook itself; its Update comes from Recorder and must still be called.
class InheritedTicker : public Recorder {};
class Quiet : public Component {};
} // namespace

// Type queries and the frame passes keep to the components that exist, in creation order, however a
// component was made: added by type, copied from a template, or attached as a ready-made object; a type's
// list is right whether its first query comes before or after the components it finds.
TEST_F(SceneTest, TypeQueriesAndFramePassesFollowEveryWayComponentsComeAndGo) {
    EXPECT_EQ(scene().FindObjectOfType<InheritedTicker>(), nullptr); // the list exists before its members
    GameObject* a = CreateObject("a");
    a->AddComponent<PrivateTicker>();
    // Template objects live outside the scene, so only the copy made from this one may be found or
    // updated.
    GameObject* tpl = scene().CreateTemplateObject("b");
    tpl->AttachComponent(ComponentRegistry::Create("Recorder"));
    GameObject* b = Instantiate(*tpl);
    GameObject* c = CreateObject("c");
    // The unique_ptr hands ownership to the object, and this class needs no entry in the registry.
    c->AttachComponent(std::make_unique<InheritedTicker>());
    GameObject* d = CreateObject("d");
    d->AddComponent<Quiet>();

    std::vector<std::string> recorders;
    // A query for a base class also finds derived components, so c appears through its
    // InheritedTicker, while a has no Recorder part.
    for (Recorder* r : scene().FindObjectsOfType<Recorder>())
        recorders.push_back(r->gameObject().name());
    EXPECT_EQ(recorders, (std::vector<std::string>{"b", "c"})) << "the template itself is not in the scene";
    EXPECT_EQ(scene().FindObjectsOfType<InheritedTicker>().size(), 1u);
    EXPECT_EQ(scene().FindObjectsOfType<Quiet>().size(), 1u);

    // The first step takes care of the Start calls, so the list cleared after it holds one
    // ordinary frame.
    Step();
    g_calls.clear();
    Step();
    for (const char* call : {"a.Update", "b.Update", "c.Update"})
        EXPECT_EQ(CountOf(call), 1u) << call;
    EXPECT_LT(IndexOf("a.Update"), IndexOf("b.Update"));
    EXPECT_LT(IndexOf("b.Update"), IndexOf("c.Update"));

    Destroy(b);
    c->GetComponent<InheritedTicker>()->SetEnabled(false);
    // This step runs the destroy pass that removes b; the frame after it is the one checked.
    Step();
    g_calls.clear();
    Step();
    EXPECT_EQ(CountOf("a.Update"), 1u);
    EXPECT_EQ(CountOf("b.Update"), 0u);
    EXPECT_EQ(CountOf("c.Update"), 0u) << "disabled";
    // The one left is the disabled component on c: disabling stops its updates but does not hide
    // it from type queries.
    EXPECT_EQ(scene().FindObjectsOfType<Recorder>().size(), 1u) << "the destroyed one is not found";
    c->GetComponent<InheritedTicker>()->SetEnabled(true);
    Step();
    // The list was not cleared since the count of 0, so the single entry comes from the step after
    // enabling.
    EXPECT_EQ(CountOf("c.Update"), 1u);
}

namespace {
// A component whose interface part does not start where its component part does.
class Hittable {
public:
    // The interface does not derive from Component, so a lookup has to cross from one base to the
    // other at run time, which needs a virtual function here.
    virtual ~Hittable() = default;
    int hits = 0;
};
// The two classes place the interface before and after the component part, so returning an
// unadjusted component pointer would go wrong for at least one of them.
class Crate : public Hittable, public Component {};
class Barrel : public Recorder, public Hittable {};
} // namespace

// Lookups by type find the component and the right part of it, by its own class, a base or an interface it
// also has, the first time a class is seen and every time after, and nothing where an object has none.
TEST_F(SceneTest, ComponentLookupsFindTheRightPartOfEveryClassEveryTime) {
    GameObject* crate = CreateObject("crate");
    Crate* c = crate->AddComponent<Crate>();
    GameObject* barrel = CreateObject("barrel");
    Barrel* b = barrel->AddComponent<Barrel>();
    GameObject* other = CreateObject("other");
    // A second object of the same class shows that a remembered lookup must not hand back the
    // first object's component.
    Crate* c2 = other->AddComponent<Crate>();
    // The second round repeats lookups whose answers may be remembered by then, including the ones
    // that found nothing.
    for (int round = 0; round < 2; ++round) {
        SCOPED_TRACE(round == 0 ? "first lookups" : "remembered lookups");
        EXPECT_EQ(crate->GetComponent<Hittable>(), static_cast<Hittable*>(c));
        EXPECT_EQ(crate->GetComponent<Crate>(), c);
        EXPECT_EQ(crate->GetComponent<Recorder>(), nullptr);
        EXPECT_EQ(barrel->GetComponent<Hittable>(), static_cast<Hittable*>(b));
        EXPECT_EQ(barrel->GetComponent<Recorder>(), static_cast<Recorder*>(b));
        EXPECT_EQ(barrel->GetComponent<Crate>(), nullptr);
        EXPECT_EQ(other->GetComponent<Hittable>(), static_cast<Hittable*>(c2));
        EXPECT_EQ(barrel->GetComponents<Hittable>(), std::vector<Hittable*>{b});
    }
    // Writing through the interface and reading through the class proves that both name the same
    // object, and that the other crate is untouched.
    other->GetComponent<Hittable>()->hits = 3;
    EXPECT_EQ(c2->hits, 3);
    EXPECT_EQ(c->hits, 0);
}
