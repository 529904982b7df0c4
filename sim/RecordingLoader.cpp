/*
 * Turns the JSON of a recording into a Recording, or into a list of errors that each carry the
 * file and a JSON pointer to the spot. Load and LoadFile both end in LoadDocument, which picks out
 * the duration first and then lets a Reader walk the devices, their keys and the actions. The
 * Reader's methods report through the shared error list and mostly carry on, storing just the keys
 * and actions that passed their checks. LoadDocument hands the recording out only when the walk
 * added no error. With a type registry the names of components and units are checked too; without
 * one they are taken as written.
 */
#include "sim/RecordingLoader.h"

#include <array>
#include <cmath>
#include <initializer_list>
#include <iterator>
#include <limits>

#include <fmt/format.h>

#include "sim/JsonDocument.h"
#include "tovra/platform/scenefile/NearestName.h"
#include "tovra/platform/scenefile/TypeRegistry.h"

namespace sim {

namespace {

using nlohmann::json;

// Copies the known names into strings, the form in which NearestName is given its candidates here,
// and returns its suggestion text for appending to a message.
template <class Names>
std::string Suggest(std::string_view wanted, const Names& known) {
    return scenefile::NearestName::Suggestion(
        wanted, std::vector<std::string>(std::begin(known), std::end(known)));
}

std::string Suggest(std::string_view wanted, std::initializer_list<std::string_view> known) {
    // The explicit template argument is needed: a plain Suggest(wanted, known) would pick this
    // overload again, as a non-template is preferred, and recurse without end.
    return Suggest<std::initializer_list<std::string_view>>(wanted, known);
}

// The names of a comma-separated list ("head, left, right").
std::vector<std::string> SplitList(std::string_view list) {
    std::vector<std::string> names;
    while (!list.empty()) {
        const std::size_t comma = list.find(", ");
        names.emplace_back(list.substr(0, comma));
        // Drops the name and its two-character separator. For "head, left" the first round takes 4
        // characters and cuts 6, leaving "left"; the second finds no separator, takes the rest and
        // ends the loop. An empty list gives no names.
        list = comma == std::string_view::npos ? std::string_view() : list.substr(comma + 2);
    }
    return names;
}

// The reverse of SplitList: the keys "time" and "event" become "time, event".
template <class Names>
std::string JoinKeys(const Names& keys) {
    std::string list;
    for (std::string_view key : keys) {
        if (!list.empty()) {
            list += ", ";
        }
        list += key;
    }
    return list;
}

// Serves the error message and its suggestion, not the choice of the action. A kind added to the
// chain of comparisons in ReadActions has to be added here as well, or the message will not offer
// it.
constexpr std::array<std::string_view, 6> kActionKinds = {
    "setUnit", "configureUnit", "invoke", "setActive", "setEnabled", "setTimeScale"};

// Walks one document, collecting every problem instead of stopping at the first.
class Reader {
public:
    // Keeps references to `file` and `errors`, so both must outlive the reader. `registry` may be
    // null, which turns the checks of type names off.
    Reader(const std::string& file, FileErrors& errors, const scenefile::TypeRegistry* registry)
        : file_(file), errors_(errors), registry_(registry) {}

    // Compares with the count at construction because the caller's list may already hold errors of
    // other files: with 2 errors before and 2 after, this document has not failed.
    bool Failed() const { return errors_.size() > errorsAtStart_; }

    // An empty pointer stands for the document as a whole.
    void Fail(std::string pointer, std::string message) {
        errors_.push_back(FileError{file_, std::move(pointer), std::move(message)});
    }

    // Fills `recording` as far as the input allows, so it may be half filled on return; Failed
    // tells whether it can be used. Key times are checked against duration_, which has to be set
    // before this call.
    void ReadRoot(const json& root, Recording& recording) {
        if (!root.is_object()) {
            Fail("", fmt::format("expected an object at the top, got {}", JsonKindName(root)));
            return;
        }
        CheckKeys(root, "", {"duration", "devices", "actions"});
        if (const json* duration = Require(root, "", "duration")) {
            if (auto value = Number(*duration, "/duration")) {
                // The maximum itself is allowed and 0 is not. A rejected duration leaves
                // recording.duration at 0, but the error already keeps that recording from being
                // returned.
                if (!(*value > 0) || *value > RecordingLoader::kMaximumDuration) {
                    Fail("/duration", fmt::format("expected a duration above 0 and at most {} "
                                                  "seconds, got {}",
                                                  RecordingLoader::kMaximumDuration, *value));
                } else {
                    recording.duration = *value;
                }
            }
        }
        // Devices and actions may both be left out: a document with just a duration loads as a run
        // in which no device is present and nothing is done.
        if (const json* devices = Optional(root, "devices", json::value_t::object, "")) {
            for (const auto& [name, device] : devices->items()) {
                const std::string pointer = ChildPointer("/devices", name);
                std::optional<Device> which = DeviceFromName(name);
                if (!which) {
                    Fail(pointer, fmt::format("unknown device \"{}\"; expected one of {}{}", name,
                                              DeviceNameList(),
                                              scenefile::NearestName::Suggestion(
                                                  name, SplitList(DeviceNameList()))));
                    // Without a known device there is no track to fill, so the content under an
                    // unknown name is not checked.
                    continue;
                }
                ReadDevice(device, pointer, *which, recording.Track(*which));
            }
        }
        if (const json* actions = Optional(root, "actions", json::value_t::array, "")) {
            ReadActions(*actions, recording);
        }
    }

private:
    // ---- generic checks ------------------------------------------------------------------

    void CheckKeys(const json& object, const std::string& pointer,
                   std::initializer_list<std::string_view> allowed) {
        // Looks for surplus keys only; a missing one is reported by Require where it is read. An
        // unknown key does not stop the caller from reading the rest of the object, but its error
        // still fails the load, so a misspelt optional key cannot pass unnoticed.
        for (const auto& item : object.items()) {
            bool known = false;
            for (std::string_view key : allowed) {
                known = known || key == item.key();
            }
            if (!known) {
                Fail(ChildPointer(pointer, item.key()),
                     fmt::format("unknown key \"{}\"; expected one of {}{}", item.key(),
                                 JoinKeys(allowed), Suggest(item.key(), allowed)));
            }
        }
    }

    // Returns a pointer into the document, valid as long as the document is unchanged. The error
    // points at the enclosing object, since a missing key has no place of its own.
    const json* Require(const json& object, const std::string& pointer, std::string_view key) {
        auto found = object.find(key);
        if (found == object.end()) {
            Fail(pointer.empty() ? std::string() : pointer, fmt::format("missing \"{}\"", key));
            return nullptr;
        }
        return &*found;
    }

    // The member if present and of the type asked for; nullptr (with an error when the type is
    // wrong) otherwise.
    const json* Optional(const json& object, std::string_view key, json::value_t type,
                         const std::string& pointer) {
        auto found = object.find(key);
        if (found == object.end()) {
            return nullptr;
        }
        // The type must match exactly, so a key that is present with the value null is an error
        // and not the same as a key left out. The message below knows just two types, so a call
        // asking for another one needs its wording extended.
        if (found->type() != type) {
            Fail(ChildPointer(pointer, key),
                 fmt::format("expected {}, got {}",
                             type == json::value_t::object ? "an object" : "an array",
                             JsonKindName(*found)));
            return nullptr;
        }
        return &*found;
    }

    // Accepts integers and fractions alike. The limit is that of a float although a double is
    // returned, because most callers narrow the result: 1e39 fits a double but would not survive
    // the cast.
    std::optional<double> Number(const json& value, const std::string& pointer) {
        if (!value.is_number()) {
            Fail(pointer, fmt::format("expected a number, got {}", JsonKindName(value)));
            return std::nullopt;
        }
        const double number = value.get<double>();
        if (!std::isfinite(number) ||
            std::abs(number) > static_cast<double>(std::numeric_limits<float>::max())) {
            Fail(pointer, fmt::format("expected a number within the range of a float, got {}",
                                      value.dump()));
            return std::nullopt;
        }
        return number;
    }

    // An empty string passes here; ReadText is the one that insists on some text.
    std::optional<std::string> String(const json& value, const std::string& pointer) {
        if (!value.is_string()) {
            Fail(pointer, fmt::format("expected a string, got {}", JsonKindName(value)));
            return std::nullopt;
        }
        return value.get<std::string>();
    }

    // Reads an array of exactly N numbers. It goes on after a bad element, so ["a", 1, "b"] gives
    // two errors, at places 0 and 2, and one bad element makes the whole array count as unread.
    template <std::size_t N>
    std::optional<std::array<float, N>> Floats(const json& value, const std::string& pointer) {
        if (!value.is_array() || value.size() != N) {
            Fail(pointer, fmt::format("expected an array of {} numbers, got {}", N,
                                      value.is_array() ? fmt::format("an array of {}", value.size())
                                                       : std::string(JsonKindName(value))));
            return std::nullopt;
        }
        std::array<float, N> numbers{};
        bool ok = true;
        for (std::size_t i = 0; i < N; ++i) {
            if (auto number = Number(value[i], ChildPointer(pointer, i))) {
                numbers[i] = static_cast<float>(*number);
            } else {
                ok = false;
            }
        }
        return ok ? std::optional(numbers) : std::nullopt;
    }

    // A key's time: within the recording and not before the key before it. `previous` is the
    // time of the key before, updated when this one is good.
    std::optional<double> KeyTime(const json& key, const std::string& pointer, double& previous,
                                  bool first) {
        const json* time = Require(key, pointer, "time");
        if (time == nullptr) {
            return std::nullopt;
        }
        const std::string timePointer = ChildPointer(pointer, "time");
        std::optional<double> value = Number(*time, timePointer);
        if (!value) {
            return std::nullopt;
        }
        // A time of exactly 0 and a time equal to the duration are both within the recording.
        if (*value < 0) {
            Fail(timePointer, fmt::format("expected a time of 0 or more, got {}", *value));
            return std::nullopt;
        }
        // A duration_ of 0 means that the document has no usable duration. The upper limit is then
        // skipped, so one bad duration does not bring an error for every key after it.
        if (duration_ > 0 && *value > duration_) {
            Fail(timePointer, fmt::format("expected a time within the duration ({} s), got {}",
                                          duration_, *value));
            return std::nullopt;
        }
        // An equal time is allowed, as two keys at the same time make a jump.
        if (!first && *value < previous) {
            Fail(timePointer,
                 fmt::format("keys out of order in time: expected {} or later (the time of the "
                             "key before), got {}",
                             previous, *value));
            return std::nullopt;
        }
        // A rejected time leaves `previous` alone. With a duration of 10, the times 1, 20, 3 give
        // one error, for 20, and 3 is compared with 1. The times 1, 5, 3, 4 give two, as both 3
        // and 4 are compared with 5.
        previous = *value;
        return value;
    }

    // Iterates the keys of a track: an array of objects, each checked for its keys and time.
    template <class ReadKey>
    void ReadKeys(const json& keys, const std::string& pointer,
                  std::initializer_list<std::string_view> allowed, ReadKey readKey) {
        if (!keys.is_array()) {
            Fail(pointer, fmt::format("expected an array of keys, got {}", JsonKindName(keys)));
            return;
        }
        // Each track starts its own order, so keys of different tracks need not be sorted against
        // each other. The order within a track matters because FirstKeyAfter finds its place by
        // binary search.
        double previous = 0;
        for (std::size_t i = 0; i < keys.size(); ++i) {
            const std::string keyPointer = ChildPointer(pointer, i);
            const json& key = keys[i];
            if (!key.is_object()) {
                Fail(keyPointer, fmt::format("expected a key object, got {}", JsonKindName(key)));
                // There is nothing to read in a key that is no object. The walk goes on with the
                // next one, which is held against the last good time.
                continue;
            }
            CheckKeys(key, keyPointer, allowed);
            // The rest of a key is checked even when its time is bad, so that every error
            // of the file shows at once; only good keys are kept.
            readKey(key, keyPointer, KeyTime(key, keyPointer, previous, i == 0));
        }
    }

    // ---- devices -------------------------------------------------------------------------

    void ReadDevice(const json& device, const std::string& pointer, Device which,
                    DeviceTrack& track) {
        // Naming the device is enough to make it present: an empty object {} gives one that is
        // connected for the whole run, as connectedAtStart defaults to true and there are no
        // events to change it.
        track.present = true;
        if (!device.is_object()) {
            Fail(pointer, fmt::format("expected an object, got {}", JsonKindName(device)));
            return;
        }
        // The head has no buttons or axes. "inputs" under it is reported as an unknown key and,
        // further down, not read.
        const bool hand = which != Device::Head;
        if (hand) {
            CheckKeys(device, pointer, {"connectedAtStart", "poses", "inputs", "events"});
        } else {
            CheckKeys(device, pointer, {"connectedAtStart", "poses", "events"});
        }
        if (auto found = device.find("connectedAtStart"); found != device.end()) {
            if (found->is_boolean()) {
                track.connectedAtStart = found->get<bool>();
            } else {
                Fail(ChildPointer(pointer, "connectedAtStart"),
                     fmt::format("expected true or false, got {}", JsonKindName(*found)));
            }
        }
        // Passed on without a type check, because ReadKeys itself reports anything that is not an
        // array.
        if (auto found = device.find("poses"); found != device.end()) {
            ReadPoses(*found, ChildPointer(pointer, "poses"), track.poses);
        }
        if (auto found = device.find("events"); found != device.end()) {
            ReadConnection(*found, ChildPointer(pointer, "events"), track.connection);
        }
        if (hand) {
            if (const json* inputs = Optional(device, "inputs", json::value_t::object, pointer)) {
                ReadInputs(*inputs, ChildPointer(pointer, "inputs"), track);
            }
        }
    }

    void ReadPoses(const json& keys, const std::string& pointer, PoseTrack& track) {
        ReadKeys(keys, pointer, {"time", "position", "rotation"},
                 [&](const json& key, const std::string& keyPointer, std::optional<double> time) {
                     const json* position = Require(key, keyPointer, "position");
                     const json* rotation = Require(key, keyPointer, "rotation");
                     // Both stay empty when their member is missing or malformed. Each is read
                     // regardless of the other, so one key can report a bad position and a bad
                     // rotation together.
                     std::optional<std::array<float, 3>> p, r;
                     if (position) {
                         p = Floats<3>(*position, ChildPointer(keyPointer, "position"));
                     }
                     if (rotation) {
                         r = Floats<3>(*rotation, ChildPointer(keyPointer, "rotation"));
                     }
                     // A pose is stored only when all three parts are good; a key with a default
                     // position in place of a bad one would never be wanted. The three rotation
                     // numbers are Euler angles, turned into a quaternion here so that playback
                     // can blend it with its neighbour.
                     if (p && r && time) {
                         PoseKey pose;
                         pose.time = *time;
                         pose.pose.position = engine::Vector3((*p)[0], (*p)[1], (*p)[2]);
                         pose.pose.rotation = engine::maths::Euler((*r)[0], (*r)[1], (*r)[2]);
                         track.keys.push_back(pose);
                     }
                 });
    }

    // Events become a step track of true for connect and false for disconnect. With
    // connectedAtStart false and a connect at 2, the device is disconnected before 2 and connected
    // from 2 on. The start state is not worked out from the first event, and repeating the same
    // event is accepted.
    void ReadConnection(const json& keys, const std::string& pointer, StepTrack<bool>& track) {
        ReadKeys(
            keys, pointer, {"time", "event"},
            [&](const json& key, const std::string& keyPointer, std::optional<double> time) {
                const json* event = Require(key, keyPointer, "event");
                if (event == nullptr) {
                    return;
                }
                const std::string eventPointer = ChildPointer(keyPointer, "event");
                std::optional<std::string> name = String(*event, eventPointer);
                if (!name) {
                    return;
                }
                if (*name != "connect" && *name != "disconnect") {
                    Fail(eventPointer,
                         fmt::format("expected \"connect\" or \"disconnect\", got \"{}\"", *name));
                    return;
                }
                // The event name has been checked by now even if the time was bad; such a key has
                // reported its error and is dropped.
                if (time) {
                    track.keys.push_back(StepKey<bool>{*time, *name == "connect"});
                }
            });
    }

    void ReadInputs(const json& inputs, const std::string& pointer, DeviceTrack& track) {
        for (const auto& [name, keys] : inputs.items()) {
            const std::string inputPointer = ChildPointer(pointer, name);
            // The name alone decides the value type: it is tried as a button, then as an axis,
            // then as a stick. Each kind goes to its own array, indexed by usage, and brings its
            // own check of a value.
            if (auto button = ButtonFromName(name)) {
                ReadValues<bool>(
                    keys, inputPointer, track.buttons[Index(*button)],
                    [&](const json& value, const std::string& valuePointer) -> std::optional<bool> {
                        if (!value.is_boolean()) {
                            Fail(valuePointer, fmt::format("expected true or false, got {}",
                                                           JsonKindName(value)));
                            return std::nullopt;
                        }
                        return value.get<bool>();
                    });
            } else if (auto axis = AxisFromName(name)) {
                ReadValues<float>(
                    keys, inputPointer, track.axes[Index(*axis)],
                    [&](const json& value,
                        const std::string& valuePointer) -> std::optional<float> {
                        std::optional<double> number = Number(value, valuePointer);
                        // Both ends of the range are allowed. The test is made on the double,
                        // before the value is narrowed to a float.
                        if (number && (*number < 0 || *number > 1)) {
                            Fail(valuePointer,
                                 fmt::format("expected a value from 0 to 1, got {}", *number));
                            return std::nullopt;
                        }
                        return number ? std::optional(static_cast<float>(*number)) : std::nullopt;
                    });
            } else if (auto stick = StickFromName(name)) {
                ReadValues<engine::Vector2>(
                    keys, inputPointer, track.sticks[Index(*stick)],
                    [&](const json& value,
                        const std::string& valuePointer) -> std::optional<engine::Vector2> {
                        std::optional<std::array<float, 2>> xy = Floats<2>(value, valuePointer);
                        if (!xy) {
                            return std::nullopt;
                        }
                        for (std::size_t i = 0; i < 2; ++i) {
                            // Each component is limited on its own and not the length of the
                            // vector, so [1, 1] is accepted although it is about 1.41 long. The
                            // first component out of range ends the check.
                            if ((*xy)[i] < -1 || (*xy)[i] > 1) {
                                Fail(
                                    ChildPointer(valuePointer, i),
                                    fmt::format("expected a value from -1 to 1, got {}", (*xy)[i]));
                                return std::nullopt;
                            }
                        }
                        return engine::Vector2((*xy)[0], (*xy)[1]);
                    });
            } else {
                Fail(inputPointer,
                     fmt::format(
                         "unknown button or axis \"{}\"; expected one of {}{}", name,
                         InputNameList(),
                         scenefile::NearestName::Suggestion(name, SplitList(InputNameList()))));
            }
        }
    }

    // Shared by buttons, axes and sticks. `readValue` turns the JSON into a T, or reports the
    // error itself and returns nothing; the key is kept only when both its value and its time are
    // good.
    template <class T, class ReadValue>
    void ReadValues(const json& keys, const std::string& pointer, StepTrack<T>& track,
                    ReadValue readValue) {
        ReadKeys(keys, pointer, {"time", "value"},
                 [&](const json& key, const std::string& keyPointer, std::optional<double> time) {
                     const json* value = Require(key, keyPointer, "value");
                     if (value == nullptr) {
                         return;
                     }
                     std::optional<T> read = readValue(*value, ChildPointer(keyPointer, "value"));
                     if (read && time) {
                         track.keys.push_back(StepKey<T>{*time, *read});
                     }
                 });
    }

    // ---- actions -------------------------------------------------------------------------

    void ReadActions(const json& actions, Recording& recording) {
        // Actions share one time order across all kinds. Equal times are allowed, and since good
        // actions are appended as they are read, they stay in file order.
        double previous = 0;
        for (std::size_t i = 0; i < actions.size(); ++i) {
            const std::string pointer = ChildPointer("/actions", i);
            const json& action = actions[i];
            if (!action.is_object()) {
                Fail(pointer,
                     fmt::format("expected an action object, got {}", JsonKindName(action)));
                continue;
            }
            RecordedAction read;
            read.pointer = pointer;
            std::optional<double> time = KeyTime(action, pointer, previous, i == 0);
            const json* kind = Require(action, pointer, "action");
            std::optional<std::string> kindName;
            if (kind) {
                kindName = String(*kind, ChildPointer(pointer, "action"));
            }
            if (!kindName) {
                // Without a kind it is unknown which keys belong to the action, so the rest of it
                // cannot be checked.
                continue;
            }
            // `ok` gathers the result of the checks: it starts from the time, and later steps can
            // only lower it.
            bool ok = time.has_value();
            if (*kindName == "setUnit") {
                read.kind = ActionKind::SetUnit;
                CheckKeys(action, pointer, {"time", "action", "object", "slot", "unit"});
                // The read stands to the left of && ok so that it runs even after an earlier
                // failure. Written as ok && ReadText(...), the first bad field would hide the
                // errors in the ones after it.
                ok = ReadText(action, pointer, "object", read.object) && ok;
                ok = ReadSlot(action, pointer, read.slot) && ok;
                ok = ReadUnit(action, pointer, read.slot, read.unit) && ok;
            } else if (*kindName == "invoke") {
                read.kind = ActionKind::Invoke;
                CheckKeys(action, pointer,
                          {"time", "action", "object", "component", "operation", "argument"});
                ok = ReadText(action, pointer, "object", read.object) && ok;
                ok = ReadText(action, pointer, "component", read.component) && ok;
                ok = ReadText(action, pointer, "operation", read.operation) && ok;
                // The argument is optional and may be empty; leaving it out gives the same empty
                // text.
                if (auto argument = action.find("argument"); argument != action.end()) {
                    std::optional<std::string> text =
                        String(*argument, ChildPointer(pointer, "argument"));
                    ok = text.has_value() && ok;
                    read.argument = text.value_or("");
                }
                // The registry is asked only once the fields above have been read, so
                // read.component surely holds a name. The operation is not looked up here.
                if (ok && registry_ != nullptr && !KnownComponent(read.component)) {
                    Fail(ChildPointer(pointer, "component"),
                         fmt::format(
                             "unknown component type \"{}\"{}", read.component,
                             scenefile::NearestName::Suggestion(read.component, TypeNames(true))));
                    ok = false;
                }
            } else if (*kindName == "configureUnit") {
                read.kind = ActionKind::ConfigureUnit;
                CheckKeys(
                    action, pointer,
                    {"time", "action", "object", "slot", "settings", "operation", "argument"});
                ok = ReadText(action, pointer, "object", read.object) && ok;
                ok = ReadSlot(action, pointer, read.slot) && ok;
                // Neither settings nor an operation is required. Settings that are left out keep
                // read.settings a null JSON value, which differs from an empty object.
                if (auto settings = action.find("settings"); settings != action.end()) {
                    if (settings->is_object()) {
                        read.settings = *settings;
                    } else {
                        Fail(ChildPointer(pointer, "settings"),
                             fmt::format("expected an object, got {}", settings->type_name()));
                        ok = false;
                    }
                }
                // Asking first makes the operation optional; once the key is there, ReadText
                // demands a text that is not empty.
                if (action.contains("operation")) {
                    ok = ReadText(action, pointer, "operation", read.operation) && ok;
                }
                if (auto argument = action.find("argument"); argument != action.end()) {
                    std::optional<std::string> text =
                        String(*argument, ChildPointer(pointer, "argument"));
                    ok = text.has_value() && ok;
                    read.argument = text.value_or("");
                }
            } else if (*kindName == "setActive") {
                read.kind = ActionKind::SetActive;
                CheckKeys(action, pointer, {"time", "action", "object", "active"});
                ok = ReadText(action, pointer, "object", read.object) && ok;
                ok = ReadFlag(action, pointer, "active", read.on) && ok;
            } else if (*kindName == "setEnabled") {
                read.kind = ActionKind::SetEnabled;
                CheckKeys(action, pointer,
                          {"time", "action", "object", "component", "slot", "enabled"});
                ok = ReadText(action, pointer, "object", read.object) && ok;
                ok = ReadComponentOrSlot(action, pointer, read) && ok;
                ok = ReadFlag(action, pointer, "enabled", read.on) && ok;
            } else if (*kindName == "setTimeScale") {
                // The one kind without an object, as it acts on the scene clock.
                read.kind = ActionKind::SetTimeScale;
                CheckKeys(action, pointer, {"time", "action", "scale"});
                ok = ReadScale(action, pointer, read.scale) && ok;
            } else {
                Fail(ChildPointer(pointer, "action"),
                     fmt::format("expected one of {}, got \"{}\"{}", JoinKeys(kActionKinds),
                                 *kindName, Suggest(*kindName, kActionKinds)));
                continue;
            }
            if (ok) {
                // The time surely has a value here, because ok began as time.has_value() and was
                // never raised again.
                read.time = *time;
                recording.actions.push_back(std::move(read));
            }
        }
    }

    // Only a JSON true or false counts; 0 and 1 are refused. `out` is left unchanged on failure.
    bool ReadFlag(const json& action, const std::string& pointer, std::string_view key, bool& out) {
        const json* value = Require(action, pointer, key);
        if (value == nullptr) {
            return false;
        }
        if (!value->is_boolean()) {
            Fail(ChildPointer(pointer, key),
                 fmt::format("expected true or false, got {}", JsonKindName(*value)));
            return false;
        }
        out = value->get<bool>();
        return true;
    }

    // Takes 0 up to and including the highest scale. `scale` is written only on success, so a
    // failed read leaves its default of 1.
    bool ReadScale(const json& action, const std::string& pointer, float& scale) {
        const json* value = Require(action, pointer, "scale");
        if (value == nullptr) {
            return false;
        }
        const std::string scalePointer = ChildPointer(pointer, "scale");
        std::optional<double> number = Number(*value, scalePointer);
        if (!number) {
            return false;
        }
        if (*number < 0 || *number > RecordingLoader::kHighestTimeScale) {
            Fail(scalePointer, fmt::format("expected a time scale from 0 to {}, got {}",
                                           RecordingLoader::kHighestTimeScale, *number));
            return false;
        }
        scale = static_cast<float>(*number);
        return true;
    }

    // setEnabled names a component type or a unit slot, not both.
    bool ReadComponentOrSlot(const json& action, const std::string& pointer, RecordedAction& read) {
        const bool component = action.contains("component");
        const bool slot = action.contains("slot");
        // Equal flags mean that both keys are there or that neither is, so one test covers both
        // mistakes and the message tells them apart.
        if (component == slot) {
            Fail(pointer, fmt::format("expected either \"component\" (a component type) or "
                                      "\"slot\" (a unit slot), got {}",
                                      component ? "both" : "neither"));
            return false;
        }
        if (slot) {
            return ReadSlot(action, pointer, read.slot);
        }
        if (!ReadText(action, pointer, "component", read.component)) {
            return false;
        }
        // The null test has to come first, as KnownComponent uses the registry without checking
        // it.
        if (registry_ != nullptr && !KnownComponent(read.component)) {
            Fail(ChildPointer(pointer, "component"),
                 fmt::format("unknown component type \"{}\"{}", read.component,
                             scenefile::NearestName::Suggestion(read.component, TypeNames(true))));
            return false;
        }
        return true;
    }

    // Reads a required text that must not be empty. `out` is assigned only after the checks, so on
    // failure it keeps what it held.
    bool ReadText(const json& action, const std::string& pointer, std::string_view key,
                  std::string& out) {
        const json* value = Require(action, pointer, key);
        if (value == nullptr) {
            return false;
        }
        const std::string valuePointer = ChildPointer(pointer, key);
        std::optional<std::string> text = String(*value, valuePointer);
        if (!text) {
            return false;
        }
        if (text->empty()) {
            Fail(valuePointer, "expected a name, got an empty string");
            return false;
        }
        out = std::move(*text);
        return true;
    }

    // Note that `slot` receives the text before it is compared with the known slots, so after a
    // failure it can hold an unknown name.
    bool ReadSlot(const json& action, const std::string& pointer, std::string& slot) {
        if (!ReadText(action, pointer, "slot", slot)) {
            return false;
        }
        std::vector<std::string> slots;
        for (const UnitSlotName& known : kUnitSlots) {
            if (slot == known.slot) {
                return true;
            }
            // Collected along the way: when the loop ends without a match, `slots` holds every
            // known name for the suggestion. The list inside the message is fixed text and has to
            // be kept in step with kUnitSlots.
            slots.emplace_back(known.slot);
        }
        Fail(ChildPointer(pointer, "slot"),
             fmt::format("expected one of player, motion, driver, facing, animation, got \"{}\"{}",
                         slot, scenefile::NearestName::Suggestion(slot, slots)));
        return false;
    }

    // Without a registry just the shape is checked: an object whose "type" is a string. With one,
    // the type must also be registered, creatable and fit the slot, so a wrong unit shows at load
    // time and not in the middle of a run.
    bool ReadUnit(const json& action, const std::string& pointer, const std::string& slot,
                  json& unit) {
        const json* value = Require(action, pointer, "unit");
        if (value == nullptr) {
            return false;
        }
        const std::string unitPointer = ChildPointer(pointer, "unit");
        if (!value->is_object()) {
            Fail(unitPointer,
                 fmt::format("expected an object with a \"type\", got {}", JsonKindName(*value)));
            return false;
        }
        auto type = value->find("type");
        if (type == value->end()) {
            Fail(unitPointer, "missing \"type\"");
            return false;
        }
        std::optional<std::string> name = String(*type, ChildPointer(unitPointer, "type"));
        if (!name) {
            return false;
        }
        if (registry_ != nullptr) {
            const scenefile::TypeInfo* info = registry_->Find(*name);
            // A type that is registered but cannot be created is treated as unknown, since no unit
            // could be made from it. The suggestion is drawn from creatable types for the same
            // reason.
            if (info == nullptr || !info->create) {
                Fail(ChildPointer(unitPointer, "type"),
                     fmt::format("unknown type \"{}\"{}", *name,
                                 scenefile::NearestName::Suggestion(*name, TypeNames(false))));
                return false;
            }
            if (!FitsSlot(*info, slot)) {
                Fail(ChildPointer(unitPointer, "type"),
                     fmt::format("expected a unit for the {} slot ({}), got {}", slot,
                                 SlotBase(slot), *name));
                return false;
            }
        }
        // The unit's own settings are read by the scene loader when the action is applied.
        unit = *value;
        return true;
    }

    // An unknown slot gives an empty view. The views come from the constant table, so the result
    // stays valid after the call.
    static std::string_view SlotBase(const std::string& slot) {
        for (const UnitSlotName& known : kUnitSlots) {
            if (known.slot == slot) {
                return known.base;
            }
        }
        return {};
    }

    // Whether the type is one the slot takes (when the slot's base is registered).
    bool FitsSlot(const scenefile::TypeInfo& type, const std::string& slot) const {
        // Needs a registry, so callers test for null first. A type fits when the base has no
        // instance test or is not registered, as there is then nothing to compare with.
        const scenefile::TypeInfo* base = registry_->Find(SlotBase(slot));
        if (base == nullptr || !base->isInstance || !type.create) {
            return true;
        }
        // The test works on an object and not on type names, so an instance of the type is created
        // for it. For the slot "motion" the base is UnitMotion, and the new instance must be one.
        // Constructors of unit types therefore run while a recording is being loaded.
        return base->isInstance(*type.create());
    }

    // The creatable registered types: components, or the others (units and their parts).
    std::vector<std::string> TypeNames(bool components) const {
        // Feeds the suggestions only. Passing true lists component types and false the remaining
        // ones, so a misspelt unit is not answered with the name of a component.
        std::vector<std::string> names;
        for (const scenefile::TypeInfo& info : registry_->Types()) {
            if (info.create && info.isComponent == components) {
                names.push_back(info.name);
            }
        }
        return names;
    }

    // Does not ask whether the type can be created, unlike TypeNames: an action addresses a
    // component that is already in the scene, so a registered type without a creator will do.
    bool KnownComponent(const std::string& name) const {
        const scenefile::TypeInfo* info = registry_->Find(name);
        return info != nullptr && info->isComponent;
    }

public:
    // The limit for key times, set by LoadDocument before ReadRoot; 0 means no limit. It is apart
    // from recording.duration, which ReadRoot fills after its own checks.
    double duration_ = 0;

private:
    const std::string& file_;
    FileErrors& errors_;
    const scenefile::TypeRegistry* registry_;
    // Initialised from errors_, so it must stay declared after it: members are initialised in the
    // order of their declaration.
    std::size_t errorsAtStart_ = errors_.size();
};

}  // namespace

std::optional<Recording> RecordingLoader::Load(std::string_view text, const std::string& file,
                                               FileErrors& errors) const {
    std::optional<nlohmann::json> document = ParseJsonDocument(text, file, errors);
    if (!document) {
        // Text that does not parse has no document to walk, so the reader's checks do not run.
        return std::nullopt;
    }
    return LoadDocument(*document, file, errors);
}

std::optional<Recording> RecordingLoader::LoadFile(const std::filesystem::path& path,
                                                   FileErrors& errors) const {
    std::string text;
    if (!ReadTextFile(path, text, errors)) {
        return std::nullopt;
    }
    // The path as text becomes the file name that the errors carry.
    return Load(text, path.string(), errors);
}

std::optional<Recording> RecordingLoader::LoadDocument(const nlohmann::json& document,
                                                       const std::string& file,
                                                       FileErrors& errors) const {
    // Created before anything is checked, so that its starting count covers just the errors the
    // caller already had.
    Reader reader(file, errors, registry_);
    Recording recording;
    // Key times are checked against the duration, so it is read first whatever the key order.
    if (document.is_object()) {
        if (auto duration = document.find("duration");
            duration != document.end() && duration->is_number()) {
            const double value = duration->get<double>();
            // An unusable duration is passed over silently here, because ReadRoot checks the same
            // member again and reports it; an error at this point would show twice. The limits
            // must match those in ReadRoot.
            if (value > 0 && value <= kMaximumDuration) {
                reader.duration_ = value;
            }
        }
    }
    reader.ReadRoot(document, recording);
    // A single error discards the whole recording, including the parts that were read well, so a
    // caller never plays one with keys or actions dropped.
    if (reader.Failed()) {
        return std::nullopt;
    }
    return recording;
}

}  // namespace sim
