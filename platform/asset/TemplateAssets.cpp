/*
 * Joins the asset system to the template store and the scene: loaded bytes become a template tree,
 * and finished loads are instantiated into the scene or replace it. Install has to run first,
 * since it registers the loaders that the other calls depend on. The asynchronous calls return an
 * operation at once and finish it from the completion callback of the underlying load. Those
 * callbacks hold the operation weakly, so a caller that drops it abandons the work.
 */
#include "platform/asset/TemplateAssets.h"

#include <string_view>

#include "platform/asset/Assets.h"
#include "platform/log/Log.h"
#include "platform/scene/Scene.h"
#include "platform/template/Templates.h"

namespace platform {

// The tree may already be gone; the Ref then gives null and nothing is destroyed twice.
TemplateAsset::~TemplateAsset() {
    if (GameObject* g = root.Get()) Scene::Get().DestroyImmediate(g);
}

namespace {
std::shared_ptr<TemplateAsset> LoadTemplate(const std::string& address, std::span<const uint8_t> bytes,
                                            std::string& error) {
    std::string_view text(reinterpret_cast<const char*>(bytes.data()), bytes.size());
    GameObject* root = Templates::FromText(text, address);
    if (!root) {
        error = "the template could not be built";
        return nullptr;
    }
    auto t = std::make_shared<TemplateAsset>();
    t->address = address;
    t->root = root;
    return t;
}
} // namespace

bool SceneLoadOp::Activate() {
    if (m_activated || !Succeeded() || !Result() || !Result()->root) return false;
    // Set before Teardown, so a nested call made while the old scene goes down returns false.
    // Teardown comes before the new roots are created, or it would take them too.
    m_activated = true;
    Scene::Get().Teardown();
    // A scene file is a container: each of its children becomes a root object of the new scene.
    Scene::Get().InstantiateChildrenAsRoots(*Result()->root);
    return true;
}

void TemplateAssets::Install() {
    Assets::RegisterLoader<TemplateAsset>("template", LoadTemplate);
    Assets::RegisterLoader<TemplateAsset>("scene", LoadTemplate);
    // Nested templates inside a template file resolve through the catalogue, synchronously, and stay loaded.
    Templates::SetResolver([](std::string_view address) -> GameObject* {
        auto op = Assets::Load<TemplateAsset>(std::string(address));
        if (!Assets::WaitForCompletion(op) || !op->Succeeded() || !op->Result()) return nullptr;
        return op->Result()->root.Get();
    });
}

std::shared_ptr<InstanceOp> TemplateAssets::InstantiateAsync(const std::string& address, GameObject* parent) {
    auto op = std::make_shared<InstanceOp>();
    op->source = Assets::LoadAsync<TemplateAsset>(address);
    Ref<GameObject> parentRef(parent);
    // Tells "no parent was asked for" from "the parent has died", as the Ref is null in both
    // cases. The first instantiates at the root, the second fails.
    bool hadParent = parent != nullptr;
    // The operation owns `source`, and `source` holds this callback; a strong capture would make a
    // cycle.
    std::weak_ptr<InstanceOp> weak = op;
    op->source->OnCompleted([weak, parentRef, hadParent, address] {
        auto self = weak.lock();
        if (!self) return; // nobody waits: the asset system releases it on arrival
        // ReleaseInstance was called during the load and left the asset reference for this branch
        // to drop.
        if (self->released) {
            Assets::Release(self->source);
            self->Fail("released before it arrived");
            return;
        }
        if (!self->source->Succeeded() || !self->source->Result() || !self->source->Result()->root) {
            self->Fail(self->source->Error().empty() ? "no template at " + address : self->source->Error());
            return;
        }
        if (hadParent && (!parentRef || parentRef.IsPendingDestroy())) {
            // The parent went away while loading (a sub-scene switch): release on arrival.
            Assets::Release(self->source);
            self->Fail("the parent was destroyed before the instance arrived");
            return;
        }
        InstantiateOptions o;
        o.parent = parentRef.Get();
        GameObject* g = Scene::Get().Instantiate(*self->source->Result()->root, o);
        // Stored before Succeed, so whoever is told of completion finds `instance` set.
        self->instance = g;
        // The pointer has no owner: the scene owns the object, and dropping the result destroys
        // nothing. It is not cleared when the object dies, so use `instance` to test for that.
        self->Succeed(std::shared_ptr<GameObject>(std::shared_ptr<void>(), g));
    });
    return op;
}

void TemplateAssets::ReleaseInstance(const std::shared_ptr<InstanceOp>& op) {
    if (!op || op->released) return;
    op->released = true;
    if (GameObject* g = op->instance.Get()) Scene::Get().Destroy(g);
    // While the load still runs only the flag is set, and the arrival callback releases the asset.
    // The flag also makes a second call harmless.
    if (op->IsDone() && op->source) Assets::Release(op->source);
}

std::shared_ptr<SceneLoadOp> TemplateAssets::LoadSceneAsync(const std::string& address, bool activateOnLoad) {
    auto op = std::make_shared<SceneLoadOp>();
    op->activateOnLoad = activateOnLoad;
    auto load = Assets::Load<TemplateAsset>(address);
    std::weak_ptr<SceneLoadOp> weak = op;
    load->OnCompleted([weak, load] {
        auto self = weak.lock();
        if (!self) return;
        if (!load->Succeeded()) {
            self->Fail(load->Error());
            return;
        }
        self->Succeed(load->Result());
        // Must follow Succeed, because Activate refuses an operation that has not succeeded or has
        // no result.
        if (self->activateOnLoad) self->Activate();
    });
    return op;
}

} // namespace platform
