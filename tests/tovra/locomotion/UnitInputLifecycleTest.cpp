// Every unit a scene can name serves the input sources in its slots: started with the
// character, polled once a frame, told when the unit is disabled, disposed with the character.
// Each slot gets a counting source of its kind (button, float, two-component), so a unit that
// declares a slot but skips a call fails here.

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <typeinfo>
#include <vector>

#include "tovra/SystemTypes.h"
#include "tovra/platform/characters/Character.h"
#include "tovra/platform/characters/InputButtonBase.h"
#include "tovra/platform/characters/InputValueFloatBase.h"
#include "tovra/platform/characters/InputValueVector2Base.h"
#include "tovra/platform/characters/Unit.h"
#include "tovra/platform/engine/Log.h"
#include "tovra/platform/engine/OwnedObjectVisitor.h"
#include "tovra/platform/engine/Scene.h"
#include "tovra/platform/scenefile/TypeRegistry.h"

namespace {

struct Counts {
    int starts = 0;
    int updates = 0;
    int disables = 0;
    int disposals = 0;
};

template <class Base>
class Counting : public Base {
public:
    explicit Counting(Counts& counts) : counts_(counts) {}
    void OnStartup(const characters::InputContext& context) override {
        Base::OnStartup(context);
        ++counts_.starts;
    }
    void OnUpdate() override { ++counts_.updates; }
    void OnDisable() override { ++counts_.disables; }
    void OnDispose() override {
        Base::OnDispose();
        ++counts_.disposals;
    }

private:
    Counts& counts_;
};

class CountingButton : public Counting<characters::InputButtonBase> {
    using Counting::Counting;
};
class CountingFloat : public Counting<characters::InputValueFloatBase> {
public:
    using Counting::Counting;
    float Read() override { return 0.0f; }
};
class CountingVector : public Counting<characters::InputValueVector2Base> {
public:
    using Counting::Counting;
    engine::Vector2 Read() override { return engine::Vector2(0.0f); }
};

// Puts a counting source of the slot's kind into every input slot of a unit's settings.
class SlotFiller : public engine::OwnedObjectVisitor {
public:
    std::vector<std::unique_ptr<Counts>> counts;
    std::vector<std::string> names;

    void OwnedObject(const char*, engine::ObjectSlotAccess& slot) override {
        const std::type_info& base = slot.BaseType();
        auto made = std::make_unique<Counts>();
        if (base == typeid(characters::InputButtonBase)) {
            slot.Set(std::make_unique<CountingButton>(*made));
        } else if (base == typeid(characters::InputValueFloatBase)) {
            slot.Set(std::make_unique<CountingFloat>(*made));
        } else if (base == typeid(characters::InputValueVector2Base)) {
            slot.Set(std::make_unique<CountingVector>(*made));
        } else {
            return;
        }
        names.push_back(slotName_);
        counts.push_back(std::move(made));
    }
    void Record(const char* name, engine::RecordAccess& record) override {
        if (name != nullptr) {
            slotName_ = name;
        }
        record.Describe(*this);
    }

private:
    std::string slotName_;
};

// Puts the unit into its slot of the character.
void Install(characters::Character& character, std::unique_ptr<characters::Unit> unit) {
    characters::Unit* raw = unit.release();
    if (auto* player = dynamic_cast<characters::UnitPlayer*>(raw)) {
        character.SetPlayer(std::unique_ptr<characters::UnitPlayer>(player));
    } else if (auto* motion = dynamic_cast<characters::UnitMotion*>(raw)) {
        character.SetMotion(std::unique_ptr<characters::UnitMotion>(motion));
    } else if (auto* driver = dynamic_cast<characters::UnitDriver*>(raw)) {
        character.SetDriver(std::unique_ptr<characters::UnitDriver>(driver));
    } else if (auto* facing = dynamic_cast<characters::UnitFacing*>(raw)) {
        character.SetFacing(std::unique_ptr<characters::UnitFacing>(facing));
    } else if (auto* animation = dynamic_cast<characters::UnitAnimation*>(raw)) {
        character.SetAnimation(std::unique_ptr<characters::UnitAnimation>(animation));
    } else {
        delete raw;
        ADD_FAILURE() << "a unit of no slot";
    }
}

TEST(UnitInputLifecycle, EveryUnitStartsPollsDisablesAndDisposesEachOfItsInputSources) {
    scenefile::TypeRegistry registry;
    tovra::RegisterAllTypes(registry);
    engine::LogCapture log;  // units without their scene's wiring say so; not the point here
    int unitsWithInputs = 0;
    for (const scenefile::TypeInfo& type : registry.Types()) {
        if (!type.create) {
            continue;
        }
        std::unique_ptr<engine::Reflectable> made = type.create();
        auto* unit = dynamic_cast<characters::Unit*>(made.get());
        if (unit == nullptr) {
            continue;
        }
        SlotFiller filler;
        unit->DescribeSettings(filler);
        if (filler.counts.empty()) {
            continue;
        }
        ++unitsWithInputs;
        made.release();

        engine::Scene scene;
        characters::Character* character = nullptr;
        {
            auto batch = scene.BatchCreation();
            character = &scene.CreateObject("Player").AddComponent<characters::Character>();
            Install(*character, std::unique_ptr<characters::Unit>(unit));
        }
        constexpr int kFrames = 3;
        for (int frame = 0; frame < kFrames; ++frame) {
            scene.Step(0.02f);
        }
        character->SetEnabled(false);
        scene.Step(0.02f);  // a disabled unit polls nothing
        scene.DestroyImmediate(character->GetGameObject());

        for (std::size_t i = 0; i < filler.counts.size(); ++i) {
            SCOPED_TRACE(type.name + "." + filler.names[i]);
            const Counts& counts = *filler.counts[i];
            EXPECT_EQ(counts.starts, 1);
            EXPECT_EQ(counts.updates, kFrames);
            EXPECT_EQ(counts.disables, 1);
            EXPECT_EQ(counts.disposals, 1);
        }
    }
    // The walking, flying and teleport units, the XR motion unit and the four turning units.
    EXPECT_EQ(unitsWithInputs, 8);
}

}  // namespace
