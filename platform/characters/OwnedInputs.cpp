/*
 * Walks an owner's settings to collect its input slots, then passes start-up, polling, disable and
 * disposal to the source in each. Slots are type-erased pointers into the owner, so they must not
 * outlive the properties they point at. Start comes first, as it supplies the owner and context
 * the other calls rely on.
 */
#include "tovra/platform/characters/OwnedInputs.h"

#include "tovra/platform/characters/InputPropertyButton.h"
#include "tovra/platform/characters/InputPropertyFloat.h"
#include "tovra/platform/characters/InputPropertyVector2.h"
#include "tovra/platform/characters/InputSource.h"
#include "tovra/platform/engine/OwnedObjectVisitor.h"

namespace characters {

namespace {

// Restores the type behind the void pointer; Take stores the pointer and the matching
// instantiation together, which keeps the cast valid.
template <class Property>
InputSource* SourceOf(void* property) {
    return static_cast<Property*>(property)->Source();
}

// Collects the input properties of an owner's settings, noting whether any lies in a list (or
// a list holds them, though it is empty now).
class SlotFinder : public engine::OwnedObjectVisitor {
public:
    explicit SlotFinder(std::vector<OwnedInputs::Slot>& slots) : slots_(slots) {}

    bool foundInList = false;

    void OwnedObject(const char*, engine::ObjectSlotAccess&) override {}
    void Record(const char*, engine::RecordAccess& record) override {
        if (!Take<InputPropertyButton>(record) && !Take<InputPropertyFloat>(record) &&
            !Take<InputPropertyVector2>(record)) {
            // Not a slot itself, so this same visitor looks inside it and finds slots in nested
            // records too.
            record.Describe(*this);
        }
    }
    void List(const char* name, engine::ListAccess& list) override {
        // An empty list has no elements to visit, so only its element type can tell that slots may
        // appear there later.
        const std::type_info& element = list.ElementType();
        foundInList = foundInList || element == typeid(InputPropertyButton) ||
                      element == typeid(InputPropertyFloat) ||
                      element == typeid(InputPropertyVector2);
        // A counter, not a flag: leaving an inner list must not hide that an outer one is still
        // open.
        ++listDepth_;
        OwnedObjectVisitor::List(name, list);
        --listDepth_;
    }

private:
    template <class Property>
    bool Take(engine::RecordAccess& record) {
        Property* property = record.As<Property>();
        if (property == nullptr) {
            return false;
        }
        slots_.push_back(OwnedInputs::Slot{property, &SourceOf<Property>});
        foundInList = foundInList || listDepth_ > 0;
        return true;
    }

    std::vector<OwnedInputs::Slot>& slots_;
    int listDepth_ = 0;
};

}  // namespace

void OwnedInputs::FindSlots() {
    slots_.clear();
    SlotFinder finder(slots_);
    owner_->DescribeSettings(finder);
    findEachFrame_ = finder.foundInList;
}

template <class Act>
void OwnedInputs::ForEachSource(Act act) {
    for (const Slot& slot : slots_) {
        // An empty slot gives no source and is skipped.
        if (InputSource* source = slot.source(slot.property)) {
            act(*source);
        }
    }
}

void OwnedInputs::Start(engine::Reflectable& owner, const InputContext& context) {
    owner_ = &owner;
    context_ = context;
    FindSlots();
    ForEachSource([this](InputSource& source) { source.OnStartup(context_); });
}

void OwnedInputs::Update() {
    if (owner_ == nullptr) {
        return;
    }
    if (findEachFrame_) {
        // Lists may have reallocated since the last pass, which would leave the stored pointers
        // dangling.
        FindSlots();
    }
    ForEachSource([this](InputSource& source) {
        if (!source.IsStarted()) {
            source.OnStartup(context_);
        }
        source.OnUpdate();
    });
}

void OwnedInputs::Disable() {
    if (owner_ != nullptr && findEachFrame_) {
        FindSlots();
    }
    ForEachSource([](InputSource& source) { source.OnDisable(); });
}

void OwnedInputs::Dispose() {
    if (owner_ != nullptr && findEachFrame_) {
        FindSlots();
    }
    ForEachSource([](InputSource& source) { source.OnDispose(); });
    // Afterwards Update returns early, and Disable or a second Dispose finds no slots, until Start
    // is called again.
    slots_.clear();
    owner_ = nullptr;
}

}  // namespace characters
