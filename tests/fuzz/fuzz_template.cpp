// Feeds arbitrary bytes to the template parser: it must log and carry on, never crash.
#include <cstdint>
#include <string_view>

#include "platform/app/Engine.h"
#include "platform/log/Log.h"
#include "platform/scene/Scene.h"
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
        ComponentRegistry::Add<Probe>("Probe");
        return true;
    }();
    (void)init;
    std::string_view text(reinterpret_cast<const char*>(data), size);
    if (GameObject* g = Templates::FromText(text, "fuzz.json")) {
        GameObject* copy = Instantiate(*g);
        Scene::Get().DestroyImmediate(copy);
        Scene::Get().DestroyImmediate(g);
    }
    Log::ResetForTests();
    return 0;
}
