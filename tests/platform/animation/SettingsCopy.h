/*
 * Carries settings between two objects by visiting both with one visitor. The first visit stores
 * each described value in a map under a path made of the enclosing record, list and element names;
 * the second visit looks up the same paths and assigns what it finds. The two visits must
 * therefore describe the same names in the same nesting, and the reading visit has to come first.
 * A path met only in the second visit fails the running test.
 */
#pragma once
// Copies settings from one reflectable object to another through DescribeSettings alone, the
// way a scene file's writer and loader see them: whatever a class fails to describe is lost,
// so a copy that comes out different shows a setting missing from the description.

#include <gtest/gtest.h>

#include <map>
#include <string>
#include <variant>
#include <vector>

#include "tovra/platform/engine/SettingsVisitor.h"

namespace animation_test {

class SettingsCopy : public engine::SettingsVisitor {
public:
    // The one visitor serves both objects, since the values live in it between the two visits.
    // References are carried as plain pointers, so the copy refers to the same objects as the
    // original and nothing is cloned.
    static void Copy(engine::Reflectable& from, engine::Reflectable& to) {
        SettingsCopy copy;
        from.DescribeSettings(copy);
        copy.reading_ = false;
        to.DescribeSettings(copy);
    }

    void Value(const char* name, bool& value) override { Plain(name, value); }
    void Value(const char* name, int& value) override { Plain(name, value); }
    void Value(const char* name, float& value) override { Plain(name, value); }
    void Value(const char* name, std::string& value) override { Plain(name, value); }
    void Value(const char* name, engine::Vector2& value) override { Plain(name, value); }
    void Value(const char* name, engine::Vector3& value) override { Plain(name, value); }
    void Value(const char* name, engine::Quaternion& value) override { Plain(name, value); }
    void Value(const char* name, engine::Color& value) override { Plain(name, value); }
    void Value(const char* name, engine::LayerMask& value) override { Plain(name, value); }
    // Enums travel as their integer value, so the description of names is not needed here.
    void EnumValue(const char* name, int& value, const engine::EnumDescription&) override {
        Plain(name, value);
    }
    void Reference(const char* name, engine::ReferenceAccess& reference) override {
        std::string key = Key(name);
        if (reading_) {
            stored_[key] = reference.Target();
            return;
        }
        // A reference that was not stored also arrives here as null, because Stored falls back to
        // a null object pointer; the reference is then cleared after the failure is recorded.
        auto* target = std::get<engine::Object*>(Stored(key));
        if (target == nullptr) {
            reference.Clear();
        } else {
            // Assign can refuse a target, and a refusal counts as a test failure with the path in
            // its message.
            EXPECT_TRUE(reference.Assign(target)) << key;
        }
    }
    void OwnedObject(const char* name, engine::ObjectSlotAccess&) override {
        ADD_FAILURE() << "owned objects are not copied: " << Key(name);
    }
    void Record(const char* name, engine::RecordAccess& record) override {
        path_.push_back(name != nullptr ? name : "");
        record.Describe(*this);
        path_.pop_back();
    }
    void List(const char* name, engine::ListAccess& list) override {
        // The length gets a key of its own beside the elements: a list named "clips" at the top
        // stores its size under "clips#size" and its elements under "clips/[0]/" and so on.
        std::string key = Key(name) + "#size";
        if (reading_) {
            stored_[key] = static_cast<int>(list.Size());
        } else {
            // The list must have its final length before the loop below, which visits as many
            // elements as the list has at that time.
            list.Resize(static_cast<std::size_t>(std::get<int>(Stored(key))));
        }
        path_.push_back(name != nullptr ? name : "");
        for (std::size_t i = 0; i < list.Size(); ++i) {
            path_.push_back("[" + std::to_string(i) + "]");
            list.VisitElement(i, *this);
            path_.pop_back();
        }
        path_.pop_back();
    }

    // Number of settings seen while reading.
    std::size_t Count() const { return stored_.size(); }

private:
    using Stored_t =
        std::variant<bool, int, float, std::string, engine::Vector2, engine::Vector3,
                     engine::Quaternion, engine::Color, engine::LayerMask, engine::Object*>;

    // Joins the open path and the name: with "data" open, "weight" becomes "data/weight". A null
    // name adds nothing after the last slash.
    std::string Key(const char* name) const {
        std::string key;
        for (const std::string& part : path_) {
            key += part + "/";
        }
        return key + (name != nullptr ? name : "");
    }

    const Stored_t& Stored(const std::string& key) {
        auto found = stored_.find(key);
        if (found == stored_.end()) {
            ADD_FAILURE() << "described when writing but not when reading: " << key;
            // Static because the function returns a reference, which has to outlive the call.
            static const Stored_t kNone = static_cast<engine::Object*>(nullptr);
            return kNone;
        }
        return found->second;
    }

    // When writing, a missing key or a value stored under another type makes get_if return null,
    // and the target then keeps the value it had.
    template <class T>
    void Plain(const char* name, T& value) {
        std::string key = Key(name);
        if (reading_) {
            stored_[key] = value;
        } else if (const T* stored = std::get_if<T>(&Stored(key))) {
            value = *stored;
        }
    }

    bool reading_ = true;
    std::vector<std::string> path_;
    std::map<std::string, Stored_t> stored_;
};

}  // namespace animation_test
