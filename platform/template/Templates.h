#pragma once
// Templates are data: JSON trees of objects with components and field values, loaded into the template
// store (outside the running scene) and instantiated as deep copies of their current state.
//
// Object node:
//   {"id": "x", "name": "...", "tag": "...", "layer": 3 | "monster", "active": true,
//    "transform": {"pos": [x, y, z], "rot": [x, y, z] (Euler degrees), "scale": [x, y, z]},
//    "components": [{"type": "ClassName", "enabled": true, "fields": {...}}],
//    "children": [ ...object nodes... ]}
// Nested template: {"template": "address", "name": ..., "active": ..., "transform": ...}
// Field references: {"ref": "#id"} object, {"ref": "#id", "component": "Type"} component,
//   {"child": "a/b"} path below the component's object ("" = that object), {"asset": "address"}.
// Enumerations by name, layer masks as lists of layer names, colours [r, g, b, a] in 0..1.
#include <functional>
#include <memory>
#include <string>
#include <string_view>

#include <nlohmann/json.hpp>

namespace platform {

class GameObject;

class Templates {
public:
    // Builds a template from a parsed document; problems are logged with the file, the JSON path and the
    // reason, and the object is built without the faulty part. Null only when nothing could be built.
    static GameObject* FromJson(const nlohmann::json& document, std::string_view fileName);
    // Parses text first; malformed JSON logs and returns null.
    static GameObject* FromText(std::string_view text, std::string_view fileName);

    // Address lookup of loaded templates. The resolver loads an address on demand (the asset system sets it).
    using Resolver = std::function<GameObject*(std::string_view address)>;
    static void SetResolver(Resolver resolver);
    static GameObject* Get(std::string_view address);
    static void Register(std::string address, GameObject* root);
    // Forgets the address and destroys the template.
    static void Unregister(std::string_view address);
    static void ResetForTests();
};

} // namespace platform
