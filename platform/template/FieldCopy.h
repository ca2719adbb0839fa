#pragma once
// Copies the designer fields of one component into another of the same class. References to objects
// inside the copied tree are remapped to their copies; references outside it are kept.
#include <unordered_map>

namespace platform {

class Object;
class Component;

using RemapTable = std::unordered_map<const Object*, Object*>;

void CopyFields(Component& source, Component& target, const RemapTable& remap);

} // namespace platform
