#pragma once
// A settings visitor that looks only at the owned objects of a class's settings (units, input
// sources, instructions, ...), including those in its records and lists, and passes every
// value and reference over. For walks that act on what a class owns: serving its input sources,
// swapping them in tests.

#include "tovra/platform/engine/SettingsVisitor.h"

namespace engine {

class OwnedObjectVisitor : public SettingsVisitor {
public:
    void Value(const char*, bool&) override {}
    void Value(const char*, int&) override {}
    void Value(const char*, float&) override {}
    void Value(const char*, std::string&) override {}
    void Value(const char*, Vector2&) override {}
    void Value(const char*, Vector3&) override {}
    void Value(const char*, Quaternion&) override {}
    void Value(const char*, Color&) override {}
    void Value(const char*, LayerMask&) override {}
    void EnumValue(const char*, int&, const EnumDescription&) override {}
    void Reference(const char*, ReferenceAccess&) override {}
    void Record(const char*, RecordAccess& record) override { record.Describe(*this); }
    void List(const char*, ListAccess& list) override {
        for (std::size_t i = 0; i < list.Size(); ++i) {
            list.VisitElement(i, *this);
        }
    }
};

}  // namespace engine
