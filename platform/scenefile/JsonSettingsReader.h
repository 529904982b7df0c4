#pragma once
// Fills a Reflectable's declared settings from a JSON object, reporting every problem with its
// JSON pointer instead of stopping at the first. Used by the scene loader and by ReadSettings.
//
// Forms: bool; int (integral); float (integers accepted; finite only, so the writer's "NaN",
// "Infinity" and "-Infinity" are refused);
// string; Vector2/Vector3 [x, y(, z)]; Quaternion as Euler degrees [x, y, z]; Color
// [r, g, b(, a)]; LayerMask as a bit mask or a list of layer numbers; enums by value name
// (or number); references as object-path text or null; polymorphic objects as
// {"type": ..., settings} or null; records as objects; lists as arrays. Keys a class does not
// declare are errors, except "state" beside a "type" (run-time state that a dump of a running
// scene writes), which is passed over; keys it does not find keep their defaults.

#include <memory>
#include <nlohmann/json.hpp>
#include <string>
#include <string_view>
#include <vector>

#include "tovra/platform/engine/SettingsVisitor.h"
#include "tovra/platform/scenefile/LoadError.h"

namespace scenefile {

class ReferenceResolver;
class TypeRegistry;

class JsonSettingsReader : public engine::SettingsVisitor {
public:
    // resolver may be null: any reference text is then an error.
    JsonSettingsReader(std::string file, const TypeRegistry& registry,
                       const ReferenceResolver* resolver, std::vector<LoadError>& errors);

    // Reads target's settings from object (which must be a JSON object) at pointer. A "type"
    // key is accepted when it names target's registered type; `typeChecked` skips that check
    // for callers that created target from it.
    void ReadObject(const nlohmann::json& object, const std::string& pointer,
                    engine::Reflectable& target, bool typeChecked = false);

    // Reads one value of any setting type from value at pointer (for callers that read a
    // fixed layout of their own, such as the scene loader's object keys).
    template <class T>
    void ReadValue(const nlohmann::json& value, const std::string& pointer, T& target) {
        PushValue(value, pointer);
        (*this)(nullptr, target);
        PopValue();
    }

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
    void FormerKey(const char* name, const std::function<void(float)>& apply) override;

    // Settings nest no deeper than this (a condition inside a condition ...).
    static constexpr std::size_t kMaxDepth = 64;

private:
    struct Frame {
        const nlohmann::json* value = nullptr;
        std::string pointer;
        // Keys of an object frame that were asked for; shared by frames reading the same object
        // (a record whose content stands in its place), checked by the frame that owns them.
        std::shared_ptr<std::vector<std::string>> declared;
        bool ownsDeclared = false;
        bool usedAtHand = false;
        std::string owner;  // type name for unknown-key messages
    };

    struct Found {
        const nlohmann::json* value = nullptr;
        std::string pointer;
    };

    Found Lookup(const char* name);
    void PushValue(const nlohmann::json& value, const std::string& pointer);
    void PopValue() { frames_.pop_back(); }
    void Error(const std::string& pointer, std::string message);
    bool PushObject(const nlohmann::json& object, const std::string& pointer, std::string owner);
    void PopObject();
    bool ReadNumbers(const Found& found, float* numbers, std::size_t minCount, std::size_t maxCount,
                     std::size_t& count);
    template <class Vector, std::size_t N>
    void ReadVector(const char* name, Vector& value);
    // The creatable types a slot of that base takes (every value type when the base is not
    // registered), for suggestions.
    std::vector<std::string> TypesOf(const std::type_info& base) const;

    std::string file_;
    const TypeRegistry& registry_;
    const ReferenceResolver* resolver_;
    std::vector<LoadError>& errors_;
    std::vector<Frame> frames_;
};

}  // namespace scenefile
