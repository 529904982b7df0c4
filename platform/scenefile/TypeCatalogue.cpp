/*
 * Takes a snapshot of the registry for listings and schemas. The constructor makes one throwaway
 * instance of each creatable type, tests it against the other types to find its bases, has
 * SettingsDescriber describe it, and sorts the result. Find and InstancesOf then search that list
 * linearly and return pointers into it, which are valid no longer than the catalogue's entries.
 */
#include "tovra/platform/scenefile/TypeCatalogue.h"

#include <algorithm>
#include <memory>
#include <tuple>

#include "tovra/platform/scenefile/SettingsDescriber.h"
#include "tovra/platform/scenefile/TypeRegistry.h"

namespace scenefile {

std::string_view KindName(TypeDescription::Kind kind) {
    switch (kind) {
        case TypeDescription::Kind::Component:
            return "component";
        case TypeDescription::Kind::Value:
            return "value";
        case TypeDescription::Kind::Base:
            return "base";
    }
    return "value";
}

namespace {

// A catalogue entry's parameters describe the settings of the same names: their texts stand
// where the settings declare none.
void TakeParameterDescriptions(const TypeInfo& info, std::vector<SettingDescription>& settings) {
    if (!info.catalogue) {
        return;
    }
    for (SettingDescription& setting : settings) {
        for (const CatalogueParameter& parameter : info.catalogue->parameters) {
            // A text declared with the setting wins, and the first non-empty parameter text fills
            // a gap. Only top-level settings are looked at, not the fields inside records.
            if (setting.description.empty() && parameter.name == setting.name) {
                setting.description = parameter.description;
            }
        }
    }
}

}  // namespace

TypeCatalogue::TypeCatalogue(const TypeRegistry& registry) {
    for (const TypeInfo& info : registry.Types()) {
        TypeDescription type;
        // Points into the registry, which therefore has to outlive the catalogue.
        type.info = &info;
        type.name = info.name;
        type.description = info.DescriptionText();
        // Without a create function there is no instance to examine, so such an entry keeps empty
        // bases and settings.
        if (!info.create) {
            type.kind = TypeDescription::Kind::Base;
        } else {
            type.kind =
                info.isComponent ? TypeDescription::Kind::Component : TypeDescription::Kind::Value;
            std::unique_ptr<engine::Reflectable> instance = info.create();
            for (const TypeInfo& other : registry.Types()) {
                // Tests the live instance, so indirect bases are found as well as direct ones. The
                // type itself is left out.
                if (&other != &info && other.isInstance && other.isInstance(*instance)) {
                    type.bases.push_back(other.name);
                }
            }
            std::sort(type.bases.begin(), type.bases.end());
            type.settings = SettingsDescriber::Describe(*instance, registry);
            TakeParameterDescriptions(info, type.settings);
        }
        types_.push_back(std::move(type));
    }
    // Groups by kind in the enum's order, then by name, so the order does not depend on
    // registration. InstancesOf returns its matches in this order too.
    std::sort(types_.begin(), types_.end(), [](const TypeDescription& a, const TypeDescription& b) {
        return std::tie(a.kind, a.name) < std::tie(b.kind, b.name);
    });
}

const TypeDescription* TypeCatalogue::Find(std::string_view name) const {
    for (const TypeDescription& type : types_) {
        if (type.name == name) {
            return &type;
        }
    }
    return nullptr;
}

std::vector<const TypeDescription*> TypeCatalogue::InstancesOf(std::string_view base) const {
    std::vector<const TypeDescription*> found;
    for (const TypeDescription& type : types_) {
        const bool creatable = type.kind != TypeDescription::Kind::Base;
        // A creatable type counts as an instance of itself. For "Collider", a BoxCollider listing
        // it among its bases is returned, and Collider itself only if it can be created. An
        // unknown base gives an empty list.
        if (creatable && (type.name == base || std::find(type.bases.begin(), type.bases.end(),
                                                         base) != type.bases.end())) {
            found.push_back(&type);
        }
    }
    return found;
}

}  // namespace scenefile
