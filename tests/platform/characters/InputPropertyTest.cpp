/*
 * Checks that an input property passes its owner's calls on to the source it holds and carries the
 * source's raises back to registered handlers. A scripted source and the listeners write to one
 * shared journal, so a single comparison proves both which calls arrived and in what order. Each
 * test keeps a raw pointer to the source before moving it into the property, then drives it from
 * outside. Properties without a source are covered too: they stay silent or read as zero.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "tovra/platform/characters/InputPropertyButton.h"
#include "tovra/platform/characters/InputPropertyFloat.h"
#include "tovra/platform/characters/InputPropertyVector2.h"
#include "tovra/platform/characters/InputValueFloatConstant.h"
#include "tovra/platform/characters/InputValueVector2Constant.h"

namespace {

using characters::InputPropertyButton;
using Journal = std::vector<std::string>;

// A source that records what its owner forwarded and raises start when told to.
class ScriptedButton : public characters::InputButtonBase {
public:
    explicit ScriptedButton(Journal& journal) : journal_(journal) {}
    void OnStartup(const characters::InputContext& context) override {
        InputButtonBase::OnStartup(context);
        journal_.push_back("source.startup");
    }
    void OnUpdate() override {
        journal_.push_back("source.update");
        if (pressNextUpdate) {
            // Cleared before raising, so one press gives one start and one perform; a further
            // update is quiet until a test sets the flag again.
            pressNextUpdate = false;
            RaiseStart();
            RaisePerform();
        }
    }
    void OnDispose() override {
        InputButtonBase::OnDispose();
        journal_.push_back("source.dispose");
    }
    bool pressNextUpdate = false;

private:
    Journal& journal_;
};

// Handlers are registered by target address and method, so a listener must stay in place while
// registered. The journal is borrowed and must outlive it.
struct Listener {
    Journal* journal;
    std::string name;
    void OnStart() { journal->push_back(name + ".start"); }
    void OnPerform() { journal->push_back(name + ".perform"); }
};

TEST(InputPropertyButton, ForwardsCallsAndRaisesToRegisteredHandlersOnce) {
    Journal journal;
    auto source = std::make_unique<ScriptedButton>(journal);
    ScriptedButton* button = source.get();
    InputPropertyButton property(std::move(source));
    Listener jump{&journal, "jump"};
    Listener crouch{&journal, "crouch"};

    property.OnStartup({});
    // Enabling twice must not double the handler.
    property.RegisterStart<&Listener::OnStart>(&jump);
    property.RegisterStart<&Listener::OnStart>(&jump);
    property.RegisterStart<&Listener::OnStart>(&crouch);
    property.RegisterPerform<&Listener::OnPerform>(&jump);
    button->pressNextUpdate = true;
    property.OnUpdate();
    // Forgetting the start handler leaves the same listener's perform handler alone: the second
    // press gives "crouch.start" and then "jump.perform".
    property.ForgetStart<&Listener::OnStart>(&jump);
    button->pressNextUpdate = true;
    property.OnUpdate();
    property.OnDispose();
    EXPECT_EQ(journal, (Journal{"source.startup", "source.update", "jump.start", "crouch.start",
                                "jump.perform", "source.update", "crouch.start", "jump.perform",
                                "source.dispose"}));
}

TEST(InputPropertyButton, CallbacksRegisteredDuringARaiseWaitForTheNext) {
    Journal journal;
    auto source = std::make_unique<ScriptedButton>(journal);
    ScriptedButton* button = source.get();
    InputPropertyButton property(std::move(source));
    engine::ListenerId late = 0;
    engine::ListenerId first = property.RegisterStart([&] {
        journal.push_back("first");
        // Zero stands for "not registered yet", so the nested registration happens in the first
        // raise alone. Without this guard each raise would add another "late" handler.
        if (late == 0) {
            late = property.RegisterStart([&] { journal.push_back("late"); });
        }
    });
    button->RaiseStart();
    // The first raise writes "first"; this one writes "first" and "late". Once both ids are
    // forgotten, the third raise adds nothing.
    button->RaiseStart();
    property.ForgetStart(first);
    property.ForgetStart(late);
    button->RaiseStart();
    EXPECT_EQ(journal, (Journal{"first", "first", "late"}));
}

TEST(InputPropertyButton, EmptySlotDoesNothing) {
    InputPropertyButton property;
    Journal journal;
    Listener listener{&journal, "x"};
    property.OnStartup({});
    property.RegisterStart<&Listener::OnStart>(&listener);
    // With no source there is nothing to register on, and the returned id is 0.
    EXPECT_EQ(property.RegisterPerform([] {}), 0u);
    property.OnUpdate();
    property.ForgetStart<&Listener::OnStart>(&listener);
    property.OnDispose();
    EXPECT_TRUE(journal.empty());
}

TEST(InputPropertyValues, ReadTheirSourceOrZero) {
    characters::InputPropertyFloat axis;
    characters::InputPropertyVector2 stick;
    EXPECT_EQ(axis.Read(), 0.0f);
    EXPECT_EQ(stick.Read(), engine::Vector2(0.0f));
    auto value = std::make_unique<characters::InputValueFloatConstant>();
    value->m_Value = 0.25f;
    axis.SetSource(std::move(value));
    auto vector = std::make_unique<characters::InputValueVector2Constant>();
    vector->m_Value = {0.5f, -1.0f};
    stick.SetSource(std::move(vector));
    axis.OnUpdate();
    stick.OnUpdate();
    // Exact comparison is fine here because 0.25, 0.5 and -1 have exact float forms.
    EXPECT_EQ(axis.Read(), 0.25f);
    EXPECT_EQ(stick.Read(), engine::Vector2(0.5f, -1.0f));
}

}  // namespace
