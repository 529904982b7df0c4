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
        PushValue(value, PlaceAt(pointer));
        (*this)(nullptr, target);
        PopValue();
    }

    // The same for the value under key in the object at parentPointer: the value's own
    // pointer is put together only for a message.
    template <class T>
    void ReadValue(const nlohmann::json& value, const std::string& parentPointer,
                   std::string_view key, T& target) {
        PushValue(value, PlaceAt(parentPointer, key));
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
    static constexpr std::size_t kNoFrame = static_cast<std::size_t>(-1);
    static constexpr std::size_t kNoIndex = static_cast<std::size_t>(-1);

    // Where a value stands, kept as parts and made into its JSON pointer only when a message
    // needs it: after a caller's pointer or a frame's, a key and then an index (an element of
    // the list under a key). The caller's pointer outlives the frames it is given to, and a
    // frame outlives those above it.
    struct Place {
        const std::string* pointer = nullptr;
        std::size_t frame = kNoFrame;
        std::string_view key;
        std::size_t index = kNoIndex;
    };

    struct Frame {
        const nlohmann::json* value = nullptr;
        Place place;
        // Keys of an object frame that were asked for; shared by frames reading the same object
        // (a record whose content stands in its place), checked by the frame that owns them.
        std::shared_ptr<std::vector<std::string>> declared;
        bool ownsDeclared = false;
        bool usedAtHand = false;
        std::string owner;  // type name for unknown-key messages
    };

    // A value looked up by name in a frame (by no name: the frame's value at hand).
    struct Found {
        const nlohmann::json* value = nullptr;
        std::size_t frame = kNoFrame;
        const char* name = nullptr;
    };

    Found Lookup(const char* name);
    static Place PlaceAt(const std::string& pointer, std::string_view key = {}) {
        Place place;
        place.pointer = &pointer;
        place.key = key;
        return place;
    }
    std::string PointerOf(const Place& place) const;
    std::string PointerOf(const Found& found) const;
    // The place of the value found, for a frame reading it.
    static Place PlaceOf(const Found& found, std::size_t index = kNoIndex);
    void PushValue(const nlohmann::json& value, const Place& place);
    void PopValue() { frames_.pop_back(); }
    void Error(const std::string& pointer, std::string message);
    bool PushObject(const nlohmann::json& object, const Place& place, std::string owner);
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
