/*
 * Holds the process-wide table of component classes, searchable by data name or by C++ type.
 * Registration goes through Insert; building by name and calling methods by name both start from
 * Find. Class hierarchy walks use the stored base type, looked up again in the same table at each
 * step.
 */
#include "platform/template/ComponentRegistry.h"

#include "platform/log/Log.h"

namespace platform {
namespace {
struct RegistryState {
    std::unordered_map<std::string, std::unique_ptr<ComponentType>, StringHash, std::equal_to<>> byName;
    // Borrowed pointers: byName owns the entries, and its unique_ptrs keep their addresses fixed
    // when the map rehashes.
    std::unordered_map<std::type_index, ComponentType*> byType;
};
RegistryState& R() {
    static RegistryState r;
    return r;
}
} // namespace

// Null when the base is not registered, which is what ends the walks in FindMethod and IsA.
const ComponentType* ComponentType::Base() const { return ComponentRegistry::Find(baseType); }

const MethodInfo* ComponentType::FindMethod(std::string_view n) const {
    // The most derived class comes first, so its method hides one of the same name in a base.
    for (const ComponentType* t = this; t; t = t->Base()) {
        auto it = t->methods.find(n);
        if (it != t->methods.end()) return &it->second;
    }
    return nullptr;
}

bool ComponentType::IsA(std::string_view className) const {
    for (const ComponentType* t = this; t; t = t->Base())
        if (t->name == className) return true;
    return false;
}

ComponentType& ComponentRegistry::Insert(std::string name, std::type_index type, std::type_index base,
                                         std::function<std::unique_ptr<Component>()> create) {
    auto& r = R();
    auto it = r.byName.find(name);
    if (it != r.byName.end()) {
        // Registering again (tests, repeated start-up) replaces the methods but keeps one entry per class.
        it->second->methods.clear();
        return *it->second;
    }
    auto t = std::make_unique<ComponentType>();
    t->name = name;
    t->type = type;
    t->baseType = base;
    t->create = std::move(create);
    // Taken before the unique_ptr moves into the map; the entry itself stays put.
    ComponentType& ref = *t;
    r.byType[type] = t.get();
    r.byName.emplace(std::move(name), std::move(t));
    return ref;
}

const ComponentType* ComponentRegistry::Find(std::string_view name) {
    auto& r = R();
    auto it = r.byName.find(name);
    return it == r.byName.end() ? nullptr : it->second.get();
}

const ComponentType* ComponentRegistry::Find(std::type_index type) {
    auto& r = R();
    auto it = r.byType.find(type);
    return it == r.byType.end() ? nullptr : it->second;
}

std::unique_ptr<Component> ComponentRegistry::Create(std::string_view name) {
    const ComponentType* t = Find(name);
    return t ? t->create() : nullptr;
}

size_t ComponentRegistry::Count() { return R().byName.size(); }

} // namespace platform
