/*
 * Turns a typed member into a call on an abstract visitor, so one VisitFields per class serves
 * reading, copying and other passes. Field picks the virtual call from the member's static type at
 * compile time; records and lists recurse through Field between paired Begin and End calls. Each
 * pass is a FieldVisitor subclass that decides whether a value is read, written or left alone. The
 * template definition that needs the complete GameObject comes at the very end, after its header.
 */
#pragma once
// Designer fields. Every component class lists its fields once, in VisitFields; the same visit reads them
// from template JSON, copies them on instantiate and remaps references into the copy.
#include <any>
#include <cstdint>
#include <limits>
#include <optional>
#include <string>
#include <string_view>
#include <type_traits>
#include <utility>
#include <vector>

#include <nlohmann/json.hpp>

#include "platform/math/Vector.h"
#include "platform/scene/Object.h"

namespace platform {

// Only declared here; the full definition arrives with the include at the end.
class GameObject;
class Component;

// Names of an enumeration's values, for data written by name.
struct EnumInfo {
    // Searched from the front, so when two names share a value NameOf gives the earlier one.
    std::vector<std::pair<std::string, int>> entries;
    std::optional<int> ValueOf(std::string_view name) const;
    std::string NameOf(int value) const;
};
// Left undefined on purpose of HasEnumTraits: an enumeration without a specialisation fails that
// test and is visited as a plain int.
template <class E> struct EnumTraits; // specialised with EMBER_ENUM_NAMES

// A 32-bit set of layers; written in data as a list of layer names or a number.
struct LayerMask {
    uint32_t value = 0;
    // The range test comes first because shifting a 32-bit value by 32 or more, or by a negative
    // amount, is undefined. With value 40 (binary 101000), layers 3 and 5 are contained and layer
    // 4 is not.
    bool Contains(int layer) const { return layer >= 0 && layer < 32 && (value >> layer) & 1u; }
    bool operator==(const LayerMask&) const = default;
};

// A reference to another asset by address (a template, a sprite, a clip, a configuration record).
struct AssetRef {
    std::string address;
    bool empty() const { return address.empty(); }
    bool operator==(const AssetRef&) const = default;
};

// How a Ref field finds its target on an object and checks a candidate.
struct RefField {
    // Refers to the component's own member, so its address outlasts this short-lived struct and
    // can be kept for later resolution.
    RefBase& ref;
    // Gets the candidate from an object: the object itself for a Ref to GameObject, otherwise its
    // component of the target type. May return null.
    Object* (*pick)(GameObject&);
    // Null passes this test, since an empty reference suits every type. Callers that need a real
    // object must check for null as well.
    bool (*accepts)(Object*);
    const char* typeName;
};

class FieldVisitor {
public:
    virtual ~FieldVisitor() = default;
    // The largest size_t, so it cannot be mistaken for the size of a real list.
    static constexpr size_t kKeep = std::numeric_limits<size_t>::max();

    // Only exact types match: a type with no branch stops the build at the static_assert instead
    // of being converted.
    template <class T> void Field(std::string_view name, T& value);

    // Primitive visits; implementations read, write or copy.
    virtual void VisitInt(std::string_view name, int& v) = 0;
    virtual void VisitInt64(std::string_view name, int64_t& v) = 0;
    virtual void VisitFloat(std::string_view name, float& v) = 0;
    virtual void VisitDouble(std::string_view name, double& v) = 0;
    virtual void VisitBool(std::string_view name, bool& v) = 0;
    virtual void VisitString(std::string_view name, std::string& v) = 0;
    virtual void VisitOptionalString(std::string_view name, std::optional<std::string>& v) = 0;
    virtual void VisitVec2(std::string_view name, Vec2& v) = 0;
    virtual void VisitVec3(std::string_view name, Vec3& v) = 0;
    virtual void VisitColor(std::string_view name, Color& v) = 0;
    virtual void VisitLayerMask(std::string_view name, LayerMask& v) = 0;
    // The value travels as an int and Field casts it back afterwards.
    virtual void VisitEnum(std::string_view name, int& v, const EnumInfo& info) = 0;
    virtual void VisitRef(std::string_view name, RefField field) = 0;
    virtual void VisitAsset(std::string_view name, AssetRef& v) = 0;
    virtual void VisitJson(std::string_view name, nlohmann::json& v) = 0;
    // Records: visit the members between Begin and End when Begin returns true.
    virtual bool BeginRecord(std::string_view name) = 0;
    // Called only after BeginRecord returned true, so a visitor that pushes state in Begin can pop
    // it here.
    virtual void EndRecord() = 0;
    // Arrays: returns the element count to use, or kKeep to leave the array as it is.
    virtual size_t BeginArray(std::string_view name, size_t currentSize) = 0;
    virtual void BeginElement(size_t index) = 0;
    virtual void EndElement() = 0;
    // Not called when BeginArray returned kKeep.
    virtual void EndArray() = 0;
};

namespace detail {
template <class T> struct IsVector : std::false_type {};
template <class T, class A> struct IsVector<std::vector<T, A>> : std::true_type {};
template <class T> struct IsRef : std::false_type {};
template <class T> struct IsRef<Ref<T>> : std::true_type {
    using Target = T;
};
// Satisfied by a struct that lists its own members; such a struct is then visited as a nested
// record.
template <class T>
concept HasFieldVisit = requires(T& t, FieldVisitor& v) { t.VisitFields(v); };
template <class T>
concept HasEnumTraits = requires { EnumTraits<T>::Info(); };
Object* PickGameObject(GameObject& g);
// Only declared here because its body needs the complete GameObject.
template <class T> Object* PickComponent(GameObject& g);
} // namespace detail

template <class T> void FieldVisitor::Field(std::string_view name, T& value) {
    if constexpr (std::is_same_v<T, int>) {
        VisitInt(name, value);
    } else if constexpr (std::is_same_v<T, int64_t>) {
        VisitInt64(name, value);
    } else if constexpr (std::is_same_v<T, float>) {
        VisitFloat(name, value);
    } else if constexpr (std::is_same_v<T, double>) {
        VisitDouble(name, value);
    } else if constexpr (std::is_same_v<T, bool>) {
        VisitBool(name, value);
    } else if constexpr (std::is_same_v<T, std::string>) {
        VisitString(name, value);
    } else if constexpr (std::is_same_v<T, std::optional<std::string>>) {
        VisitOptionalString(name, value);
    } else if constexpr (std::is_same_v<T, Vec2>) {
        VisitVec2(name, value);
    } else if constexpr (std::is_same_v<T, Vec3>) {
        VisitVec3(name, value);
    } else if constexpr (std::is_same_v<T, Color>) {
        VisitColor(name, value);
    } else if constexpr (std::is_same_v<T, LayerMask>) {
        VisitLayerMask(name, value);
    } else if constexpr (std::is_same_v<T, Rect>) {
        // Rect has no VisitFields of its own here, so its members are listed in place and appear
        // in data as a record with these four keys.
        if (BeginRecord(name)) {
            Field("x", value.x);
            Field("y", value.y);
            Field("width", value.width);
            Field("height", value.height);
            EndRecord();
        }
    } else if constexpr (std::is_same_v<T, AssetRef>) {
        VisitAsset(name, value);
    } else if constexpr (std::is_same_v<T, nlohmann::json>) {
        VisitJson(name, value);
    } else if constexpr (std::is_enum_v<T>) {
        // Works on a local int, since an enumeration cannot bind to int&. The write-back below
        // runs for every visitor; one that leaves v alone gives the old value back.
        int v = static_cast<int>(value);
        if constexpr (detail::HasEnumTraits<T>) {
            VisitEnum(name, v, EnumTraits<T>::Info());
        } else {
            VisitInt(name, v);
        }
        value = static_cast<T>(v);
    } else if constexpr (detail::IsRef<T>::value) {
        using Target = typename detail::IsRef<T>::Target;
        // pick and accepts are filled in below as plain function pointers, which lets a visitor
        // that knows nothing of Target resolve the reference later.
        RefField f{value, nullptr, nullptr, typeid(Target).name()};
        if constexpr (std::is_same_v<Target, GameObject>) {
            f.pick = &detail::PickGameObject;
        } else {
            f.pick = &detail::PickComponent<Target>;
        }
        f.accepts = [](Object* o) { return o == nullptr || dynamic_cast<Target*>(o) != nullptr; };
        VisitRef(name, f);
    } else if constexpr (detail::IsVector<T>::value) {
        size_t n = BeginArray(name, value.size());
        // Returns before the resize and without EndArray, because a visitor answering kKeep has
        // opened nothing.
        if (n == kKeep) return;
        // Resized before any element is visited, so element addresses hold still during the loop.
        // Existing elements survive: growing from 2 to 3 keeps the first two values, and fields
        // the visitor skips retain them.
        value.resize(n);
        for (size_t i = 0; i < n; ++i) {
            BeginElement(i);
            if constexpr (std::is_same_v<typename T::value_type, bool>) {
                // vector<bool> yields a proxy, not a bool&, so the element goes through a local
                // copy.
                bool b = value[i];
                Field("", b);
                value[i] = b;
            } else {
                // Elements have no name; the visitor identifies them by the index given to
                // BeginElement.
                Field("", value[i]);
            }
            EndElement();
        }
        EndArray();
    } else if constexpr (detail::HasFieldVisit<T>) {
        if (BeginRecord(name)) {
            value.VisitFields(*this);
            EndRecord();
        }
    } else {
        // The condition depends on T so that it fails only when this branch is instantiated, not
        // when the template is parsed.
        static_assert(sizeof(T) == 0, "this field type has no visit");
    }
}

} // namespace platform

// Names an enumeration's values for data: EMBER_ENUM_NAMES(PlayMode, {"Normal", 0}, {"Boss", 1})
#define EMBER_ENUM_NAMES(E, ...)                                                                              \
    namespace platform {                                                                                      \
    template <> struct EnumTraits<E> {                                                                        \
        static const EnumInfo& Info() {                                                                       \
            static const EnumInfo info{{__VA_ARGS__}};                                                        \
            return info;                                                                                      \
        }                                                                                                     \
    };                                                                                                        \
    }

#include "platform/scene/GameObject.h"

namespace platform::detail {
// Converting T* to Object* needs T to be complete where a Ref<T> field is visited.
template <class T> Object* PickComponent(GameObject& g) { return g.GetComponent<T>(); }
} // namespace platform::detail
