#include "tovra/platform/characters/OwnedInputs.h"

#include "tovra/platform/characters/InputSource.h"
#include "tovra/platform/engine/SettingsVisitor.h"

namespace characters {

namespace {

// Visits the owner's settings and hands each input source it finds to `act`. Plain values and
// references are passed over; nothing is allocated, so the per-frame walk stays free.
template <class Act>
class SourceWalk : public engine::SettingsVisitor {
public:
    explicit SourceWalk(Act act) : act_(act) {}

    void Value(const char*, bool&) override {}
    void Value(const char*, int&) override {}
    void Value(const char*, float&) override {}
    void Value(const char*, std::string&) override {}
    void Value(const char*, engine::Vector2&) override {}
    void Value(const char*, engine::Vector3&) override {}
    void Value(const char*, engine::Quaternion&) override {}
    void Value(const char*, engine::Color&) override {}
    void Value(const char*, engine::LayerMask&) override {}
    void EnumValue(const char*, int&, const engine::EnumDescription&) override {}
    void Reference(const char*, engine::ReferenceAccess&) override {}
    void OwnedObject(const char*, engine::ObjectSlotAccess& slot) override {
        if (auto* source = dynamic_cast<InputSource*>(slot.Get())) {
            act_(*source);
        }
    }
    void Record(const char*, engine::RecordAccess& record) override { record.Describe(*this); }
    void List(const char*, engine::ListAccess& list) override {
        for (std::size_t i = 0; i < list.Size(); ++i) {
            list.VisitElement(i, *this);
        }
    }

private:
    Act act_;
};

template <class Act>
void ForEachSource(engine::Reflectable& owner, Act act) {
    SourceWalk<Act> walk(act);
    owner.DescribeSettings(walk);
}

}  // namespace

void OwnedInputs::Start(engine::Reflectable& owner, const InputContext& context) {
    ForEachSource(owner, [&context](InputSource& source) { source.OnStartup(context); });
}

void OwnedInputs::Update(engine::Reflectable& owner, const InputContext& context) {
    ForEachSource(owner, [&context](InputSource& source) {
        if (!source.IsStarted()) {
            source.OnStartup(context);
        }
        source.OnUpdate();
    });
}

void OwnedInputs::Disable(engine::Reflectable& owner) {
    ForEachSource(owner, [](InputSource& source) { source.OnDisable(); });
}

void OwnedInputs::Dispose(engine::Reflectable& owner) {
    ForEachSource(owner, [](InputSource& source) { source.OnDispose(); });
}

}  // namespace characters
