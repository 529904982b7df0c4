/*
 * Holds the registered types in one flat vector and answers lookups by scanning it, by name or by
 * C++ type. Add is the one place that changes the vector; the other methods build on Find.
 * Pointers and references into the vector go stale when a later registration makes it grow.
 */
#include "tovra/platform/scenefile/TypeRegistry.h"

#include <cxxabi.h>

#include <cstdlib>

namespace scenefile {

TypeRegistry& TypeRegistry::Global() {
    static TypeRegistry registry;
    return registry;
}

// A match on either name or type overwrites that entry in place, so a replaced type keeps its
// position.
TypeInfo& TypeRegistry::Add(TypeInfo info) {
    for (TypeInfo& existing : types_) {
        if (existing.name == info.name || existing.type == info.type) {
            existing = std::move(info);
            return existing;
        }
    }
    types_.push_back(std::move(info));
    return types_.back();
}

const TypeInfo* TypeRegistry::Find(std::string_view name) const {
    for (const TypeInfo& info : types_) {
        if (info.name == name) {
            return &info;
        }
    }
    return nullptr;
}

const TypeInfo* TypeRegistry::Find(std::type_index type) const {
    for (const TypeInfo& info : types_) {
        if (info.type == type) {
            return &info;
        }
    }
    return nullptr;
}

std::string TypeRegistry::NameOf(std::type_index type) const {
    if (const TypeInfo* info = Find(type)) {
        return info->name;
    }
    // The demangled text is allocated with malloc, hence the free below, which also accepts the
    // null of a failed call.
    int status = 0;
    char* demangled = abi::__cxa_demangle(type.name(), nullptr, nullptr, &status);
    std::string name = status == 0 && demangled != nullptr ? demangled : type.name();
    std::free(demangled);
    // Drop namespaces: scene authors know types by their short names.
    std::size_t colon = name.rfind("::");
    // For "xr::TrackedPose" the last "::" is at 2, so the text from 4 on is kept: "TrackedPose".
    return colon == std::string::npos ? name : name.substr(colon + 2);
}

std::unique_ptr<engine::Reflectable> TypeRegistry::Create(std::string_view name) const {
    const TypeInfo* info = Find(name);
    // A base registered with RegisterBase has no create function and gives null, just as an
    // unknown name does.
    if (info == nullptr || !info->create) {
        return nullptr;
    }
    return info->create();
}

}  // namespace scenefile
