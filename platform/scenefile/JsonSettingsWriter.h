#pragma once
// Writes a Reflectable's declared settings into a JSON object, every setting in declaration
// order, in the forms JsonSettingsReader reads. Used by the scene writer and WriteSettings.

#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "tovra/platform/engine/SettingsVisitor.h"

namespace engine {
class GameObject;
}

namespace scenefile {

class TypeRegistry;

class JsonSettingsWriter : public engine::SettingsVisitor {
public:
    // References to objects under one of `roots` are written relative to that root's parent
    // (so a written subtree reads back on its own); others by their full scene path.
    explicit JsonSettingsWriter(const TypeRegistry& registry,
                                std::vector<const engine::GameObject*> roots = {});

    // source's settings as an object; with withType, its registered "type" first.
    nlohmann::ordered_json WriteObject(engine::Reflectable& source, bool withType);

    // Also write each component's and polymorphic value's run-time state (DescribeState) under
    // "state", which the loader passes over.
    void SetWritesState(bool writes) { writesState_ = writes; }

    // The stored text of a reference to target: "Path/To/Object" or "Path#Type" (null: none).
    nlohmann::ordered_json ReferenceText(const engine::Object* target) const;

    void Value(const char* name, bool& value) override;
    void Value(const char* name, int& value) override;
    void Value(const char* name, float& value) override;
    void Value(const char* name, std::string& value) override;
    void Value(const char* name, engine::Vector2& value) override;
    void Value(const char* name, engine::Vector3& value) override;
    void Value(const char* name, engine::Quaternion& value) override;
    void Value(const char* name, engine::Color& value) override;
    void Value(const char* name, engine::LayerMask& value) override;
    void EnumValue(const char* name, int& value,
                   const engine::EnumDescription& description) override;
    void Reference(const char* name, engine::ReferenceAccess& reference) override;
    void OwnedObject(const char* name, engine::ObjectSlotAccess& slot) override;
    void Record(const char* name, engine::RecordAccess& record) override;
    void List(const char* name, engine::ListAccess& list) override;

    static constexpr std::size_t kMaxDepth = 64;

private:
    // Where a named setting goes (a key of the current object) or, for a null name, the value
    // at hand itself.
    nlohmann::ordered_json& Slot(const char* name);
    std::string PathOf(const engine::GameObject& object) const;

    const TypeRegistry& registry_;
    std::vector<const engine::GameObject*> roots_;
    std::vector<nlohmann::ordered_json*> stack_;
    bool writesState_ = false;
};

}  // namespace scenefile
