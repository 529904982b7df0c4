/*
 * After a frame, walks every component's settings for button sources that already have a listener,
 * and adds handlers that write their start, cancel and perform events to the log. The full walk
 * runs on the first frame and again when the object count or a character's units differ from the
 * last walk; other frames only make that comparison. The handlers keep the shared hook data alive
 * from inside the sources, while the watcher holds weak pointers that tell it which sources are
 * already hooked.
 */
#include "sim/InputEventWatcher.h"

#include <string>

#include "sim/EventLog.h"
#include "tovra/platform/characters/Character.h"
#include "tovra/platform/characters/InputButtonBase.h"
#include "tovra/platform/engine/GameObject.h"
#include "tovra/platform/engine/OwnedObjectVisitor.h"
#include "tovra/platform/engine/Scene.h"
#include "tovra/platform/scenefile/TypeRegistry.h"

namespace sim {

// What the three handlers of one source share: the log, the watcher's recording flag, and an event
// complete except for its phase.
struct InputEventWatcher::Hook {
    EventLog* events = nullptr;
    std::shared_ptr<bool> recording;
    InputEvent event;

    void Raise(InputPhase phase) const {
        // Tested before the log is touched: the handler can run after the watcher is destroyed,
        // when the log may be gone too.
        if (*recording) {
            // The stored event is a template, so the phase goes into a copy and the names stay for
            // the next raise.
            InputEvent raised = event;
            raised.phase = phase;
            events->Record(std::move(raised));
        }
    }
};

namespace {

// Finds the button sources among a component's settings, with their JSON pointers.
class SourceFinder : public engine::OwnedObjectVisitor {
public:
    struct Found {
        characters::InputButtonBase* source;
        std::string pointer;
    };

    explicit SourceFinder(std::vector<Found>& found) : found_(found) {}

    void OwnedObject(const char* name, engine::ObjectSlotAccess& slot) override {
        engine::Reflectable* value = slot.Get();
        if (value == nullptr || depth_ >= kMaxDepth) {
            return;
        }
        Enter(name);
        if (auto* source = dynamic_cast<characters::InputButtonBase*>(value)) {
            found_.push_back(Found{source, pointer_});
        }
        // A source is walked as well, since it may own further sources. The depth limit ends the
        // walk even if objects own one another in a loop.
        value->DescribeSettings(*this);
        Leave(name);
    }

    void Record(const char* name, engine::RecordAccess& record) override {
        if (depth_ >= kMaxDepth) {
            return;
        }
        Enter(name);
        record.Describe(*this);
        Leave(name);
    }

    void List(const char* name, engine::ListAccess& list) override {
        if (depth_ >= kMaxDepth) {
            return;
        }
        Enter(name);
        for (std::size_t i = 0; i < list.Size(); ++i) {
            const std::string index = std::to_string(i);
            // The index is a level of its own, so a list uses up two levels of the depth limit.
            Enter(index.c_str());
            list.VisitElement(i, *this);
            Leave(index.c_str());
        }
        Leave(name);
    }

private:
    static constexpr int kMaxDepth = 32;

    // A null name is the value at hand: its pointer is the one it stands in.
    void Enter(const char* name) {
        ++depth_;
        // The length before appending lets Leave cut back exactly: entering actions, 0 and press
        // gives "/actions/0/press", and the next Leave resizes to 10 characters, "/actions/0".
        lengths_.push_back(pointer_.size());
        if (name != nullptr) {
            pointer_ += '/';
            pointer_ += name;
        }
    }
    void Leave(const char*) {
        --depth_;
        pointer_.resize(lengths_.back());
        lengths_.pop_back();
    }

    std::vector<Found>& found_;
    std::string pointer_;
    std::vector<std::size_t> lengths_;
    int depth_ = 0;
};

std::array<const characters::Unit*, 5> UnitsOf(const characters::Character& character) {
    return {character.Player(), character.Motion(), character.Driver(), character.Facing(),
            character.Animation()};
}

std::array<bool, 5> EnabledOf(const std::array<const characters::Unit*, 5>& units) {
    std::array<bool, 5> enabled{};
    for (std::size_t i = 0; i < units.size(); ++i) {
        // An empty slot counts as disabled.
        enabled[i] = units[i] != nullptr && units[i]->Enabled();
    }
    return enabled;
}

}  // namespace

InputEventWatcher::InputEventWatcher(EventLog& events, const scenefile::TypeRegistry& registry)
    : events_(events), registry_(registry), recording_(std::make_shared<bool>(true)) {}

InputEventWatcher::~InputEventWatcher() {
    *recording_ = false;
}

bool InputEventWatcher::UnitsChanged() const {
    for (const CharacterUnits& known : characters_) {
        const characters::Character* character = known.character.Get();
        if (character == nullptr) {
            continue;
        }
        const auto units = UnitsOf(*character);
        // Stored unit pointers are compared but not followed, as those units may no longer exist;
        // the enabled flags are read from the current units.
        if (units != known.units || EnabledOf(units) != known.enabled) {
            return true;
        }
    }
    return false;
}

void InputEventWatcher::AfterFrame(engine::Scene& scene) {
    if (!scanned_ || scene.ObjectCount() != objectCount_ || UnitsChanged()) {
        Scan(scene);
    }
}

void InputEventWatcher::Scan(engine::Scene& scene) {
    scanned_ = true;
    objectCount_ = scene.ObjectCount();
    characters_.clear();
    // A new source may be created at the address of one that is gone, so dead entries must not
    // count as hooked.
    std::erase_if(hooks_, [](const auto& entry) { return entry.second.expired(); });
    std::vector<engine::GameObject*> objects;
    scene.CollectObjectsInHierarchyOrder(objects);
    std::vector<SourceFinder::Found> found;
    for (engine::GameObject* object : objects) {
        for (const auto& owned : object->Components()) {
            engine::Component& component = *owned;
            if (auto* character = dynamic_cast<characters::Character*>(&component)) {
                const auto units = UnitsOf(*character);
                characters_.push_back(CharacterUnits{engine::Ref<characters::Character>(character),
                                                     units, EnabledOf(units)});
            }
            found.clear();
            SourceFinder finder(found);
            component.DescribeSettings(finder);
            for (const SourceFinder::Found& entry : found) {
                auto known = hooks_.find(entry.source);
                // A source with a live hook is passed over, or every rescan would add another set
                // of handlers and log each press several times. One without listeners is left
                // alone until a later scan finds some.
                if ((known != hooks_.end() && !known->second.expired()) ||
                    !(entry.source->EventStart.HasListeners() ||
                      entry.source->EventCancel.HasListeners() ||
                      entry.source->EventPerform.HasListeners())) {
                    continue;
                }
                auto hook = std::make_shared<Hook>();
                hook->events = &events_;
                hook->recording = recording_;
                hook->event.object = scene.PathOf(*object);
                // typeid on the reference gives the concrete component type, which is what the
                // registry is asked for.
                hook->event.component = registry_.NameOf(std::type_index(typeid(component)));
                hook->event.setting = entry.pointer;
                hook->event.source = registry_.NameOf(std::type_index(typeid(*entry.source)));
                entry.source->EventStart.Add([hook] { hook->Raise(InputPhase::Start); });
                entry.source->EventCancel.Add([hook] { hook->Raise(InputPhase::Cancel); });
                entry.source->EventPerform.Add([hook] { hook->Raise(InputPhase::Perform); });
                // Stored as a weak pointer: the three handlers own the hook, so it expires once
                // the source drops them.
                hooks_[entry.source] = hook;
            }
        }
    }
}

}  // namespace sim
