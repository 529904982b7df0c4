#include "tovra/platform/characters/OwnedInputs.h"

#include "tovra/platform/characters/InputSource.h"
#include "tovra/platform/engine/OwnedObjectVisitor.h"

namespace characters {

namespace {

// Visits the owner's settings and hands each input source it finds to `act`; nothing is
// allocated, so the per-frame walk stays free.
template <class Act>
class SourceWalk : public engine::OwnedObjectVisitor {
public:
    explicit SourceWalk(Act act) : act_(act) {}

    void OwnedObject(const char*, engine::ObjectSlotAccess& slot) override {
        if (auto* source = dynamic_cast<InputSource*>(slot.Get())) {
            act_(*source);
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
