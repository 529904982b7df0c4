#pragma once
// The one declaration of a class's settings, read by the scene loader and writer (and anything
// else that walks settings). A class lists each setting once by its stored name:
//
//     void DescribeSettings(engine::SettingsVisitor& settings) override {
//         settings("m_Speed", m_Speed);
//         settings("movementInput", movementInput);
//     }
//
// Supported setting types: bool, int, float, std::string, vectors, quaternions, colours, layer
// masks, described enums, weak references (Ref<T>), owned polymorphic objects
// (std::unique_ptr<T> of a Reflectable T, stored with their "type"), plain records (a type with a
// DescribeSettings member) and std::vector of any of these.
//
// A null name means "the value at hand": a list element, or, inside a record, the record's own
// stored object (so a wrapper record can let its polymorphic content stand in its place).
//
// What an author reads about a setting is declared with it: its unit where one applies and a
// sentence on what it does. The catalogue and the scene file's JSON Schema are made from these:
//
//         settings("m_LinearSpeed", m_LinearSpeed, {"m/s", "Top speed on the ground."});
//         settings("isPlayer", isPlayer, "Whether this is the player's character.");

#include <cstddef>
#include <functional>
#include <memory>
#include <string>
#include <type_traits>
#include <typeinfo>
#include <vector>

#include "tovra/platform/engine/EnumDescription.h"
#include "tovra/platform/engine/LayerMask.h"
#include "tovra/platform/engine/Maths.h"
#include "tovra/platform/engine/Object.h"
#include "tovra/platform/engine/Reflectable.h"

namespace engine {

class SettingsVisitor;

// A setting's unit ("m", "s", "m/s", "deg", "deg/s", "0..1", ...; empty where none applies) and
// description (a sentence or two, for authors).
struct SettingInfo {
    SettingInfo(const char* text) : description(text) {}
    SettingInfo(const char* unitText, const char* text) : unit(unitText), description(text) {}

    const char* unit = "";
    const char* description = "";
};

// A weak reference setting, seen without its target type.
class ReferenceAccess {
public:
    virtual ~ReferenceAccess() = default;
    virtual Object* Target() const = 0;
    // Points the reference at candidate when it is of the referenced type; false otherwise.
    virtual bool Assign(Object* candidate) = 0;
    virtual void Clear() = 0;
    virtual const std::type_info& TargetType() const = 0;
};

// An owned polymorphic setting (a unit, an input source, an instruction, ...).
class ObjectSlotAccess {
public:
    virtual ~ObjectSlotAccess() = default;
    virtual Reflectable* Get() const = 0;
    // Takes value when it is of the slot's base type; false (value dropped) otherwise.
    virtual bool Set(std::unique_ptr<Reflectable> value) = 0;
    virtual void Clear() = 0;
    virtual const std::type_info& BaseType() const = 0;
};

class RecordAccess {
public:
    virtual ~RecordAccess() = default;
    virtual void Describe(SettingsVisitor& settings) = 0;
    virtual const std::type_info& RecordType() const = 0;

    // The record itself when it is a T (for walks that look for records of a kind), else nullptr.
    template <class T>
    T* As() {
        return RecordType() == typeid(T) ? static_cast<T*>(Address()) : nullptr;
    }

protected:
    virtual void* Address() = 0;
};

class ListAccess {
public:
    virtual ~ListAccess() = default;
    virtual std::size_t Size() const = 0;
    virtual void Resize(std::size_t size) = 0;
    virtual void VisitElement(std::size_t index, SettingsVisitor& settings) = 0;
    virtual const std::type_info& ElementType() const = 0;
};

class SettingsVisitor {
public:
    virtual ~SettingsVisitor() = default;

    virtual void Value(const char* name, bool& value) = 0;
    virtual void Value(const char* name, int& value) = 0;
    virtual void Value(const char* name, float& value) = 0;
    virtual void Value(const char* name, std::string& value) = 0;
    virtual void Value(const char* name, Vector2& value) = 0;
    virtual void Value(const char* name, Vector3& value) = 0;
    virtual void Value(const char* name, Quaternion& value) = 0;
    virtual void Value(const char* name, Color& value) = 0;
    virtual void Value(const char* name, LayerMask& value) = 0;
    virtual void EnumValue(const char* name, int& value, const EnumDescription& description) = 0;
    virtual void Reference(const char* name, ReferenceAccess& reference) = 0;
    virtual void OwnedObject(const char* name, ObjectSlotAccess& slot) = 0;
    virtual void Record(const char* name, RecordAccess& record) = 0;
    virtual void List(const char* name, ListAccess& list) = 0;

    // Stored data under an older key, upgraded on load: `apply` receives its value. Visitors
    // other than the loader ignore it.
    virtual void FormerKey(const char* name, const std::function<void(float)>& apply) {
        (void)name;
        (void)apply;
    }

    // Says what the setting declared next is; visitors that do not document settings ignore
    // it.
    virtual void Annotate(const SettingInfo& info) { (void)info; }

    template <class T>
    void operator()(const char* name, T& value);

    void FormerKey(const char* name, const std::function<void(float)>& apply,
                   const SettingInfo& info) {
        Annotate(info);
        FormerKey(name, apply);
    }

    // A value of run-time state, given by copy (DescribeState): what the visitor does with it
    // stays with the copy.
    template <class T>
    void Report(const char* name, T value, const SettingInfo& info = SettingInfo("")) {
        Annotate(info);
        (*this)(name, value);
    }

    template <class T>
    void operator()(const char* name, T& value, const SettingInfo& info) {
        Annotate(info);
        (*this)(name, value);
    }
};

namespace settings_detail {

template <class T>
struct IsRef : std::false_type {};
template <class T>
struct IsRef<Ref<T>> : std::true_type {
    using Target = T;
};

template <class T>
struct IsOwned : std::false_type {};
template <class T>
struct IsOwned<std::unique_ptr<T>> : std::true_type {
    using Target = T;
};

template <class T>
struct IsList : std::false_type {};
template <class T>
struct IsList<std::vector<T>> : std::true_type {
    using Element = T;
};

template <class T>
constexpr bool kIsPlainValue =
    std::is_same_v<T, bool> || std::is_same_v<T, int> || std::is_same_v<T, float> ||
    std::is_same_v<T, std::string> || std::is_same_v<T, Vector2> || std::is_same_v<T, Vector3> ||
    std::is_same_v<T, Quaternion> || std::is_same_v<T, Color> || std::is_same_v<T, LayerMask>;

template <class T>
class ReferenceAdapter : public ReferenceAccess {
public:
    explicit ReferenceAdapter(Ref<T>& reference) : reference_(reference) {}
    Object* Target() const override { return reference_.Target(); }
    bool Assign(Object* candidate) override {
        T* typed = dynamic_cast<T*>(candidate);
        if (typed == nullptr) {
            return false;
        }
        reference_.Reset(typed);
        return true;
    }
    void Clear() override { reference_.Reset(); }
    const std::type_info& TargetType() const override { return typeid(T); }

private:
    Ref<T>& reference_;
};

template <class T>
class SlotAdapter : public ObjectSlotAccess {
public:
    explicit SlotAdapter(std::unique_ptr<T>& slot) : slot_(slot) {}
    Reflectable* Get() const override { return slot_.get(); }
    bool Set(std::unique_ptr<Reflectable> value) override {
        T* typed = dynamic_cast<T*>(value.get());
        if (typed == nullptr) {
            return false;
        }
        value.release();
        slot_.reset(typed);
        return true;
    }
    void Clear() override { slot_.reset(); }
    const std::type_info& BaseType() const override { return typeid(T); }

private:
    std::unique_ptr<T>& slot_;
};

template <class T>
class RecordAdapter : public RecordAccess {
public:
    explicit RecordAdapter(T& record) : record_(record) {}
    void Describe(SettingsVisitor& settings) override { record_.DescribeSettings(settings); }
    const std::type_info& RecordType() const override { return typeid(T); }

protected:
    void* Address() override { return &record_; }

private:
    T& record_;
};

template <class T>
class ListAdapter : public ListAccess {
public:
    explicit ListAdapter(std::vector<T>& list) : list_(list) {}
    std::size_t Size() const override { return list_.size(); }
    void Resize(std::size_t size) override { list_.resize(size); }
    void VisitElement(std::size_t index, SettingsVisitor& settings) override {
        settings(nullptr, list_[index]);
    }
    const std::type_info& ElementType() const override { return typeid(T); }

private:
    std::vector<T>& list_;
};

}  // namespace settings_detail

template <class T>
void SettingsVisitor::operator()(const char* name, T& value) {
    using namespace settings_detail;
    if constexpr (kIsPlainValue<T>) {
        Value(name, value);
    } else if constexpr (std::is_enum_v<T>) {
        int raw = static_cast<int>(value);
        EnumValue(name, raw, DescribeEnum(value));
        value = static_cast<T>(raw);
    } else if constexpr (IsRef<T>::value) {
        ReferenceAdapter<typename IsRef<T>::Target> adapter(value);
        Reference(name, adapter);
    } else if constexpr (IsOwned<T>::value) {
        SlotAdapter<typename IsOwned<T>::Target> adapter(value);
        OwnedObject(name, adapter);
    } else if constexpr (IsList<T>::value) {
        ListAdapter<typename IsList<T>::Element> adapter(value);
        List(name, adapter);
    } else {
        static_assert(
            requires(SettingsVisitor & visitor) { value.DescribeSettings(visitor); },
            "a setting must be a value, enum, Ref, unique_ptr, vector or record");
        RecordAdapter<T> adapter(value);
        Record(name, adapter);
    }
}

}  // namespace engine
