/*
 * Copies a component's fields by visiting it twice over: the source's visit records each value
 * into a flat list, and the target's visit takes them back out in the same order. Field names play
 * no part, so the two visits must produce the same sequence of calls. Array sizes are recorded in
 * the list too, and object references pass through the remap table on the way out.
 */
#include "platform/template/FieldCopy.h"

#include <any>
#include <vector>

#include "platform/scene/Component.h"
#include "platform/template/FieldVisitor.h"

namespace platform {
namespace {

// Records every visited value in visit order.
class Capture final : public FieldVisitor {
public:
    // One entry for each value or array size; std::any keeps the exact type, which Take checks on
    // the way back.
    std::vector<std::any> values;
    void VisitInt(std::string_view, int& v) override { values.emplace_back(v); }
    void VisitInt64(std::string_view, int64_t& v) override { values.emplace_back(v); }
    void VisitFloat(std::string_view, float& v) override { values.emplace_back(v); }
    void VisitDouble(std::string_view, double& v) override { values.emplace_back(v); }
    void VisitBool(std::string_view, bool& v) override { values.emplace_back(v); }
    void VisitString(std::string_view, std::string& v) override { values.emplace_back(v); }
    void VisitOptionalString(std::string_view, std::optional<std::string>& v) override { values.emplace_back(v); }
    void VisitVec2(std::string_view, Vec2& v) override { values.emplace_back(v); }
    void VisitVec3(std::string_view, Vec3& v) override { values.emplace_back(v); }
    void VisitColor(std::string_view, Color& v) override { values.emplace_back(v); }
    void VisitLayerMask(std::string_view, LayerMask& v) override { values.emplace_back(v); }
    void VisitEnum(std::string_view, int& v, const EnumInfo&) override { values.emplace_back(v); }
    // Stores the plain object pointer, not the Ref, so that Apply can look it up in the remap
    // table.
    void VisitRef(std::string_view, RefField f) override { values.emplace_back(f.ref.GetObject()); }
    void VisitAsset(std::string_view, AssetRef& v) override { values.emplace_back(v); }
    void VisitJson(std::string_view, nlohmann::json& v) override { values.emplace_back(v); }
    bool BeginRecord(std::string_view) override { return true; }
    void EndRecord() override {}
    size_t BeginArray(std::string_view, size_t n) override {
        // The size goes in ahead of the elements. A list {7, 8} is recorded as 2, 7, 8, and Apply
        // resizes the target from the 2 before it reaches the 7.
        values.emplace_back(n);
        return n;
    }
    void BeginElement(size_t) override {}
    void EndElement() override {}
    void EndArray() override {}
};

// Writes the captured values back in the same order.
class Apply final : public FieldVisitor {
public:
    // Both arguments are held by reference and must outlive the visit.
    Apply(std::vector<std::any>& v, const RemapTable& r) : values(v), remap(r) {}
    std::vector<std::any>& values;
    const RemapTable& remap;
    size_t next = 0;

    // Past the end of the list the field keeps its value. On a type mismatch it also keeps it, but
    // the position still moves on, so the later fields stay aligned.
    template <class T> void Take(T& out) {
        if (next >= values.size()) return;
        if (auto* p = std::any_cast<T>(&values[next])) out = *p;
        ++next;
    }
    void VisitInt(std::string_view, int& v) override { Take(v); }
    void VisitInt64(std::string_view, int64_t& v) override { Take(v); }
    void VisitFloat(std::string_view, float& v) override { Take(v); }
    void VisitDouble(std::string_view, double& v) override { Take(v); }
    void VisitBool(std::string_view, bool& v) override { Take(v); }
    void VisitString(std::string_view, std::string& v) override { Take(v); }
    void VisitOptionalString(std::string_view, std::optional<std::string>& v) override { Take(v); }
    void VisitVec2(std::string_view, Vec2& v) override { Take(v); }
    void VisitVec3(std::string_view, Vec3& v) override { Take(v); }
    void VisitColor(std::string_view, Color& v) override { Take(v); }
    void VisitLayerMask(std::string_view, LayerMask& v) override { Take(v); }
    void VisitEnum(std::string_view, int& v, const EnumInfo&) override { Take(v); }
    void VisitRef(std::string_view, RefField f) override {
        Object* o = nullptr;
        // T is deduced as Object* here, matching what Capture stored.
        Take(o);
        // An object missing from the table lies outside the copied tree and is used as it is. A
        // remapped object of the wrong type leaves the reference empty.
        auto it = remap.find(o);
        if (it != remap.end()) o = it->second;
        f.ref.Reset(f.accepts(o) ? o : nullptr);
    }
    void VisitAsset(std::string_view, AssetRef& v) override { Take(v); }
    void VisitJson(std::string_view, nlohmann::json& v) override { Take(v); }
    bool BeginRecord(std::string_view) override { return true; }
    void EndRecord() override {}
    size_t BeginArray(std::string_view, size_t current) override {
        // The target's own size is only the fallback when no size can be taken.
        size_t n = current;
        Take(n);
        return n;
    }
    void BeginElement(size_t) override {}
    void EndElement() override {}
    void EndArray() override {}
};

} // namespace

void CopyFields(Component& source, Component& target, const RemapTable& remap) {
    Capture capture;
    // Must finish before the second visit starts, because Apply reads the complete list.
    source.VisitFields(capture);
    Apply apply(capture.values, remap);
    target.VisitFields(apply);
}

} // namespace platform
