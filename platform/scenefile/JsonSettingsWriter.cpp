/*
 * Turns settings objects into ordered JSON by acting as the visitor they describe themselves to.
 * WriteObject pushes the address of a fresh JSON object on a shared stack and calls
 * DescribeSettings; the visitor methods then write through Slot into whatever is on top. Owned
 * objects, records and list elements each push their own container, fill it, pop it and hand the
 * result to the level below. References become text paths instead of nested objects. The visitor
 * methods need an open container, so they work only during such a visit.
 */
#include "tovra/platform/scenefile/JsonSettingsWriter.h"

#include <algorithm>

#include <fmt/format.h>

#include "tovra/platform/engine/Component.h"
#include "tovra/platform/engine/GameObject.h"
#include "tovra/platform/engine/Log.h"
#include "tovra/platform/scenefile/JsonValues.h"
#include "tovra/platform/scenefile/TypeRegistry.h"

namespace scenefile {

using nlohmann::ordered_json;
namespace jv = json_values;

namespace {

// Each number goes through FromFloat, so 1, 0.5 and 0 give [1, 0.5, 0] and non-finite values
// become strings.
ordered_json Numbers(std::initializer_list<float> values) {
    ordered_json array = ordered_json::array();
    for (float value : values) {
        array.push_back(jv::FromFloat(value));
    }
    return array;
}

}  // namespace

// The registry is held by reference and the roots as plain pointers, so both must outlive the
// writer's use.
JsonSettingsWriter::JsonSettingsWriter(const TypeRegistry& registry,
                                       std::vector<const engine::GameObject*> roots)
    : registry_(registry), roots_(std::move(roots)) {}

ordered_json JsonSettingsWriter::WriteObject(engine::Reflectable& source, bool withType) {
    ordered_json object = ordered_json::object();
    if (withType) {
        const TypeInfo* info = registry_.FindOf(source);
        std::string name = registry_.NameOf(std::type_index(typeid(source)));
        if (info == nullptr) {
            engine::Log::Warning("Scene file: type " + name +
                                 " is not registered; the file will not load back");
        }
        object["type"] = name;
    }
    // Bounds the recursion: with 64 containers open, an owned object keeps only its type, and
    // Record and List give an empty object or array.
    if (stack_.size() >= kMaxDepth) {
        engine::Log::Warning("Scene file: settings nested deeper than " +
                             std::to_string(kMaxDepth) + " levels were not written");
        return object;
    }
    // The stack holds the address of a local, so every push must be popped before that local goes
    // out of scope.
    stack_.push_back(&object);
    source.DescribeSettings(*this);
    stack_.pop_back();
    // State is gathered in its own container so its keys stay apart from the settings, and the key
    // is left out when nothing was described.
    if (writesState_ && withType) {
        ordered_json state = ordered_json::object();
        stack_.push_back(&state);
        source.DescribeState(*this);
        stack_.pop_back();
        if (!state.empty()) {
            object["state"] = std::move(state);
        }
    }
    return object;
}

// A null name means the container on top itself, which is how a list element becomes a plain
// value. A named setting needs an object, so a new element, which starts as null, turns into one
// at its first key: null becomes {"x": 1}. Use the returned reference at once; ordered_json keeps
// its keys in a vector, and adding another can move them.
ordered_json& JsonSettingsWriter::Slot(const char* name) {
    ordered_json& current = *stack_.back();
    if (name == nullptr) {
        return current;
    }
    if (!current.is_object()) {
        current = ordered_json::object();
    }
    return current[name];
}

void JsonSettingsWriter::Value(const char* name, bool& value) {
    Slot(name) = value;
}
void JsonSettingsWriter::Value(const char* name, int& value) {
    Slot(name) = value;
}
void JsonSettingsWriter::Value(const char* name, float& value) {
    Slot(name) = jv::FromFloat(value);
}
void JsonSettingsWriter::Value(const char* name, std::string& value) {
    Slot(name) = value;
}
void JsonSettingsWriter::Value(const char* name, engine::Vector2& value) {
    Slot(name) = Numbers({value.x, value.y});
}
void JsonSettingsWriter::Value(const char* name, engine::Vector3& value) {
    Slot(name) = Numbers({value.x, value.y, value.z});
}
void JsonSettingsWriter::Value(const char* name, engine::Quaternion& value) {
    // Stored as three Euler angles, not four components; a zero or non-finite quaternion is
    // written as [0, 0, 0].
    engine::Vector3 degrees = jv::StableEulerDegrees(value);
    Slot(name) = Numbers({degrees.x, degrees.y, degrees.z});
}
void JsonSettingsWriter::Value(const char* name, engine::Color& value) {
    Slot(name) = Numbers({value.r, value.g, value.b, value.a});
}
void JsonSettingsWriter::Value(const char* name, engine::LayerMask& value) {
    Slot(name) = value.value;
}

void JsonSettingsWriter::EnumValue(const char* name, int& value,
                                   const engine::EnumDescription& description) {
    std::string_view text = description.NameOf(value);
    // A value without a name is kept as its number rather than lost.
    if (text.empty()) {
        Slot(name) = value;
    } else {
        Slot(name) = std::string(text);
    }
}

// Climbs from the object, prepending names, until it reaches a root or a node with no parent. With
// root R under P and C under R, C gives "R/C" because the climb stops at R; without roots it gives
// "P/R/C" if P is topmost.
std::string JsonSettingsWriter::PathOf(const engine::GameObject& object) const {
    std::string path = object.Name();
    const engine::Transform* node = &object.GetTransform();
    while (node->Parent() != nullptr &&
           std::find(roots_.begin(), roots_.end(), &node->GetGameObject()) == roots_.end()) {
        node = node->Parent();
        path = node->GetGameObject().Name() + "/" + path;
    }
    return path;
}

ordered_json JsonSettingsWriter::ReferenceText(const engine::Object* target) const {
    if (target == nullptr) {
        return nullptr;
    }
    if (const auto* object = dynamic_cast<const engine::GameObject*>(target)) {
        return PathOf(*object);
    }
    // A transform is written as its object's bare path, the same text as a reference to the object
    // itself.
    if (const auto* transform = dynamic_cast<const engine::Transform*>(target)) {
        return PathOf(transform->GetGameObject());
    }
    if (const auto* component = dynamic_cast<const engine::Component*>(target)) {
        const engine::GameObject& owner = component->GetGameObject();
        std::string type = registry_.NameOf(std::type_index(typeid(*component)));
        const TypeInfo* info = registry_.Find(type);
        // The n-th component of that type on the object (counted as the loader counts), so a
        // second collider is not read back as the first.
        int index = 0;
        for (const auto& other : owner.Components()) {
            if (other.get() == component) {
                break;
            }
            const engine::Component& held = *other;
            // Unregistered types have no isInstance, so they are matched by exact dynamic type.
            bool matches = info != nullptr && info->isInstance ? info->isInstance(held)
                                                               : typeid(held) == typeid(*component);
            if (!held.IsDestroyed() && matches) {
                ++index;
            }
        }
        std::string text = fmt::format("{}#{}", PathOf(owner), type);
        // The first match has no suffix: two Box components on A give "A#Box" and "A#Box[1]".
        if (index > 0) {
            text += fmt::format("[{}]", index);
        }
        return text;
    }
    return nullptr;
}

void JsonSettingsWriter::Reference(const char* name, engine::ReferenceAccess& reference) {
    Slot(name) = ReferenceText(reference.Target());
}

void JsonSettingsWriter::OwnedObject(const char* name, engine::ObjectSlotAccess& slot) {
    engine::Reflectable* value = slot.Get();
    if (value == nullptr) {
        Slot(name) = nullptr;
        return;
    }
    ordered_json written = WriteObject(*value, true);
    ordered_json& target = Slot(name);
    // With a null name the target is the open container, so plain assignment would drop keys
    // already written there; on a clash the later value wins. A null list element is simply
    // replaced.
    if (name == nullptr && target.is_object()) {
        // Standing in for a record: its keys join the record's own.
        for (auto it = written.begin(); it != written.end(); ++it) {
            target[it.key()] = std::move(it.value());
        }
    } else {
        target = std::move(written);
    }
}

void JsonSettingsWriter::Record(const char* name, engine::RecordAccess& record) {
    ordered_json written = ordered_json::object();
    if (stack_.size() < kMaxDepth) {
        stack_.push_back(&written);
        record.Describe(*this);
        stack_.pop_back();
    }
    ordered_json& target = Slot(name);
    if (name == nullptr && target.is_object()) {
        for (auto it = written.begin(); it != written.end(); ++it) {
            target[it.key()] = std::move(it.value());
        }
    } else {
        target = std::move(written);
    }
}

void JsonSettingsWriter::List(const char* name, engine::ListAccess& list) {
    ordered_json array = ordered_json::array();
    if (stack_.size() < kMaxDepth) {
        for (std::size_t i = 0; i < list.Size(); ++i) {
            // Starts as null and is pushed even if the visit writes nothing, so later elements
            // keep their index.
            ordered_json element;
            stack_.push_back(&element);
            list.VisitElement(i, *this);
            stack_.pop_back();
            array.push_back(std::move(element));
        }
    }
    Slot(name) = std::move(array);
}

}  // namespace scenefile
