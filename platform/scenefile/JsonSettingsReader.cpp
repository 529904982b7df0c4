/*
 * Walks a JSON object in step with the settings a target describes, copying in the values it finds
 * and collecting errors as it goes. ReadObject puts the object on a stack of frames and calls
 * DescribeSettings, which calls back into the typed methods here. Those find their JSON through
 * Lookup in the top frame, while nested objects, records and lists push frames of their own.
 * Lookup also notes the names asked for in frames made by PushObject, and PopObject compares them
 * with the keys present, so it must run after the description. A missing key leaves its setting as
 * it was.
 */
#include "tovra/platform/scenefile/JsonSettingsReader.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <limits>

#include "tovra/platform/scenefile/JsonValues.h"
#include "tovra/platform/scenefile/NearestName.h"
#include "tovra/platform/scenefile/ReferenceResolver.h"
#include "tovra/platform/scenefile/TypeRegistry.h"

namespace scenefile {

using nlohmann::json;
namespace jv = json_values;

// The registry, the resolver and the error list are held by reference or pointer and must outlive
// the reader. Errors are appended, so what the list already holds stays.
JsonSettingsReader::JsonSettingsReader(std::string file, const TypeRegistry& registry,
                                       const ReferenceResolver* resolver,
                                       std::vector<LoadError>& errors)
    : file_(std::move(file)), registry_(registry), resolver_(resolver), errors_(errors) {}

void JsonSettingsReader::Error(const std::string& pointer, std::string message) {
    errors_.push_back(LoadError{file_, pointer, std::move(message)});
}

void JsonSettingsReader::ReadObject(const json& object, const std::string& pointer,
                                    engine::Reflectable& target, bool typeChecked) {
    // typeid on a reference to a polymorphic class gives the type of the actual object, so
    // messages name the concrete class rather than Reflectable.
    std::string owner = registry_.NameOf(std::type_index(typeid(target)));
    if (!object.is_object()) {
        Error(pointer, "expected an object, got " + jv::Describe(object));
        return;
    }
    // PlaceAt keeps the address of pointer, not a copy, so the string must stay alive until the
    // frame is popped. When the push is refused nothing is on the stack, and PopObject must not
    // run.
    if (!PushObject(object, PlaceAt(pointer), owner)) {
        return;
    }
    // "type" is not a setting the target asks for, so without this entry PopObject would report it
    // as an unknown key.
    frames_.back().declared->push_back("type");
    // Run-time state a dump wrote beside the settings is not read back.
    frames_.back().declared->push_back("state");
    // A wrong type is reported but does not end the reading: the settings are still described, so
    // their problems come out in the same run.
    if (!typeChecked) {
        auto type = object.find("type");
        if (type != object.end()) {
            std::string typePointer = pointer + "/type";
            if (!type->is_string()) {
                Error(typePointer, "expected a type name (a string), got " + jv::Describe(*type));
            } else if (type->get_ref<const std::string&>() != owner) {
                Error(typePointer,
                      "expected a " + owner + ", got " + type->get_ref<const std::string&>());
            }
        }
    }
    target.DescribeSettings(*this);
    PopObject();
}

// Pushes a frame whose keys will be checked. It returns false, with the error already reported and
// nothing pushed, once 64 frames stand; this also bounds the recursion through nested settings.
bool JsonSettingsReader::PushObject(const json& object, const Place& place, std::string owner) {
    if (frames_.size() >= kMaxDepth) {
        Error(PointerOf(place),
              "settings nested deeper than " + std::to_string(kMaxDepth) + " levels");
        return false;
    }
    Frame frame;
    frame.value = &object;
    frame.place = place;
    frame.owner = std::move(owner);
    // Equal addresses mean the same JSON object is being read again through a null name. Frames
    // from PushValue or List have no key list, so an object read from one of those takes the other
    // branch and gets a list of its own.
    if (!frames_.empty() && frames_.back().value == &object && frames_.back().declared) {
        // The value at hand of a record: its keys are checked once, by the record, which now
        // reads as the type standing in its place.
        frame.declared = frames_.back().declared;
        // A record is pushed without an owner name. It takes that of the type read in its place,
        // so that its unknown-key messages can say which type refused the key.
        if (frames_.back().owner.empty()) {
            frames_.back().owner = frame.owner;
        }
    } else {
        frame.declared = std::make_shared<std::vector<std::string>>();
        // Room for the keys of most objects without growing.
        frame.declared->reserve(16);
        frame.ownsDeclared = true;
    }
    // Pushing may move the frames in memory, so references into frames_ do not survive it. That is
    // why a Place names its frame by index and not by address.
    frames_.push_back(std::move(frame));
    return true;
}

// Ends an object begun by PushObject. Only the frame that owns the key list compares it with the
// object, so keys read by a record and by the value in its place are judged together, once.
void JsonSettingsReader::PopObject() {
    const Frame& frame = frames_.back();
    if (frame.ownsDeclared && frame.value->is_object()) {
        const std::vector<std::string>& declared = *frame.declared;
        for (auto it = frame.value->begin(); it != frame.value->end(); ++it) {
            // A name may stand in the list several times, which does no harm: only its presence
            // counts. Former keys are in it too, since FormerKey goes through Lookup.
            if (std::find(declared.begin(), declared.end(), it.key()) == declared.end()) {
                std::string message = "unknown key \"" + it.key() + "\"";
                if (!frame.owner.empty()) {
                    message += " for " + frame.owner;
                }
                message += NearestName::Suggestion(it.key(), declared);
                Error(PointerOf(frame.place) + "/" + jv::EscapePointerToken(it.key()),
                      std::move(message));
            }
        }
    }
    frames_.pop_back();
}

// Pushes a value to be read through a null name. The frame has no key list, so no keys are checked
// at this level, and it is taken off with PopValue rather than PopObject.
void JsonSettingsReader::PushValue(const json& value, const Place& place) {
    Frame frame;
    frame.value = &value;
    frame.place = place;
    frames_.push_back(std::move(frame));
}

// Builds the pointer from the bottom up by recursion, which ends because a frame's place refers to
// a lower frame or to a caller's string. With frame 0 at "/objects/0", an element with key
// "points" and index 2 gives "/objects/0/points/2".
std::string JsonSettingsReader::PointerOf(const Place& place) const {
    std::string pointer = place.pointer != nullptr  ? *place.pointer
                          : place.frame != kNoFrame ? PointerOf(frames_[place.frame].place)
                                                    : std::string();
    // A value read through a null name has no key, so it shares the pointer of its frame.
    if (!place.key.empty()) {
        pointer += '/';
        pointer += jv::EscapePointerToken(place.key);
    }
    if (place.index != kNoIndex) {
        pointer += '/';
        pointer += std::to_string(place.index);
    }
    return pointer;
}

std::string JsonSettingsReader::PointerOf(const Found& found) const {
    return PointerOf(PlaceOf(found));
}

JsonSettingsReader::Place JsonSettingsReader::PlaceOf(const Found& found, std::size_t index) {
    Place place;
    place.frame = found.frame;
    // A string_view must not be made from a null pointer. The key only views the characters of the
    // name, so these must last as long as the frame.
    if (found.name != nullptr) {
        place.key = found.name;
    }
    place.index = index;
    return place;
}

// Finds the value for a setting in the top frame. An empty Found means there is nothing to read,
// and callers then return without an error, which is how defaults are kept.
JsonSettingsReader::Found JsonSettingsReader::Lookup(const char* name) {
    if (frames_.empty()) {
        return {};
    }
    Frame& frame = frames_.back();
    const std::size_t at = frames_.size() - 1;
    if (name == nullptr) {
        // Record reads this flag afterwards to learn whether a plain value was really consumed.
        frame.usedAtHand = true;
        return Found{frame.value, at, nullptr};
    }
    // Noted before the search, so keys that are absent from the object are still known and can be
    // suggested for a misspelt one.
    if (frame.declared) {
        frame.declared->push_back(name);
    }
    // A plain value has no keys, so named settings asked of it are simply not found.
    if (!frame.value->is_object()) {
        return {};
    }
    auto it = frame.value->find(name);
    if (it == frame.value->end()) {
        return {};
    }
    return Found{&*it, at, name};
}

// Accepts a key that has no setting of its own: the number goes to apply instead of into a
// variable. The Lookup also keeps PopObject from calling the key unknown.
void JsonSettingsReader::FormerKey(const char* name, const std::function<void(float)>& apply) {
    Found found = Lookup(name);
    if (found.value == nullptr) {
        return;
    }
    float number = 0;
    std::string error;
    if (!jv::ToFloat(*found.value, number, error)) {
        Error(PointerOf(found), error);
        return;
    }
    // Calling an empty std::function would throw, so a key without a handler is checked as a
    // number and then dropped.
    if (apply) {
        apply(number);
    }
}

void JsonSettingsReader::Value(const char* name, bool& value) {
    Found found = Lookup(name);
    if (found.value == nullptr) {
        return;
    }
    // There is no conversion from numbers or strings: 0, 1 and "true" are all refused.
    if (!found.value->is_boolean()) {
        Error(PointerOf(found), "expected true or false, got " + jv::Describe(*found.value));
        return;
    }
    value = found.value->get<bool>();
}

void JsonSettingsReader::Value(const char* name, int& value) {
    Found found = Lookup(name);
    if (found.value == nullptr) {
        return;
    }
    const json& number = *found.value;
    constexpr auto kMin = std::numeric_limits<int>::min();
    constexpr auto kMax = std::numeric_limits<int>::max();
    const auto range = [] {
        return "expected an integer from " + std::to_string(kMin) + " to " + std::to_string(kMax);
    };
    // is_number_integer is also true for unsigned values, so these are taken first. Large ones are
    // then compared as unsigned: 3000000000 exceeds 2147483647 and is refused instead of wrapping
    // to a negative int.
    if (number.is_number_unsigned()) {
        std::uint64_t raw = number.get<std::uint64_t>();
        if (raw > static_cast<std::uint64_t>(kMax)) {
            Error(PointerOf(found), range() + ", got " + number.dump());
            return;
        }
        value = static_cast<int>(raw);
    } else if (number.is_number_integer()) {
        std::int64_t raw = number.get<std::int64_t>();
        if (raw < kMin || raw > kMax) {
            Error(PointerOf(found), range() + ", got " + number.dump());
            return;
        }
        value = static_cast<int>(raw);
    } else if (number.is_number_float()) {
        double raw = number.get<double>();
        // Whole numbers written as floats pass, so 4.0 and 1e3 read as 4 and 1000, while 4.5 is
        // refused.
        if (raw != std::floor(raw)) {
            Error(PointerOf(found), "expected an integer, got " + number.dump());
            return;
        }
        // This must come before the cast, since converting a double outside the range of int is
        // undefined behaviour.
        if (raw < kMin || raw > kMax) {
            Error(PointerOf(found), range() + ", got " + number.dump());
            return;
        }
        value = static_cast<int>(raw);
    } else {
        Error(PointerOf(found), "expected an integer, got " + jv::Describe(number));
    }
}

void JsonSettingsReader::Value(const char* name, float& value) {
    Found found = Lookup(name);
    if (found.value == nullptr) {
        return;
    }
    std::string error;
    float number = 0;
    if (!jv::ToFloat(*found.value, number, error)) {
        Error(PointerOf(found), error);
        return;
    }
    value = number;
}

void JsonSettingsReader::Value(const char* name, std::string& value) {
    Found found = Lookup(name);
    if (found.value == nullptr) {
        return;
    }
    if (!found.value->is_string()) {
        Error(PointerOf(found), "expected a string, got " + jv::Describe(*found.value));
        return;
    }
    value = found.value->get<std::string>();
}

// Checks the array's length and converts its elements into numbers, which must have room for
// maxCount. On false the contents may be partly filled, so callers discard them.
bool JsonSettingsReader::ReadNumbers(const Found& found, float* numbers, std::size_t minCount,
                                     std::size_t maxCount, std::size_t& count) {
    const json& array = *found.value;
    const auto expected = [&] {
        std::string text = "expected an array of " + std::to_string(minCount);
        if (maxCount != minCount) {
            text += " or " + std::to_string(maxCount);
        }
        return text + " numbers";
    };
    if (!array.is_array()) {
        Error(PointerOf(found), expected() + ", got " + jv::Describe(array));
        return false;
    }
    if (array.size() < minCount || array.size() > maxCount) {
        Error(PointerOf(found), expected() + ", got an array of " + std::to_string(array.size()));
        return false;
    }
    bool ok = true;
    for (std::size_t i = 0; i < array.size(); ++i) {
        std::string error;
        if (!jv::ToFloat(array[i], numbers[i], error)) {
            Error(PointerOf(found) + "/" + std::to_string(i), error);
            // The loop goes on after a bad element, so [1, "a", null] yields an error for index 1
            // and another for index 2.
            ok = false;
        }
    }
    count = array.size();
    return ok;
}

template <class Vector, std::size_t N>
void JsonSettingsReader::ReadVector(const char* name, Vector& value) {
    Found found = Lookup(name);
    if (found.value == nullptr) {
        return;
    }
    float numbers[N] = {};
    std::size_t count = 0;
    // All components are read before any is stored, so a vector is never left half changed.
    if (!ReadNumbers(found, numbers, N, N, count)) {
        return;
    }
    for (std::size_t i = 0; i < N; ++i) {
        value[static_cast<typename Vector::length_type>(i)] = numbers[i];
    }
}

void JsonSettingsReader::Value(const char* name, engine::Vector2& value) {
    ReadVector<engine::Vector2, 2>(name, value);
}

void JsonSettingsReader::Value(const char* name, engine::Vector3& value) {
    ReadVector<engine::Vector3, 3>(name, value);
}

void JsonSettingsReader::Value(const char* name, engine::Quaternion& value) {
    Found found = Lookup(name);
    if (found.value == nullptr) {
        return;
    }
    float numbers[3] = {};
    std::size_t count = 0;
    // Exactly three angles are taken; an array of four quaternion components is refused by its
    // length.
    if (!ReadNumbers(found, numbers, 3, 3, count)) {
        return;
    }
    value = engine::maths::Euler(numbers[0], numbers[1], numbers[2]);
}

void JsonSettingsReader::Value(const char* name, engine::Color& value) {
    Found found = Lookup(name);
    if (found.value == nullptr) {
        return;
    }
    float numbers[4] = {0, 0, 0, 1};
    std::size_t count = 0;
    if (!ReadNumbers(found, numbers, 3, 4, count)) {
        return;
    }
    // Alpha may be left out: [1, 0, 0] becomes 1, 0, 0 with alpha 1.
    value = engine::Color{numbers[0], numbers[1], numbers[2], count == 4 ? numbers[3] : 1.0f};
}

void JsonSettingsReader::Value(const char* name, engine::LayerMask& value) {
    Found found = Lookup(name);
    if (found.value == nullptr) {
        return;
    }
    const json& mask = *found.value;
    if (mask.is_number_unsigned()) {
        std::uint64_t raw = mask.get<std::uint64_t>();
        if (raw > 0xFFFFFFFFull) {
            Error(PointerOf(found), "expected a layer mask of 32 bits, got " + mask.dump());
            return;
        }
        value.value = static_cast<std::uint32_t>(raw);
    } else if (mask.is_number_integer()) {
        // A negative mask is the signed view of the same bits (-1 is every layer).
        std::int64_t raw = mask.get<std::int64_t>();
        // Values from 2147483648 up to 4294967295 were accepted by the unsigned branch, so just
        // the lower bound matters here.
        if (raw < std::numeric_limits<std::int32_t>::min()) {
            Error(PointerOf(found), "expected a layer mask of 32 bits, got " + mask.dump());
            return;
        }
        // Narrowing to 32 signed bits and then reinterpreting keeps the bit pattern: -2 becomes
        // 0xFFFFFFFE, every layer but layer 0.
        value.value = static_cast<std::uint32_t>(static_cast<std::int32_t>(raw));
    } else if (mask.is_number_float()) {
        double raw = mask.get<double>();
        // The bounds join the signed and unsigned 32-bit ranges, since both views of a mask are
        // accepted.
        if (raw != std::floor(raw) || raw < -2147483648.0 || raw > 4294967295.0) {
            Error(PointerOf(found), "expected a layer mask of 32 bits, got " + mask.dump());
            return;
        }
        // Converting a negative double straight to an unsigned type is undefined behaviour, hence
        // the step through int32_t.
        value.value = raw < 0 ? static_cast<std::uint32_t>(static_cast<std::int32_t>(raw))
                              : static_cast<std::uint32_t>(raw);
    } else if (mask.is_array()) {
        // Each layer number sets one bit, so [0, 3] gives 1 | 8 = 9. Repeated layers change
        // nothing, and an empty array gives an empty mask.
        std::uint32_t bits = 0;
        bool ok = true;
        for (std::size_t i = 0; i < mask.size(); ++i) {
            const json& layer = mask[i];
            // The kind is tested first because get would throw on a string or an object. The limit
            // of 31 also keeps the shift below within 32 bits.
            if (!layer.is_number_integer() || layer.get<std::int64_t>() < 0 ||
                layer.get<std::int64_t>() > 31 ||
                (layer.is_number_unsigned() && layer.get<std::uint64_t>() > 31)) {
                Error(PointerOf(found) + "/" + std::to_string(i),
                      "expected a layer number from 0 to 31, got " +
                          (layer.is_number() ? layer.dump() : jv::Describe(layer)));
                ok = false;
                continue;
            }
            bits |= 1u << layer.get<std::int64_t>();
        }
        // One bad layer drops the whole list, and the mask keeps its earlier value.
        if (ok) {
            value.value = bits;
        }
    } else {
        Error(PointerOf(found),
              "expected a layer mask (a number or an array of layers), got " + jv::Describe(mask));
    }
}

void JsonSettingsReader::EnumValue(const char* name, int& value,
                                   const engine::EnumDescription& description) {
    Found found = Lookup(name);
    if (found.value == nullptr) {
        return;
    }
    const json& stored = *found.value;
    if (stored.is_string()) {
        const std::string& text = stored.get_ref<const std::string&>();
        if (description.ValueOf(text, value)) {
            return;
        }
        std::string allowed;
        for (const engine::EnumEntry& entry : description.Entries()) {
            allowed += allowed.empty() ? "" : ", ";
            allowed += entry.name;
        }
        Error(PointerOf(found), "expected one of " + allowed + " (" +
                                    std::string(description.TypeName()) + "), got \"" + text +
                                    "\"");
        return;
    }
    // Floats do not come this way, so 2.0 is refused here although an int setting would take it.
    if (stored.is_number_integer()) {
        // Values without a name (combined flags) are stored as their number.
        int number = value;
        std::size_t before = errors_.size();
        // Reuses the range check for int by looking the same name up again. That overload returns
        // nothing, so a longer error list is the sign that it failed.
        Value(name, number);
        if (errors_.size() == before) {
            value = number;
        }
        return;
    }
    Error(PointerOf(found), "expected a " + std::string(description.TypeName()) +
                                " value name (a string), got " + jv::Describe(stored));
}

void JsonSettingsReader::Reference(const char* name, engine::ReferenceAccess& reference) {
    Found found = Lookup(name);
    if (found.value == nullptr) {
        return;
    }
    const json& stored = *found.value;
    // An explicit null empties the reference, unlike a missing key, which leaves it alone.
    if (stored.is_null()) {
        reference.Clear();
        return;
    }
    if (!stored.is_string()) {
        Error(PointerOf(found),
              "expected an object path (a string) or null, got " + jv::Describe(stored));
        return;
    }
    const std::string& text = stored.get_ref<const std::string&>();
    if (resolver_ == nullptr) {
        Error(PointerOf(found), "cannot resolve the reference \"" + text + "\" without a scene");
        return;
    }
    std::string error;
    if (!resolver_->Resolve(text, reference, error)) {
        Error(PointerOf(found), error);
    }
}

// Creates the object named by "type", hands it to the slot and then reads its settings in place.
// The checks run from the JSON's shape to the type's name to its fit with the slot, and the first
// to fail ends the reading of this value.
void JsonSettingsReader::OwnedObject(const char* name, engine::ObjectSlotAccess& slot) {
    Found found = Lookup(name);
    if (found.value == nullptr) {
        return;
    }
    const json& stored = *found.value;
    // The base's name is for messages; an unregistered base's is demangled.
    const auto base = [&] { return registry_.NameOf(std::type_index(slot.BaseType())); };
    if (stored.is_null()) {
        slot.Clear();
        return;
    }
    if (!stored.is_object()) {
        Error(PointerOf(found), "expected a " + base() +
                                    " (an object with a \"type\") or null, got " +
                                    jv::Describe(stored));
        return;
    }
    // Standing in for a record, a polymorphic value that cannot be read would leave every one
    // of its keys to be reported as unknown by the record; one error is enough.
    auto fail = [&](const std::string& at, std::string message) {
        Error(at, std::move(message));
        // The addresses match only when this value was reached through a null name inside a
        // record, whose key list is then the one to fill.
        if (!frames_.empty() && frames_.back().value == &stored && frames_.back().declared) {
            for (auto it = stored.begin(); it != stored.end(); ++it) {
                frames_.back().declared->push_back(it.key());
            }
        }
    };
    auto type = stored.find("type");
    if (type == stored.end()) {
        fail(PointerOf(found),
             "expected a " + base() + " with a \"type\", got an object without one");
        return;
    }
    auto typePointer = [&] { return PointerOf(found) + "/type"; };
    if (!type->is_string()) {
        fail(typePointer(), "expected a type name (a string), got " + jv::Describe(*type));
        return;
    }
    const std::string& typeName = type->get_ref<const std::string&>();
    const TypeInfo* info = registry_.Find(typeName);
    if (info == nullptr) {
        fail(typePointer(), "unknown type \"" + typeName + "\"" +
                                NearestName::Suggestion(typeName, TypesOf(slot.BaseType())));
        return;
    }
    std::unique_ptr<engine::Reflectable> created = info->create ? info->create() : nullptr;
    if (created == nullptr) {
        fail(typePointer(),
             "expected a " + base() + ", got " + typeName + ", which cannot be created on its own");
        return;
    }
    // The slot decides whether the object fits its base. Ownership has moved by now, so the
    // settings below are read through slot.Get() and not through created.
    if (!slot.Set(std::move(created))) {
        fail(typePointer(), "expected a " + base() + ", got " + typeName);
        return;
    }
    engine::Reflectable* value = slot.Get();
    // If the nesting is too deep, the new object stays in the slot with the settings it was
    // created with, and the error is already reported.
    if (value == nullptr || !PushObject(stored, PlaceOf(found), typeName)) {
        return;
    }
    // In place of a record, these names go into the list shared with it, so the record accepts
    // them as well.
    frames_.back().declared->push_back("type");
    // Run-time state a dump wrote beside the settings is not read back.
    frames_.back().declared->push_back("state");
    value->DescribeSettings(*this);
    PopObject();
}

// Gathers names for the suggestion after an unknown type. Types that cannot be created and
// components are left out.
std::vector<std::string> JsonSettingsReader::TypesOf(const std::type_info& base) const {
    const TypeInfo* baseInfo = registry_.Find(std::type_index(base));
    std::vector<std::string> names;
    for (const TypeInfo& info : registry_.Types()) {
        if (!info.create || info.isComponent) {
            continue;
        }
        // Fit is tested on a temporary instance of each candidate, destroyed at the end of the
        // condition. Without a registered base there is nothing to test against, so the candidate
        // stays in.
        if (baseInfo != nullptr && baseInfo->isInstance && !baseInfo->isInstance(*info.create())) {
            continue;
        }
        names.push_back(info.name);
    }
    return names;
}

// Reads a group of settings from an object, or from a plain value if the record asks for one
// through a null name. For the JSON value 5, a record calling Value(nullptr, x) reads it, while
// one with only named settings ends in "expected an object".
void JsonSettingsReader::Record(const char* name, engine::RecordAccess& record) {
    Found found = Lookup(name);
    if (found.value == nullptr) {
        return;
    }
    if (!found.value->is_object()) {
        // A wrapper record may keep a plain value in its place (a null name inside it).
        if (frames_.size() >= kMaxDepth) {
            Error(PointerOf(found),
                  "settings nested deeper than " + std::to_string(kMaxDepth) + " levels");
            return;
        }
        Frame frame;
        frame.value = found.value;
        frame.place = PlaceOf(found);
        frames_.push_back(std::move(frame));
        record.Describe(*this);
        // The flag lives in the frame, so it has to be copied out before the pop.
        bool usedAtHand = frames_.back().usedAtHand;
        frames_.pop_back();
        if (!usedAtHand) {
            Error(PointerOf(found), "expected an object, got " + jv::Describe(*found.value));
        }
        return;
    }
    // A record has no type name to give, so the owner is empty unless a value standing in its
    // place supplies one.
    if (!PushObject(*found.value, PlaceOf(found), std::string())) {
        return;
    }
    record.Describe(*this);
    PopObject();
}

void JsonSettingsReader::List(const char* name, engine::ListAccess& list) {
    Found found = Lookup(name);
    if (found.value == nullptr) {
        return;
    }
    const json& array = *found.value;
    if (!array.is_array()) {
        Error(PointerOf(found), "expected an array, got " + jv::Describe(array));
        return;
    }
    // One check covers the whole loop, because each element's frame is popped before the next is
    // pushed.
    if (frames_.size() >= kMaxDepth) {
        Error(PointerOf(found),
              "settings nested deeper than " + std::to_string(kMaxDepth) + " levels");
        return;
    }
    // Sized before any element is visited, so that each index exists when it is filled. An empty
    // array leaves an empty list.
    list.Resize(array.size());
    std::string owner = frames_.empty() ? std::string() : frames_.back().owner;
    for (std::size_t i = 0; i < array.size(); ++i) {
        Frame element;
        element.value = &array[i];
        // The index is added after the list's key, so an error in the second of "points" ends in
        // "/points/1".
        element.place = PlaceOf(found, i);
        element.owner = owner;
        frames_.push_back(std::move(element));
        // The element is the frame's value at hand, reached through a null name. Since this frame
        // has no key list, an element that is an object gets its own and is checked apart from its
        // neighbours.
        list.VisitElement(i, *this);
        frames_.pop_back();
    }
}

}  // namespace scenefile
