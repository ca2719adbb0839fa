/*
 * Works out the world rectangle of a camera border and reads single designer fields of other
 * components by name. BoxOf prefers the collider's live shape bounds and falls back to a box's
 * authored size and offset. The field readers run a component's own VisitFields with a FieldPeek,
 * which keeps the one value whose name matches. InstallShapeProvider hands the object form of
 * BoxOf to the confiner.
 */
#include "level/CameraBorders.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "platform/camera/Confiner2D.h"
#include "platform/physics/BoxCollider2D.h"
#include "platform/physics/Collider2D.h"
#include "platform/scene/Transform.h"
#include "platform/template/FieldVisitor.h"

using platform::Rect;
using platform::Vec2;

namespace {
// Reads one top-level designer field of a component by name: a reference or a 2D vector.
class FieldPeek final : public platform::FieldVisitor {
public:
    explicit FieldPeek(std::string_view name) : m_name(name) {}
    platform::Object* ref = nullptr;
    std::optional<Vec2> vec2;

    // No handler here writes through its reference, so peeking leaves the visited values as they
    // are.
    void VisitInt(std::string_view, int&) override {}
    void VisitInt64(std::string_view, int64_t&) override {}
    void VisitFloat(std::string_view, float&) override {}
    void VisitDouble(std::string_view, double&) override {}
    void VisitBool(std::string_view, bool&) override {}
    void VisitString(std::string_view, std::string&) override {}
    void VisitOptionalString(std::string_view, std::optional<std::string>&) override {}
    void VisitVec2(std::string_view name, Vec2& v) override {
        if (name == m_name)
            vec2 = v;
    }
    void VisitVec3(std::string_view, platform::Vec3&) override {}
    void VisitColor(std::string_view, platform::Color&) override {}
    void VisitLayerMask(std::string_view, platform::LayerMask&) override {}
    void VisitEnum(std::string_view, int&, const platform::EnumInfo&) override {}
    void VisitRef(std::string_view name, platform::RefField field) override {
        if (name == m_name)
            ref = field.ref.GetObject();
    }
    void VisitAsset(std::string_view, platform::AssetRef&) override {}
    void VisitJson(std::string_view, nlohmann::json&) override {}
    bool BeginRecord(std::string_view) override { return false; }
    void EndRecord() override {}
    size_t BeginArray(std::string_view, size_t) override { return kKeep; }
    void BeginElement(size_t) override {}
    void EndElement() override {}
    void EndArray() override {}

private:
    // An own copy, so the peek does not depend on the lifetime of the text behind the string_view.
    std::string m_name;
};
} // namespace

std::optional<Rect> CameraBorders::BoxOf(const platform::Collider2D& collider) {
    if (collider.shapeCount() > 0) {
        const platform::Bounds2D b = collider.bounds();
        return Rect{b.min().x, b.min().y, b.size().x, b.size().y};
    }
    // Without shapes only a box can still be measured, from its fields; other collider kinds give
    // no rectangle.
    const auto* box = dynamic_cast<const platform::BoxCollider2D*>(&collider);
    if (!box)
        return std::nullopt;
    const platform::Transform& t = box->transform();
    const Vec2 half = box->size() * 0.5f;
    const Vec2 o = box->offset();
    const Vec2 corners[4] = {o - half, {o.x + half.x, o.y - half.y}, o + half, {o.x - half.x, o.y + half.y}};
    // Starts inverted, so the first corner sets both ends whatever its coordinates are.
    Vec2 lo{INFINITY, INFINITY}, hi{-INFINITY, -INFINITY};
    // Each corner is transformed because rotation or a negative scale can make any of them the
    // extreme: a 4 by 2 box turned by 90 degrees gives a rectangle 2 wide and 4 high.
    for (Vec2 c : corners) {
        const Vec2 w = t.TransformPoint(platform::Vec3(c)).xy();
        lo = {std::min(lo.x, w.x), std::min(lo.y, w.y)};
        hi = {std::max(hi.x, w.x), std::max(hi.y, w.y)};
    }
    return Rect{lo.x, lo.y, hi.x - lo.x, hi.y - lo.y};
}

std::optional<Rect> CameraBorders::BoxOf(platform::GameObject& borderObject) {
    const auto* collider = borderObject.GetComponent<platform::Collider2D>();
    // Empty both for an object without a collider and for a collider that cannot be measured.
    return collider ? BoxOf(*collider) : std::nullopt;
}

platform::GameObject* CameraBorders::ShapeObjectOf(platform::Confiner2D& confiner) {
    FieldPeek peek("boundingShape");
    confiner.VisitFields(peek);
    // The cast gives null when no field matched, the reference is unset, or it points to something
    // other than a game object.
    return dynamic_cast<platform::GameObject*>(peek.ref);
}

Vec2 CameraBorders::ZoneOffsetOf(platform::Component& zone) {
    FieldPeek peek("offset");
    zone.VisitFields(peek);
    // A zone without a 2D vector field of this name gets a default Vec2.
    return peek.vec2.value_or(Vec2{});
}

void CameraBorders::InstallShapeProvider() {
    // The lambda selects the game object overload of BoxOf and captures nothing, so the provider
    // depends on no object's lifetime.
    platform::Confiner2D::SetShapeProvider(
        [](platform::GameObject& shapeObject) { return CameraBorders::BoxOf(shapeObject); });
}
