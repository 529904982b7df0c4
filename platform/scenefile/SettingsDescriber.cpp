/*
 * Builds the description of a type's settings from one instance in three steps. The instance is
 * first written to JSON, then DescribeSettings is walked with DescribingVisitor, which records a
 * tree of names, kinds and texts, and finally AttachDefaults matches the written values to that
 * tree by name. KindText turns a finished description into a short label.
 */
#include "tovra/platform/scenefile/SettingsDescriber.h"

#include <typeindex>

#include "tovra/platform/engine/SettingsVisitor.h"
#include "tovra/platform/scenefile/JsonSettingsWriter.h"
#include "tovra/platform/scenefile/TypeRegistry.h"

namespace scenefile {

namespace {

using Kind = SettingDescription::Kind;

// Keeps a stack of lists in levels_, and each callback adds its setting to the topmost one.
// Records and lists push a list of their own while their content is visited, which gives the
// nesting. The values passed in are ignored; only the kind of the overload matters.
class DescribingVisitor : public engine::SettingsVisitor {
public:
    DescribingVisitor(const TypeRegistry& registry, std::vector<SettingDescription>& top)
        : registry_(registry) {
        levels_.push_back(&top);
    }

    // Held until the next Add, which uses it up, so an annotation has to come right before the
    // setting it belongs to.
    void Annotate(const engine::SettingInfo& info) override { pending_ = info; }

    void Value(const char* name, bool&) override { Add(name, Kind::Bool); }
    void Value(const char* name, int&) override { Add(name, Kind::Int); }
    void Value(const char* name, float&) override { Add(name, Kind::Float); }
    void Value(const char* name, std::string&) override { Add(name, Kind::String); }
    void Value(const char* name, engine::Vector2&) override { Add(name, Kind::Vector2); }
    void Value(const char* name, engine::Vector3&) override { Add(name, Kind::Vector3); }
    void Value(const char* name, engine::Quaternion&) override { Add(name, Kind::Rotation); }
    void Value(const char* name, engine::Color&) override { Add(name, Kind::Color); }
    void Value(const char* name, engine::LayerMask&) override { Add(name, Kind::LayerMask); }

    void EnumValue(const char* name, int&, const engine::EnumDescription& description) override {
        SettingDescription& setting = Add(name, Kind::Enum);
        setting.enumType = std::string(description.TypeName());
        for (const engine::EnumEntry& entry : description.Entries()) {
            setting.enumValues.emplace_back(entry.name);
        }
    }

    void Reference(const char* name, engine::ReferenceAccess& reference) override {
        Add(name, Kind::Reference).typeName =
            registry_.NameOf(std::type_index(reference.TargetType()));
    }

    // Only the slot's base type is recorded. The object it holds at the moment is not walked into,
    // since another type derived from that base may take its place.
    void OwnedObject(const char* name, engine::ObjectSlotAccess& slot) override {
        Add(name, Kind::Object).typeName = registry_.NameOf(std::type_index(slot.BaseType()));
    }

    void Record(const char* name, engine::RecordAccess& record) override {
        Add(name, Kind::Record).typeName = registry_.NameOf(std::type_index(record.RecordType()));
        // The entry itself is already added, so at the limit a record stays in the result but
        // without children. The top list counts as level 1: a record found at level 15 is still
        // opened, one found at level 16 is not.
        if (levels_.size() >= kMaxDepth) {
            return;
        }
        // The record is described into a list of its own: `setting` may move while its
        // fields are added to the level it sits in.
        std::vector<SettingDescription> fields;
        levels_.push_back(&fields);
        record.Describe(*this);
        levels_.pop_back();
        // Back at the outer level, the last entry is the record added above, because its fields
        // went into a separate list.
        levels_.back()->back().children = std::move(fields);
    }

    void List(const char* name, engine::ListAccess& list) override {
        Add(name, Kind::List);
        // Without this limit, a type holding a list of itself would recurse forever, as each empty
        // list is grown to one element.
        if (levels_.size() >= kMaxDepth) {
            return;
        }
        const std::size_t size = list.Size();
        // An empty list has no element to visit, so one is made for the walk and removed again
        // below. A list that already has elements is described by its first and keeps its size.
        if (size == 0) {
            list.Resize(1);
        }
        std::vector<SettingDescription> element;
        levels_.push_back(&element);
        list.VisitElement(0, *this);
        levels_.pop_back();
        if (size == 0) {
            list.Resize(0);
        }
        levels_.back()->back().children = std::move(element);
    }

    void FormerKey(const char* name, const std::function<void(float)>&) override {
        Add(name, Kind::FormerKey);
    }

private:
    static constexpr std::size_t kMaxDepth = 16;

    // The returned reference holds only until the next setting is added to the same level, so
    // callers use it at once. A null name becomes the empty name of the value at hand.
    SettingDescription& Add(const char* name, Kind kind) {
        SettingDescription setting;
        setting.name = name != nullptr ? name : "";
        setting.kind = kind;
        setting.unit = pending_.unit;
        setting.description = pending_.description;
        // Cleared so that the next setting, if it has no annotation, does not inherit this unit
        // and description.
        pending_ = engine::SettingInfo("");
        levels_.back()->push_back(std::move(setting));
        return levels_.back()->back();
    }

    const TypeRegistry& registry_;
    std::vector<std::vector<SettingDescription>*> levels_;
    engine::SettingInfo pending_{""};
};

// Defaults sit in the written object under the same names, records nested; the value at hand
// is the whole value.
void AttachDefaults(std::vector<SettingDescription>& settings,
                    const nlohmann::ordered_json& written) {
    // For {"range": {"min": 1, "max": 3}}, the record "range" gets the whole inner object as its
    // default, then the recursion gives "min" 1 and "max" 3. List elements are not entered, so
    // their defaults stay null.
    for (SettingDescription& setting : settings) {
        if (setting.kind == Kind::FormerKey) {
            continue;
        }
        const nlohmann::ordered_json* value = nullptr;
        if (setting.name.empty()) {
            value = &written;
        } else if (written.is_object()) {
            auto found = written.find(setting.name);
            value = found != written.end() ? &*found : nullptr;
        }
        // A setting the writer left out keeps a null default.
        if (value == nullptr) {
            continue;
        }
        setting.defaultValue = *value;
        if (setting.kind == Kind::Record) {
            AttachDefaults(setting.children, *value);
        }
    }
}

}  // namespace

std::vector<SettingDescription> SettingsDescriber::Describe(engine::Reflectable& instance,
                                                            const TypeRegistry& registry) {
    // Written before the walk, so the defaults show the instance as it was handed in, before any
    // list is grown.
    const nlohmann::ordered_json written =
        JsonSettingsWriter(registry).WriteObject(instance, false);
    std::vector<SettingDescription> settings;
    DescribingVisitor visitor(registry, settings);
    instance.DescribeSettings(visitor);
    AttachDefaults(settings, written);
    return settings;
}

std::string KindText(const SettingDescription& setting) {
    switch (setting.kind) {
        case Kind::Bool:
            return "bool";
        case Kind::Int:
            return "int";
        case Kind::Float:
            return "float";
        case Kind::String:
            return "string";
        case Kind::Vector2:
            return "Vector2";
        case Kind::Vector3:
            return "Vector3";
        case Kind::Rotation:
            return "rotation (Euler degrees)";
        case Kind::Color:
            return "Color";
        case Kind::LayerMask:
            return "LayerMask";
        case Kind::Enum:
            return setting.enumType;
        case Kind::Reference:
            return "reference to " + setting.typeName;
        case Kind::Object:
            return setting.typeName;
        case Kind::Record:
            return setting.typeName;
        case Kind::List:
            // Nested lists read from the outside in, such as "list of list of float". The "?"
            // stands for a list whose element was not described because the depth limit was
            // reached.
            return "list of " +
                   (setting.children.empty() ? std::string("?") : KindText(setting.children[0]));
        case Kind::FormerKey:
            return "float (older key)";
    }
    return "?";
}

}  // namespace scenefile
