/*
 * Loads levels and a scene from the content of the build and checks when their objects enter and
 * leave the running scene. A request returns an operation, stepping the engine completes it, and
 * releasing the instance or activating the scene changes what the scene holds. The fixture must
 * register the engine components and the encrypted bundle provider before any level is loaded.
 */
#include "platform/asset/TemplateAssets.h"
#include "platform/util/ContentPaths.h"

#include "core/EncryptedBundleProvider.h"
#include "platform/app/EngineRegistration.h"
#include "platform/asset/AssetSystem.h"
#include "platform/asset/Assets.h"
#include "platform/scene/Scene.h"
#include "support/EngineFixture.h"

using namespace platform;

// Uses the content the build packed: level templates in scrambled bundles, the rest loose.
class TemplateAssetsTest : public EngineFixture {
protected:
    void SetUp() override {
        EngineFixture::SetUp();
        RegisterEngineComponents();
        EncryptedBundleProvider::Register();
        auto init = Assets::InitializeAsync(platform::BuildContentDir());
        // The catalogue arrives during a step, so nothing may rely on it before this line.
        Step();
        ASSERT_TRUE(init->Succeeded()) << init->Error();
    }
};

TEST_F(TemplateAssetsTest, ALevelFromItsScrambledBundleInstantiatesOnALaterFrame) {
    GameObject* parent = CreateObject("level-root");
    auto op = TemplateAssets::InstantiateAsync("level-0-0", parent);
    EXPECT_FALSE(op->IsDone()) << "loads complete on a later frame";
    Step();
    ASSERT_TRUE(op->Succeeded()) << op->Error();
    GameObject* level = op->instance.Get();
    ASSERT_NE(level, nullptr);
    EXPECT_EQ(level->name(), "level-0-0");
    EXPECT_EQ(level->parent(), parent);
    EXPECT_NE(level->Find("finish"), nullptr);

    TemplateAssets::ReleaseInstance(op);
    // The object is gone after the step that follows the release, and the operation's reference
    // then reads as empty instead of dangling.
    Step();
    EXPECT_FALSE(op->instance);
}

TEST_F(TemplateAssetsTest, MissingAddressesFailAndLateArrivalsAreReleased) {
    auto missing = TemplateAssets::InstantiateAsync("level-9-9");
    Step(2);
    EXPECT_TRUE(missing->IsDone());
    EXPECT_FALSE(missing->Succeeded());

    // The requester's parent goes away before the level arrives: nothing is left in the scene.
    GameObject* parent = CreateObject("sub-scene");
    auto late = TemplateAssets::InstantiateAsync("level-0-0", parent);
    // The load is already under way when its parent goes. Its result must fail rather than attach
    // to a dead parent or land at the top of the scene.
    Destroy(parent);
    Step(2);
    EXPECT_FALSE(late->Succeeded());
    EXPECT_EQ(scene().Find("level-0-0"), nullptr);
}

TEST_F(TemplateAssetsTest, ASceneLoadsWithoutActivationAndReplacesTheCurrentOneOnActivate) {
    GameObject* keep = CreateObject("services");
    // Marked objects survive the change of scene, which the last check confirms by comparing the
    // same pointer.
    scene().MarkPersistent(keep);
    GameObject* old = CreateObject("loading-screen");
    // The raw pointer would dangle after activation; the Ref turns empty and can still be tested.
    Ref<GameObject> oldRef = old;
    auto op = TemplateAssets::LoadSceneAsync("engine-demo");
    Step();
    ASSERT_TRUE(op->Succeeded()) << op->Error();
    EXPECT_TRUE(oldRef) << "not shown until activated";
    // Takes effect within the call: the old object is gone on the next line without another step.
    EXPECT_TRUE(op->Activate());
    EXPECT_FALSE(oldRef);
    EXPECT_EQ(scene().Find("engine-demo"), nullptr) << "the file's top object is only a container";
    EXPECT_NE(scene().Find("ground"), nullptr);
    EXPECT_EQ(scene().Find("services"), keep);
}
