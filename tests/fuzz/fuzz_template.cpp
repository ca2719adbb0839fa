// Feeds arbitrary bytes to the template reader with every engine and game component registered, builds the
// result into a scene with a physics world and plays two frames: it must log and carry on, never crash.
#include <cstdint>
#include <string_view>

#include "GameRegistration.h"
#include "platform/app/Engine.h"
#include "platform/app/EngineRegistration.h"
#include "platform/log/Log.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/scene/Scene.h"
#include "platform/storage/SqliteKvStore.h"
#include "platform/storage/Storage.h"
#include "platform/template/ComponentRegistry.h"
#include "platform/template/FieldVisitor.h"
#include "platform/template/Templates.h"

using namespace platform;

namespace {
enum class Mode { Normal, Boss };
struct Reward {
    int amount = 0;
    std::string item;
    void VisitFields(FieldVisitor& v) {
        v.Field("amount", amount);
        v.Field("item", item);
    }
};
class Probe : public Component {
public:
    int i = 0;
    float f = 0;
    std::optional<std::string> key;
    Vec3 v;
    Color c;
    LayerMask mask;
    Mode mode = Mode::Normal;
    Ref<GameObject> go;
    Ref<Probe> other;
    std::vector<int> list;
    std::vector<Reward> rewards;
    AssetRef asset;
    void VisitFields(FieldVisitor& fv) override {
        fv.Field("i", i);
        fv.Field("f", f);
        fv.Field("key", key);
        fv.Field("v", v);
        fv.Field("c", c);
        fv.Field("mask", mask);
        fv.Field("mode", mode);
        fv.Field("go", go);
        fv.Field("other", other);
        fv.Field("list", list);
        fv.Field("rewards", rewards);
        fv.Field("asset", asset);
    }
};
} // namespace
EMBER_ENUM_NAMES(Mode, {"Normal", 0}, {"Boss", 1})

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static bool init = [] {
        Log::SetConsole(false);
        Storage::SetCurrent(SqliteKvStore::OpenInMemory());
        RegisterEngineComponents();
        RegisterGameComponents();
        ComponentRegistry::Add<Probe>("Probe");
        return true;
    }();
    (void)init;
    std::string_view text(reinterpret_cast<const char*>(data), size);
    PhysicsWorld::Install();
    if (GameObject* g = Templates::FromText(text, "fuzz.json")) {
        Instantiate(*g);
        Scene::Get().DestroyImmediate(g);
        // Two frames of five fixed steps: awake, start, the physics step and its contacts all run.
        Engine::Tick(0.1f);
        Engine::Tick(0.1f);
    }
    Engine::ResetForTests();
    return 0;
}
