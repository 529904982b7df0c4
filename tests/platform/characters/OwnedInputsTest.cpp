// The owner's input slots found through its settings: every slot, in records and lists too,
// reaches start-up, polling, disable and disposal; other owned objects are not looked into.

#include "tovra/platform/characters/OwnedInputs.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "tovra/platform/characters/InputPropertyButton.h"
#include "tovra/platform/characters/InputPropertyFloat.h"
#include "tovra/platform/characters/InputPropertyVector2.h"
#include "tovra/platform/engine/Scene.h"
#include "tovra/platform/engine/SettingsVisitor.h"

namespace {

using Journal = std::vector<std::string>;

// Writes "<name> start|update|disable|dispose" for each call its owner forwards.
template <class Base>
class Spy : public Base {
public:
    // The journal is held by reference and shared by all spies of a test, so the order of entries
    // across different slots can be compared.
    Spy(Journal& journal, std::string name) : journal_(journal), name_(std::move(name)) {}
    // The base is called here and in OnDispose because the tests read the source's scene
    // afterwards: set after start-up, null after disposal. Update and disable are journalled
    // without a base call.
    void OnStartup(const characters::InputContext& context) override {
        Base::OnStartup(context);
        journal_.push_back(name_ + " start");
    }
    void OnUpdate() override { journal_.push_back(name_ + " update"); }
    void OnDisable() override { journal_.push_back(name_ + " disable"); }
    void OnDispose() override {
        Base::OnDispose();
        journal_.push_back(name_ + " dispose");
    }

private:
    Journal& journal_;
    std::string name_;
};

// No public label is needed for construction: inherited constructors keep the access they have in
// the base.
class SpyButton : public Spy<characters::InputButtonBase> {
    using Spy::Spy;
};
class SpyFloat : public Spy<characters::InputValueFloatBase> {
public:
    using Spy::Spy;
    // The value plays no part in these tests, which look at the forwarded calls and not at what is
    // read.
    float Read() override { return 0.0f; }
};
class SpyVector : public Spy<characters::InputValueVector2Base> {
public:
    using Spy::Spy;
    engine::Vector2 Read() override { return engine::Vector2(0.0f); }
};

// A record holding a slot, as a unit's settings group may.
struct Sticks {
    characters::InputPropertyVector2 stick;
    void DescribeSettings(engine::SettingsVisitor& settings) { settings("stick", stick); }
};

// An owned object that is not a slot; what it holds is its own to serve.
class Helper : public engine::Reflectable {
public:
    characters::InputPropertyButton button;
    void DescribeSettings(engine::SettingsVisitor& settings) override {
        settings("button", button);
    }
};

class Owner : public engine::Reflectable {
public:
    float speed = 1.0f;
    characters::InputPropertyButton jump;
    characters::InputPropertyFloat trigger;
    Sticks sticks;
    std::vector<characters::InputPropertyButton> extras;
    std::unique_ptr<Helper> helper = std::make_unique<Helper>();

    // The order of these calls is the order in which the slots are served, so moving a line here
    // changes the expected journals. The plain float has to be passed over, and the record and the
    // list have to be entered.
    void DescribeSettings(engine::SettingsVisitor& settings) override {
        settings("speed", speed);
        settings("jump", jump);
        settings("trigger", trigger);
        settings("sticks", sticks);
        settings("extras", extras);
        settings("helper", helper);
    }
};

class OwnedInputsTest : public ::testing::Test {
protected:
    engine::Scene scene;
    // Declared before the owner so that it is destroyed after it: the spies inside the owner's
    // slots hold a reference to this journal.
    Journal journal;
    Owner owner;
    characters::OwnedInputs inputs;
};

TEST_F(OwnedInputsTest, EverySlotOfTheOwnerIsServedInItsOrderAndNothingElse) {
    owner.jump.SetSource(std::make_unique<SpyButton>(journal, "jump"));
    owner.trigger.SetSource(std::make_unique<SpyFloat>(journal, "trigger"));
    owner.sticks.stick.SetSource(std::make_unique<SpyVector>(journal, "stick"));
    owner.extras.emplace_back(std::make_unique<SpyButton>(journal, "extra"));
    // This spy is the negative case. Were the owned helper looked into, "helper's start" would
    // turn up in the journal and break the comparison.
    owner.helper->button.SetSource(std::make_unique<SpyButton>(journal, "helper's"));

    // The braces build the input context from the scene, which each source then receives at
    // start-up.
    inputs.Start(owner, {&scene});
    EXPECT_EQ(journal, (Journal{"jump start", "trigger start", "stick start", "extra start"}));
    EXPECT_EQ(owner.jump.Source()->Scene(), &scene);
    journal.clear();
    inputs.Update();
    inputs.Disable();
    inputs.Dispose();
    // Each call runs over all slots before the next call begins, so the journal shows four
    // updates, four disables and four disposals, each group in settings order.
    EXPECT_EQ(journal,
              (Journal{"jump update", "trigger update", "stick update", "extra update",
                       "jump disable", "trigger disable", "stick disable", "extra disable",
                       "jump dispose", "trigger dispose", "stick dispose", "extra dispose"}));
    EXPECT_EQ(owner.jump.Source()->Scene(), nullptr);
    journal.clear();
    inputs.Update();
    EXPECT_TRUE(journal.empty()) << "nothing is served once disposed";
}

TEST_F(OwnedInputsTest, ASourcePutInASlotAfterStartUpIsStartedBeforeItsFirstPoll) {
    inputs.Start(owner, {&scene});
    // The slot was empty when Start ran, so this source has missed start-up. Assigning a whole new
    // property, and not just a source, also shows that nothing may rely on what the slot held at
    // that time.
    owner.jump = characters::InputPropertyButton(std::make_unique<SpyButton>(journal, "jump"));
    // A list that grows after start-up moves its slots; they are found where they are now.
    owner.extras.resize(3);
    // Elements 0 and 1 stay without a source and add nothing to the journal.
    owner.extras[2].SetSource(std::make_unique<SpyButton>(journal, "third"));
    // Start-up comes right before the source's own first poll, not in a separate pass: "jump
    // start, jump update" precedes "third start". The second Update finds both already started and
    // just polls them.
    inputs.Update();
    inputs.Update();
    EXPECT_EQ(journal, (Journal{"jump start", "jump update", "third start", "third update",
                                "jump update", "third update"}));
}

}  // namespace
