/*
 * Builds template objects from JSON and caches them by address. BuildNode walks the document
 * top-down, creating each object or instantiating a placed template, then applying header,
 * components and children. JsonReader fills component fields through the shared visitor interface,
 * but references are only queued, because their targets may not exist yet; ResolveRefs connects
 * them once the whole tree stands. A BuildContext carries ids, queued references and nesting depth
 * through one document. Bad data is logged with its path, and building goes on with what remains.
 */
#include "platform/template/Templates.h"

#include <cstdint>
#include <map>
#include <optional>
#include <set>
#include <unordered_map>
#include <vector>

#include "platform/log/Log.h"
#include "platform/scene/Layers.h"
#include "platform/scene/Scene.h"
#include "platform/template/ComponentRegistry.h"
#include "platform/template/FieldVisitor.h"
#include "platform/util/JsonNumbers.h"

namespace platform {
namespace {

using json = nlohmann::json;

// A reference waiting for the tree to be complete. It copies the JSON and the function pointers
// but keeps the address of the Ref itself, so the owning component must stay where it is until
// ResolveRefs has run.
struct PendingRef {
    RefBase* ref;
    Object* (*pick)(GameObject&);
    bool (*accepts)(Object*);
    json reference;
    GameObject* owner;
    std::string path;
};

struct BuildContext {
    std::string file;
    // Holds ids from this document only; ids inside a placed template are not added. A later node
    // with the same id replaces the earlier one.
    std::unordered_map<std::string, GameObject*> ids;
    std::vector<PendingRef> refs;
    // Raised and lowered by BuildNode; every exit after the increment must lower it again.
    int depth = 0;

    // The root node's path is empty text and is shown as "/".
    void Problem(const std::string& path, const std::string& reason) const {
        Log::Error("template", "{0}: {1}: {2}", file, path.empty() ? "/" : path, reason);
    }
    void Warning(const std::string& path, const std::string& reason) const {
        Log::Warn("template", "{0}: {1}: {2}", file, path.empty() ? "/" : path, reason);
    }
};

// Entries beyond the array's length keep what the caller put in out, which is how optional
// trailing numbers get their defaults. out needs room for max floats. On failure the numbers
// before the bad one may already be written, so use out only after true.
bool ReadFloats(const json& j, float* out, size_t min, size_t max) {
    if (!j.is_array() || j.size() < min || j.size() > max)
        return false;
    for (size_t i = 0; i < j.size(); ++i) {
        auto v = JsonFloat(j[i]);
        if (!v)
            return false;
        out[i] = *v;
    }
    return true;
}

// Reads designer fields from the "fields" object of one component.
class JsonReader final : public FieldVisitor {
public:
    // Only a pointer to the JSON is kept, so fields must outlive the reader. The owner is the
    // starting point for "child" references.
    JsonReader(const json& fields, std::string path, BuildContext& ctx, GameObject& owner)
        : m_ctx(ctx), m_owner(owner) {
        m_stack.push_back({&fields, std::move(path), SIZE_MAX, {}});
    }

    // Keys of the top-level object that no field consumed.
    std::vector<std::string> Unused() const {
        // Meaningful only after VisitFields has run, since the lookups mark keys as used. The
        // bottom frame is the one examined, so unknown keys inside nested records are not listed.
        std::vector<std::string> out;
        const Frame& f = m_stack.front();
        if (!f.node->is_object())
            return out;
        for (auto it = f.node->begin(); it != f.node->end(); ++it)
            if (!f.used.count(it.key()))
                out.push_back(it.key());
        return out;
    }

    void VisitInt(std::string_view n, int& v) override {
        // As in the other visits, a missing key returns null from Look and the field silently
        // keeps its value; only a present but unsuitable value is reported.
        if (auto* j = Look(n)) {
            if (auto i = JsonInt(*j))
                v = *i;
            else
                Wrong(n, "a whole number within 32 bits");
        }
    }
    void VisitInt64(std::string_view n, int64_t& v) override {
        if (auto* j = Look(n)) {
            // A number parsed as floating point is refused even when it is whole, so 5 is taken
            // and 5.0 is not.
            if (auto i = JsonWhole(*j, INT64_MIN, INT64_MAX); i && !j->is_number_float())
                v = *i;
            else
                Wrong(n, "a whole number within 64 bits");
        }
    }
    void VisitFloat(std::string_view n, float& v) override {
        if (auto* j = Look(n)) {
            if (auto f = JsonFloat(*j))
                v = *f;
            else
                Wrong(n, "a finite number within float range");
        }
    }
    void VisitDouble(std::string_view n, double& v) override {
        if (auto* j = Look(n)) {
            if (auto d = JsonDouble(*j))
                v = *d;
            else
                Wrong(n, "a finite number within float range");
        }
    }
    // Integers are accepted as well: 0 is false and any other integer is true. A number such as
    // 1.0 is refused.
    void VisitBool(std::string_view n, bool& v) override {
        if (auto* j = Look(n)) {
            if (j->is_boolean())
                v = j->get<bool>();
            else if (j->is_number_integer())
                v = j->get<int64_t>() != 0;
            else
                Wrong(n, "true or false");
        }
    }
    void VisitString(std::string_view n, std::string& v) override {
        if (auto* j = Look(n)) {
            if (j->is_string())
                v = j->get<std::string>();
            else
                Wrong(n, "a text");
        }
    }
    void VisitOptionalString(std::string_view n, std::optional<std::string>& v) override {
        if (auto* j = Look(n)) {
            // An explicit null clears the value, unlike a missing key, which leaves it alone.
            if (j->is_null())
                v.reset();
            else if (j->is_string())
                v = j->get<std::string>();
            else
                Wrong(n, "a text or null");
        }
    }
    void VisitVec2(std::string_view n, Vec2& v) override {
        if (auto* j = Look(n)) {
            float f[2];
            if (ReadFloats(*j, f, 2, 2))
                v = {f[0], f[1]};
            else
                Wrong(n, "[x, y]");
        }
    }
    void VisitVec3(std::string_view n, Vec3& v) override {
        if (auto* j = Look(n)) {
            // With two numbers z becomes 0: [3, 4] gives (3, 4, 0), whatever the field held
            // before.
            float f[3] = {0, 0, 0};
            if (ReadFloats(*j, f, 2, 3))
                v = {f[0], f[1], f[2]};
            else
                Wrong(n, "[x, y, z]");
        }
    }
    void VisitColor(std::string_view n, Color& v) override {
        if (auto* j = Look(n)) {
            // Alpha may be left out and is then 1, so [0.5, 0, 0] reads as (0.5, 0, 0, 1).
            float f[4] = {1, 1, 1, 1};
            if (ReadFloats(*j, f, 3, 4))
                v = {f[0], f[1], f[2], f[3]};
            else
                Wrong(n, "[r, g, b, a]");
        }
    }
    void VisitLayerMask(std::string_view n, LayerMask& v) override {
        const json* j = Look(n);
        if (!j)
            return;
        if (j->is_number()) {
            if (auto bits = JsonWhole(*j, 0, UINT32_MAX))
                v.value = uint32_t(*bits);
            else
                Wrong(n, "a 32-bit layer mask");
        } else if (j->is_array()) {
            // The list replaces the old mask entirely. Names at indexes 3 and 5 give 8 | 32 = 40;
            // an unknown entry is warned about and contributes no bit, and an empty list gives 0.
            uint32_t m = 0;
            for (auto& e : *j) {
                int idx = e.is_string() ? Layers::IndexOf(e.get<std::string>()) : -1;
                if (idx < 0)
                    m_ctx.Warning(Path(n), "unknown layer " + e.dump());
                else
                    m |= 1u << idx;
            }
            v.value = m;
        } else {
            Wrong(n, "a list of layer names");
        }
    }
    void VisitEnum(std::string_view n, int& v, const EnumInfo& info) override {
        const json* j = Look(n);
        if (!j)
            return;
        // Names go through info, while a number is stored directly without being looked up among
        // the names.
        if (j->is_string()) {
            if (auto val = info.ValueOf(j->get<std::string>()))
                v = *val;
            else
                m_ctx.Problem(Path(n), "unknown value \"" + j->get<std::string>() + "\"");
        } else if (j->is_number()) {
            if (auto i = JsonInt(*j))
                v = *i;
            else
                Wrong(n, "a value name");
        } else {
            Wrong(n, "a value name");
        }
    }
    void VisitRef(std::string_view n, RefField f) override {
        const json* j = Look(n);
        if (!j)
            return;
        if (j->is_null()) {
            f.ref.Reset();
            return;
        }
        // Checked here so that ResolveRefs can count on an object holding at least one of the two
        // keys.
        if (!j->is_object() || (!j->contains("ref") && !j->contains("child"))) {
            Wrong(n, "{\"ref\": \"#id\"} or {\"child\": \"path\"}");
            return;
        }
        // The field keeps its present value until ResolveRefs runs, and still keeps it if the
        // lookup fails there.
        m_ctx.refs.push_back({&f.ref, f.pick, f.accepts, *j, &m_owner, Path(n)});
    }
    void VisitAsset(std::string_view n, AssetRef& v) override {
        const json* j = Look(n);
        if (!j)
            return;
        // Accepts a bare address or an object with an "asset" text; null clears the address. The
        // contains test must precede the const operator[], which requires the key to exist.
        if (j->is_string())
            v.address = j->get<std::string>();
        else if (j->is_object() && j->contains("asset") && (*j)["asset"].is_string())
            v.address = (*j)["asset"];
        else if (j->is_null())
            v.address.clear();
        else
            Wrong(n, "{\"asset\": \"address\"}");
    }
    void VisitJson(std::string_view n, json& v) override {
        if (auto* j = Look(n))
            v = *j;
    }
    bool BeginRecord(std::string_view n) override {
        const json* j = Look(n);
        if (!j)
            return false;
        if (!j->is_object()) {
            Wrong(n, "an object");
            return false;
        }
        // From here lookups go to the nested object until EndRecord pops the frame.
        m_stack.push_back({j, Path(n), SIZE_MAX, {}});
        return true;
    }
    void EndRecord() override { m_stack.pop_back(); }
    size_t BeginArray(std::string_view n, size_t) override {
        const json* j = Look(n);
        // An absent list keeps the elements the component already has, whereas a present but empty
        // list returns 0 and clears them.
        if (!j)
            return kKeep;
        if (!j->is_array()) {
            Wrong(n, "a list");
            return kKeep;
        }
        m_stack.push_back({j, Path(n), SIZE_MAX, {}});
        return j->size();
    }
    // Selects which element the next lookups return; the element's own visits pass an empty name.
    void BeginElement(size_t i) override { m_stack.back().element = i; }
    void EndElement() override { m_stack.back().element = SIZE_MAX; }
    void EndArray() override { m_stack.pop_back(); }

private:
    // One level of the JSON being read. element matters only while node is an array and is
    // SIZE_MAX between elements, which puts it out of range for Look.
    struct Frame {
        const json* node;
        std::string path;
        size_t element;
        std::set<std::string, std::less<>> used;
    };
    // Finds the value for the field being visited: the current element inside an array, otherwise
    // the member called n. Null means there is nothing to read.
    const json* Look(std::string_view n) {
        Frame& f = m_stack.back();
        if (f.node->is_array()) {
            return f.element < f.node->size() ? &(*f.node)[f.element] : nullptr;
        }
        if (!f.node->is_object())
            return nullptr;
        auto it = f.node->find(std::string(n));
        if (it == f.node->end())
            return nullptr;
        // Marked even if the value later proves to have the wrong type, so a bad value is reported
        // once and not again as an unknown field.
        f.used.emplace(n);
        return &*it;
    }
    // For arrays the index stands in for the name, giving paths such as
    // "/components/0/fields/points/2".
    std::string Path(std::string_view n) const {
        const Frame& f = m_stack.back();
        if (f.node->is_array())
            return f.path + "/" + std::to_string(f.element);
        return f.path + "/" + std::string(n);
    }
    void Wrong(std::string_view n, const char* expected) {
        m_ctx.Problem(Path(n), std::string("expected ") + expected + "; the default is kept");
    }
    BuildContext& m_ctx;
    GameObject& m_owner;
    std::vector<Frame> m_stack;
};

void ApplyTransform(const json& node, GameObject& g, BuildContext& ctx, const std::string& path) {
    auto it = node.find("transform");
    if (it == node.end())
        return;
    if (!it->is_object()) {
        ctx.Problem(path + "/transform", "expected an object");
        return;
    }
    Transform& t = g.transform();
    float v[3] = {0, 0, 0};
    if (auto p = it->find("pos"); p != it->end()) {
        // A two-number position keeps the current z, so a placed template moved with [3, 4] stays
        // at its own depth.
        v[2] = t.localPosition().z;
        if (ReadFloats(*p, v, 2, 3))
            t.SetLocalPosition({v[0], v[1], v[2]});
        else
            ctx.Problem(path + "/transform/pos", "expected [x, y, z]");
    }
    if (auto r = it->find("rot"); r != it->end()) {
        float e[3] = {0, 0, 0};
        // A lone number is a turn about z: 90 gives (0, 0, 90).
        std::optional<float> single = JsonFloat(*r);
        if (single)
            e[2] = *single;
        if (single || ReadFloats(*r, e, 1, 3)) {
            // ReadFloats puts a one-item list into e[0]; the swap moves it to z, so [90] means the
            // same as 90. Two numbers are x and y, with z at 0.
            if (r->is_array() && r->size() == 1)
                std::swap(e[0], e[2]);
            t.SetLocalEulerAngles({e[0], e[1], e[2]});
        } else {
            ctx.Problem(path + "/transform/rot", "expected [x, y, z] in degrees");
        }
    }
    if (auto s = it->find("scale"); s != it->end()) {
        // The z scale is 1 when only two numbers are given.
        float e[3] = {1, 1, 1};
        if (ReadFloats(*s, e, 2, 3))
            t.SetLocalScale({e[0], e[1], e[2]});
        else
            ctx.Problem(path + "/transform/scale", "expected [x, y, z]");
    }
}

// Applies the settings shared by plain nodes and placements. Only keys that are present change
// anything, so a placement keeps the rest of its template's values.
void ApplyHeader(const json& node, GameObject& g, BuildContext& ctx, const std::string& path) {
    if (auto n = node.find("name"); n != node.end()) {
        if (n->is_string())
            g.SetName(n->get<std::string>());
        else
            ctx.Problem(path + "/name", "expected a text");
    }
    if (auto t = node.find("tag"); t != node.end()) {
        if (t->is_string())
            g.SetTag(t->get<std::string>());
        else
            ctx.Problem(path + "/tag", "expected a text");
    }
    if (auto l = node.find("layer"); l != node.end()) {
        if (l->is_number()) {
            // The limit matches the 32 bits of a LayerMask.
            if (auto idx = JsonWhole(*l, 0, 31))
                g.SetLayer(int(*idx));
            else
                ctx.Problem(path + "/layer", "expected a layer index from 0 to 31");
        } else if (l->is_string()) {
            int idx = Layers::IndexOf(l->get<std::string>());
            if (idx < 0)
                ctx.Problem(path + "/layer", "unknown layer \"" + l->get<std::string>() + "\"");
            else
                g.SetLayer(idx);
        } else {
            ctx.Problem(path + "/layer", "expected a layer name or index");
        }
    }
    if (auto a = node.find("active"); a != node.end()) {
        if (a->is_boolean())
            g.SetActive(a->get<bool>());
        else
            ctx.Problem(path + "/active", "expected true or false");
    }
    ApplyTransform(node, g, ctx, path);
}

// The root counts as level 1, so 64 levels are built and a node on the 65th is refused.
constexpr int kMaxDepth = 64;

// Declared early because BuildNested and BuildNode call each other.
GameObject* BuildNode(const json& node, GameObject* parent, BuildContext& ctx, const std::string& path);

// `reuse`: a placed template's entry changes the fields of the template's own component of that type (the
// first one), adding the component only when the template has none.
void BuildComponents(const json& node, GameObject& g, BuildContext& ctx, const std::string& path,
                     bool reuse = false) {
    auto it = node.find("components");
    if (it == node.end())
        return;
    if (!it->is_array()) {
        ctx.Problem(path + "/components", "expected a list");
        return;
    }
    for (size_t i = 0; i < it->size(); ++i) {
        const json& cj = (*it)[i];
        std::string cpath = path + "/components/" + std::to_string(i);
        if (!cj.is_object() || !cj.contains("type") || !cj["type"].is_string()) {
            ctx.Problem(cpath, "a component needs a \"type\"");
            // A bad entry costs only itself; the remaining components are still built.
            continue;
        }
        std::string type = cj["type"];
        const ComponentType* info = ComponentRegistry::Find(type);
        if (!info) {
            ctx.Problem(cpath, "unknown component type \"" + type + "\"; the object is built without it");
            continue;
        }
        Component* c = nullptr;
        // The match is on the exact registered class, so a component derived from it is not
        // reused.
        if (reuse)
            for (auto& existing : g.components())
                if (ComponentRegistry::Of(*existing) == info) {
                    c = existing.get();
                    break;
                }
        if (!c)
            c = g.AttachComponent(info->create());
        if (auto e = cj.find("enabled"); e != cj.end() && e->is_boolean())
            c->SetEnabled(e->get<bool>());
        if (auto f = cj.find("fields"); f != cj.end()) {
            if (!f->is_object()) {
                ctx.Problem(cpath + "/fields", "expected an object");
                continue;
            }
            JsonReader reader(*f, cpath + "/fields", ctx, g);
            // Fields absent from the JSON keep their values: class defaults on a new component,
            // the template's settings on a reused one.
            c->VisitFields(reader);
            // The key joins file, type and field, so the same unknown field is logged once per
            // file however many components carry it.
            for (auto& unused : reader.Unused())
                Log::Once(ctx.file + "|" + type + "|" + unused, LogLevel::Warn, "template",
                          "{0}: {1}/fields/{2}: unknown field of {3}; ignored", ctx.file, cpath, unused,
                          type);
        }
    }
}

// Places another template under parent. The caller must have checked that "template" exists,
// because the const operator[] below relies on it; a value that is not a text becomes an empty
// address and is reported as not found.
GameObject* BuildNested(const json& node, GameObject* parent, BuildContext& ctx, const std::string& path) {
    std::string address = node["template"].is_string() ? node["template"].get<std::string>() : "";
    GameObject* source = address.empty() ? nullptr : Templates::Get(address);
    if (!source) {
        ctx.Problem(path + "/template", "no template at address \"" + address + "\"");
        return nullptr;
    }
    InstantiateOptions o;
    o.parent = parent;
    o.asTemplate = true;
    // Overrides are applied to this new instance, so the cached source keeps its own values for
    // other placements.
    GameObject* g = Scene::Get().Instantiate(*source, o);
    ApplyHeader(node, *g, ctx, path);
    if (auto id = node.find("id"); id != node.end() && id->is_string())
        ctx.ids[id->get<std::string>()] = g;
    // A placement changes only the fields it names, and may add children of its own.
    BuildComponents(node, *g, ctx, path, true);
    // These are added after the children that came with the template.
    if (auto ch = node.find("children"); ch != node.end() && ch->is_array())
        for (size_t i = 0; i < ch->size(); ++i)
            BuildNode((*ch)[i], g, ctx, path + "/children/" + std::to_string(i));
    return g;
}

// Returns null for a node that cannot be built. Calls for children ignore the result, so one bad
// child leaves its siblings and parent intact.
GameObject* BuildNode(const json& node, GameObject* parent, BuildContext& ctx, const std::string& path) {
    if (!node.is_object()) {
        ctx.Problem(path, "expected an object node");
        return nullptr;
    }
    if (++ctx.depth > kMaxDepth) {
        ctx.Problem(path, "nested too deeply");
        // The refused level is taken back so that the siblings which follow are measured
        // correctly.
        --ctx.depth;
        return nullptr;
    }
    GameObject* g = nullptr;
    if (node.contains("template")) {
        g = BuildNested(node, parent, ctx, path);
    } else {
        g = Scene::Get().CreateTemplateObject("GameObject", parent);
        ApplyHeader(node, *g, ctx, path);
        if (auto id = node.find("id"); id != node.end()) {
            // Recorded before components and children are built, although references look ids up
            // only at the end.
            if (id->is_string())
                ctx.ids[id->get<std::string>()] = g;
            else
                ctx.Problem(path + "/id", "expected a text");
        }
        BuildComponents(node, *g, ctx, path);
        if (auto ch = node.find("children"); ch != node.end()) {
            if (!ch->is_array()) {
                ctx.Problem(path + "/children", "expected a list");
            } else {
                for (size_t i = 0; i < ch->size(); ++i)
                    BuildNode((*ch)[i], g, ctx, path + "/children/" + std::to_string(i));
            }
        }
    }
    --ctx.depth;
    return g;
}

// Runs after the whole tree is built, so a reference may name an object that appears later in the
// document. A failure is reported and skipped, and the others are still resolved.
void ResolveRefs(BuildContext& ctx) {
    for (auto& r : ctx.refs) {
        GameObject* target = nullptr;
        const json& s = r.reference;
        if (s.contains("ref")) {
            std::string id = s["ref"].is_string() ? s["ref"].get<std::string>() : "";
            // The leading # is optional: "#door" and "door" find the same id.
            if (!id.empty() && id[0] == '#')
                id.erase(0, 1);
            auto it = ctx.ids.find(id);
            if (it == ctx.ids.end()) {
                ctx.Problem(r.path, "no object with id \"" + id + "\"; the reference stays empty");
                continue;
            }
            target = it->second;
        } else {
            std::string p = s["child"].is_string() ? s["child"].get<std::string>() : "";
            // An empty path means the object that owns the component; other paths are searched
            // from that object, not from the root.
            target = p.empty() ? r.owner : r.owner->Find(p);
            if (!target) {
                ctx.Problem(r.path, "no child at \"" + p + "\"; the reference stays empty");
                continue;
            }
        }
        Object* picked = nullptr;
        // Naming a component narrows the choice. IsA also accepts a registered base class name,
        // and the first component that fits the field's type as well is taken.
        if (auto c = s.find("component"); c != s.end() && c->is_string()) {
            for (auto& comp : target->components()) {
                const ComponentType* t = ComponentRegistry::Of(*comp);
                if (t && t->IsA(c->get<std::string>()) && r.accepts(comp.get())) {
                    picked = comp.get();
                    break;
                }
            }
        } else {
            picked = r.pick(*target);
        }
        // The null test is needed separately because accepts(nullptr) is true.
        if (!picked || !r.accepts(picked)) {
            ctx.Problem(r.path, "the object \"" + target->name() + "\" has no matching component");
            continue;
        }
        r.ref->Reset(picked);
    }
}

struct Store {
    // A Ref can turn out to be empty, so finding an address here does not prove that the object
    // still exists.
    std::map<std::string, Ref<GameObject>, std::less<>> byAddress;
    Templates::Resolver resolver;
};
Store& TS() {
    // Never destroyed: objects freed during process exit may still reach it.
    static Store* s = new Store();
    return *s;
}

} // namespace

// Returns null when the root itself cannot be built; problems deeper down are only logged. The
// result is not registered under any address here.
GameObject* Templates::FromJson(const json& document, std::string_view fileName) {
    BuildContext ctx;
    ctx.file = std::string(fileName);
    const json* root = &document;
    // A document may wrap its root as {"root": {...}}.
    if (document.is_object() && document.contains("root") && document["root"].is_object())
        root = &document["root"];
    GameObject* g = BuildNode(*root, nullptr, ctx, "");
    // The queued entries point into the finished components, so this must come after BuildNode and
    // before the tree is handed out.
    ResolveRefs(ctx);
    return g;
}

// Malformed text is logged and gives null; the parser's exception does not reach the caller.
GameObject* Templates::FromText(std::string_view text, std::string_view fileName) {
    json doc;
    try {
        doc = json::parse(text.begin(), text.end());
    } catch (const json::exception& e) {
        Log::Error("template", "{0}: malformed JSON: {1}", fileName, e.what());
        return nullptr;
    }
    return FromJson(doc, fileName);
}

void Templates::SetResolver(Resolver resolver) {
    TS().resolver = std::move(resolver);
}

// Answers from the cache while the object lives, otherwise asks the resolver and remembers a
// successful answer. Failures are not cached, so the next call for that address asks again.
GameObject* Templates::Get(std::string_view address) {
    auto& s = TS();
    auto it = s.byAddress.find(address);
    if (it != s.byAddress.end()) {
        if (GameObject* g = it->second.Get())
            return g;
        // The object is gone; dropping the entry lets the resolver supply it anew.
        s.byAddress.erase(it);
    }
    if (!s.resolver)
        return nullptr;
    // No iterator is kept across this call, since building a template can place others and so
    // re-enter Get and change the map.
    GameObject* g = s.resolver(address);
    if (g)
        s.byAddress[std::string(address)] = g;
    return g;
}

// Replaces any entry at that address without destroying the object it held.
void Templates::Register(std::string address, GameObject* root) {
    TS().byAddress[std::move(address)] = root;
}

void Templates::Unregister(std::string_view address) {
    auto& s = TS();
    auto it = s.byAddress.find(address);
    if (it == s.byAddress.end())
        return;
    GameObject* g = it->second.Get();
    // The pointer is taken first and the entry erased before destruction, so a lookup made while
    // the object is being destroyed cannot find it.
    s.byAddress.erase(it);
    if (g)
        Scene::Get().DestroyImmediate(g);
}

// Forgets the entries and the resolver but makes no call to destroy the objects, unlike
// Unregister.
void Templates::ResetForTests() {
    TS().byAddress.clear();
    TS().resolver = nullptr;
}

} // namespace platform
