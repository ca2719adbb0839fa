#pragma once
// Every component class registers its data name, its factory, its base class and the methods that data and
// messages may call by name. Nothing is registered implicitly.
#include <any>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <typeindex>
#include <unordered_map>

#include "platform/scene/Component.h"

namespace platform {

// Lets string-keyed maps be searched with string_view.
struct StringHash {
    using is_transparent = void;
    size_t operator()(std::string_view s) const { return std::hash<std::string_view>{}(s); }
};

struct MethodInfo {
    // Null for a parameterless receiver (it ignores any payload).
    const std::type_info* param = nullptr;
    // Returns false when the payload does not hold the parameter type (the call is skipped).
    std::function<bool(Component&, const std::any&)> invoke;
};

struct ComponentType {
    std::string name;
    std::type_index type = typeid(void);
    std::type_index baseType = typeid(Component);
    std::function<std::unique_ptr<Component>()> create;
    std::unordered_map<std::string, MethodInfo, StringHash, std::equal_to<>> methods;

    const ComponentType* Base() const;
    // Looks in this class, then up the registered bases.
    const MethodInfo* FindMethod(std::string_view name) const;
    bool IsA(std::string_view className) const;
};

template <class T> class TypeBuilder {
public:
    explicit TypeBuilder(ComponentType& t) : m_type(t) {}
    TypeBuilder& Method(std::string name, void (T::*fn)()) {
        m_type.methods[std::move(name)] = MethodInfo{nullptr, [fn](Component& c, const std::any&) {
                                                         (static_cast<T&>(c).*fn)();
                                                         return true;
                                                     }};
        return *this;
    }
    template <class P> TypeBuilder& Method(std::string name, void (T::*fn)(P)) {
        using V = std::decay_t<P>;
        m_type.methods[std::move(name)] = MethodInfo{&typeid(V), [fn](Component& c, const std::any& payload) {
                                                         if constexpr (std::is_same_v<V, std::any>) {
                                                             // The payload as it comes.
                                                             (static_cast<T&>(c).*fn)(payload);
                                                             return true;
                                                         }
                                                         const V* v = std::any_cast<V>(&payload);
                                                         if (!v)
                                                             return false;
                                                         (static_cast<T&>(c).*fn)(*v);
                                                         return true;
                                                     }};
        return *this;
    }

private:
    ComponentType& m_type;
};

class ComponentRegistry {
public:
    // Registers T under `name`. When T has `static void Reflect(TypeBuilder<T>&)` it is called.
    template <class T, class Base = Component> static TypeBuilder<T> Add(std::string name) {
        static_assert(std::is_base_of_v<Base, T>);
        ComponentType& t =
            Insert(std::move(name), typeid(T), typeid(Base), [] { return MakeComponent<T>(); });
        TypeBuilder<T> builder(t);
        if constexpr (requires(TypeBuilder<T> & b) { T::Reflect(b); })
            T::Reflect(builder);
        return builder;
    }
    static const ComponentType* Find(std::string_view name);
    static const ComponentType* Find(std::type_index type);
    static const ComponentType* Of(const Component& c) { return Find(std::type_index(typeid(c))); }
    static std::unique_ptr<Component> Create(std::string_view name);
    static size_t Count();

private:
    static ComponentType& Insert(std::string name, std::type_index type, std::type_index base,
                                 std::function<std::unique_ptr<Component>()> create);
};

} // namespace platform
