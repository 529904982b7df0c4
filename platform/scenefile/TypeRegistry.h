#pragma once
// The registry of every type a scene file can name: components and the polymorphic settings
// (units, interaction modes, input sources, instructions, conditions, property getters), by
// type name, with the catalogue entry a scene author sees when picking one. Each layer adds its
// types through a Register...Types(TypeRegistry&) function; registering a name again replaces
// the earlier entry.

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <typeindex>
#include <vector>

#include "tovra/platform/engine/Component.h"
#include "tovra/platform/engine/Reflectable.h"

namespace scenefile {

struct CatalogueParameter {
    std::string name;
    std::string description;
};

struct CatalogueEntry {
    std::string title;
    std::string category;
    std::string description;
    std::vector<std::string> keywords;
    std::vector<CatalogueParameter> parameters;
};

struct TypeInfo {
    std::string name;
    std::type_index type = std::type_index(typeid(void));
    // Makes a default-constructed instance; empty for an abstract base registered for its name.
    std::function<std::unique_ptr<engine::Reflectable>()> create;
    bool isComponent = false;
    // Whether an instance is of this type or derives from it ("#Collider" names a BoxCollider).
    std::function<bool(const engine::Reflectable&)> isInstance;
    std::optional<CatalogueEntry> catalogue;
    // What the type is for, in a sentence or two, for types without a catalogue entry (whose
    // description says it).
    std::string description;

    TypeInfo& Catalogue(CatalogueEntry entry) {
        catalogue = std::move(entry);
        return *this;
    }
    TypeInfo& Description(std::string text) {
        description = std::move(text);
        return *this;
    }
    // The catalogue entry's description, or the type's own.
    const std::string& DescriptionText() const {
        return catalogue && !catalogue->description.empty() ? catalogue->description : description;
    }
};

class TypeRegistry {
public:
    // The registry the loader, writer and simulator use.
    static TypeRegistry& Global();

    template <class T>
    TypeInfo& Register(std::string name) {
        TypeInfo info = InfoOf<T>(std::move(name));
        if constexpr (!std::is_abstract_v<T> && std::is_default_constructible_v<T>) {
            info.create = [] {
                T* made = new T();
                if constexpr (std::is_base_of_v<engine::Component, T>) {
                    engine::Component::TakePassesOfClass<T>(*made);
                }
                return std::unique_ptr<engine::Reflectable>(made);
            };
        }
        return Add(std::move(info));
    }

    // Names an abstract base so that messages can say "expected a PlayerUnit".
    template <class T>
    TypeInfo& RegisterBase(std::string name) {
        return Add(InfoOf<T>(std::move(name)));
    }

    const TypeInfo* Find(std::string_view name) const;
    const TypeInfo* Find(std::type_index type) const;
    const TypeInfo* FindOf(const engine::Reflectable& instance) const {
        return Find(std::type_index(typeid(instance)));
    }
    // The registered name of a type, or a readable fallback for one never registered.
    std::string NameOf(std::type_index type) const;

    std::unique_ptr<engine::Reflectable> Create(std::string_view name) const;

    const std::vector<TypeInfo>& Types() const { return types_; }

private:
    // What every registration records of T: its name, its type and how to recognise instances.
    template <class T>
    static TypeInfo InfoOf(std::string name) {
        TypeInfo info;
        info.name = std::move(name);
        info.type = std::type_index(typeid(T));
        info.isComponent = std::is_base_of_v<engine::Component, T>;
        info.isInstance = [](const engine::Reflectable& instance) {
            return dynamic_cast<const T*>(&instance) != nullptr;
        };
        return info;
    }

    TypeInfo& Add(TypeInfo info);

    std::vector<TypeInfo> types_;
};

}  // namespace scenefile
