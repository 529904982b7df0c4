/*
 * Checks the pieces a trigger is built from, then the trigger itself: number comparison,
 * conditions and their list, instructions, and getters that pick an object. A trigger starts from
 * the scene's start or an interaction, asks its conditions, then runs its instructions in order
 * with Args carrying the object itself and a target. Stub conditions count their runs, and
 * instructions write to a captured log, so tests can tell what ran from what was skipped.
 * Instructions may take several frames, so the tests step the scene to see later ones.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "tests/platform/characters/CharacterTestScene.h"
#include "tovra/platform/characters/CompareNumber.h"
#include "tovra/platform/characters/ConditionList.h"
#include "tovra/platform/characters/GetGameObjectInstance.h"
#include "tovra/platform/characters/GetGameObjectPlayer.h"
#include "tovra/platform/characters/GetGameObjectSelf.h"
#include "tovra/platform/characters/GetGameObjectTarget.h"
#include "tovra/platform/characters/InstructionLog.h"
#include "tovra/platform/characters/InstructionWait.h"
#include "tovra/platform/characters/PropertyGetGameObject.h"
#include "tovra/platform/characters/Trigger.h"
#include "tovra/platform/engine/Log.h"

namespace {

using characters::Args;
using characters::CompareNumber;
using Comparison = characters::CompareNumber::Comparison;
using characters_test::CharacterTestScene;

struct ApproxCase {
    float a;
    float b;
    bool equal;
};

TEST(CompareNumber, EqualityIsWithinAMillionthOfTheLargerMagnitude) {
    // The tolerance grows with the numbers: at 1e6 it is about 1, so a gap of 0.5 is equal and a
    // gap of 2 is not. Near 3 it is about 3e-6, which covers the gap of 2.1e-6. Against 0 it
    // shrinks with the other number, so even 1e-30 differs.
    const std::vector<ApproxCase> cases = {
        {1.0f, 1.0f, true},        {1.0f, 1.0000005f, true},   {1.0f, 1.00001f, false},
        {1e6f, 1e6f + 0.5f, true}, {1e6f, 1e6f + 2.0f, false}, {-3.0f, -3.0000021f, true},
        {0.0f, 0.0f, true},        {0.0f, -0.0f, true},        {0.0f, 0.0001f, false},
        {0.0f, 1e-30f, false},  // equality with 0 is in effect exact
    };
    for (const ApproxCase& c : cases) {
        SCOPED_TRACE(testing::Message() << c.a << " vs " << c.b);
        EXPECT_EQ(CompareNumber::Approximately(c.a, c.b), c.equal);
        // The larger magnitude is the same whichever way round the numbers are given, so the
        // answer must be too.
        EXPECT_EQ(CompareNumber::Approximately(c.b, c.a), c.equal);
    }
}

// number is the operand stored in the comparison and value is what is passed to Match. {Less, 0.5,
// 0.4} therefore asks whether 0.4 < 0.5.
struct MatchCase {
    Comparison comparison;
    float number;
    float value;
    bool match;
    std::string text;
};

TEST(CompareNumber, OperatorsTakeTheValueAsLeftOperandAndRenderTheirText) {
    const std::vector<MatchCase> cases = {
        {Comparison::Equal, 0.0f, 0.0f, true, "= 0"},
        {Comparison::Equal, 0.0f, 0.3f, false, "= 0"},
        {Comparison::Different, 0.1f, 0.1f, false, "!= 0.1"},
        {Comparison::Different, 0.1f, 0.2f, true, "!= 0.1"},
        {Comparison::Less, 0.5f, 0.4f, true, "< 0.5"},
        {Comparison::Less, 0.5f, 0.5f, false, "< 0.5"},
        {Comparison::Greater, -2.0f, -1.0f, true, "> -2"},
        {Comparison::LessOrEqual, 1.25f, 1.25f, true, "<= 1.25"},
        {Comparison::GreaterOrEqual, 3.0f, 2.5f, false, ">= 3"},
    };
    Args args;
    for (const MatchCase& c : cases) {
        SCOPED_TRACE(c.text);
        CompareNumber compare(c.comparison, c.number);
        EXPECT_EQ(compare.Match(c.value, args), c.match);
        EXPECT_EQ(compare.Text(), c.text);
    }
    // A default comparison tests for equality with 0, and 0.0001 is already too far away.
    CompareNumber fresh;
    EXPECT_EQ(fresh.Text(), "= 0");
    EXPECT_TRUE(fresh.Match(0.0f, args));
    EXPECT_FALSE(fresh.Match(0.0001f, args));
}

// The count separates "was evaluated" from "was met", which the result of Check alone cannot show.
class CountingCondition : public characters::Condition {
public:
    explicit CountingCondition(bool result) : result_(result) {}
    // Returns the raw result; the sign and the enabled switch are applied by Check around this
    // call.
    bool Run(Args&) override {
        ++runs;
        return result_;
    }
    int runs = 0;

private:
    bool result_;
};

TEST(Condition, SignNegatesAndSwitchedOffIsNotRun) {
    Args args;
    CountingCondition yes(true);
    EXPECT_TRUE(yes.Check(args));
    yes.SetSign(false);
    EXPECT_FALSE(yes.Check(args));
    EXPECT_EQ(yes.runs, 2);
    yes.SetIsEnabled(false);
    // A switched-off condition counts as met. The sign is still false here, so running it would
    // have given false; the unchanged count confirms that it was not run.
    EXPECT_TRUE(yes.Check(args));
    EXPECT_EQ(yes.runs, 2);

    // A list is met when all are; it stops at the first that is not.
    characters::ConditionList list;
    // An empty list is met, so a trigger without conditions is free to run.
    EXPECT_TRUE(list.Check(args));
    auto first = std::make_unique<CountingCondition>(false);
    auto second = std::make_unique<CountingCondition>(true);
    // The list takes ownership below, so plain pointers are kept for reading the counts and
    // changing the sign.
    CountingCondition* firstRef = first.get();
    CountingCondition* secondRef = second.get();
    list.Add(std::move(first));
    list.Add(std::move(second));
    EXPECT_FALSE(list.Check(args));
    EXPECT_EQ(secondRef->runs, 0);
    // The first condition still returns false, but the negative sign turns that into met, so the
    // list now goes on to the second.
    firstRef->SetSign(false);
    EXPECT_TRUE(list.Check(args));
    EXPECT_EQ(secondRef->runs, 1);
}

// Writes what it was called with to the log.
class ArgsProbe : public characters::Instruction {
public:
    characters::InstructionResult Run(Args& args) override {
        // Either object may be null, as it is for an interaction without a character, so both are
        // tested before their names are read.
        engine::Log::Info(std::string("self=") + (args.Self() ? args.Self()->Name() : "none") +
                          " target=" + (args.Target() ? args.Target()->Name() : "none"));
        return characters::InstructionResult::Finished;
    }
};

std::unique_ptr<characters::InstructionLog> LogLine(const char* text) {
    auto instruction = std::make_unique<characters::InstructionLog>();
    instruction->m_Text = text;
    return instruction;
}

TEST(Trigger, OnStartRunsInstructionsInOrderAndWaitsFinishLater) {
    engine::LogCapture log;
    CharacterTestScene test(0.05f);
    engine::GameObject& object = test.scene.CreateObject("Door");
    {
        // The component is given its instructions while the batch is open, so the list is complete
        // before the first step starts the trigger.
        auto batch = test.scene.BatchCreation();
        auto& trigger = object.AddComponent<characters::Trigger>();
        trigger.m_Instructions.Add(LogLine("one"));
        auto wait = std::make_unique<characters::InstructionWait>();
        wait->m_Seconds = 0.12f;
        EXPECT_EQ(wait->Title(), "Wait 0.12 seconds");
        trigger.m_Instructions.Add(std::move(wait));
        trigger.m_Instructions.Add(LogLine("two"));
    }
    // Frames are 0.05 s and the wait begins in this first one. Two more frames make 0.10 s, short
    // of 0.12; the third makes 0.15 s, so "two" is logged then.
    test.Step();
    EXPECT_EQ(log.Texts(), (std::vector<std::string>{"one"}));
    test.Step(2);  // 0.15 s in, 0.10 s after the wait began
    EXPECT_EQ(log.Texts(), (std::vector<std::string>{"one"}));
    test.Step();
    EXPECT_EQ(log.Texts(), (std::vector<std::string>{"one", "two"}));
}

TEST(Trigger, OnInteractRunsWithTheCharacterAsTargetWhenConditionsHold) {
    engine::LogCapture log;
    CharacterTestScene test;
    characters::Character& character = test.AddCharacter({}, "Hero");
    engine::GameObject& lever = test.scene.CreateObject("Lever");
    characters::Interactive* interactive = nullptr;
    characters::Trigger* trigger = nullptr;
    {
        auto batch = test.scene.BatchCreation();
        trigger = &lever.AddComponent<characters::Trigger>();
        trigger->m_TriggerType = characters::Trigger::TriggerType::OnInteract;
        trigger->m_Instructions.Add(std::make_unique<ArgsProbe>());
        interactive = &lever.AddComponent<characters::Interactive>();
    }
    test.Step();
    EXPECT_TRUE(log.Texts().empty());  // not at start
    interactive->Interact(&character);
    // An interaction without a character still runs the trigger, with an empty target.
    interactive->Interact(nullptr);
    auto blocked = std::make_unique<CountingCondition>(false);
    trigger->m_Conditions.Add(std::move(blocked));
    // Blocked by the false condition, so this third interaction leaves no line in the log.
    interactive->Interact(&character);
    EXPECT_EQ(log.Texts(),
              (std::vector<std::string>{"self=Lever target=Hero", "self=Lever target=none"}));
    // Switched off, the trigger no longer listens.
    trigger->SetEnabled(false);
    // The blocking condition is removed so that the silence that follows can come just from the
    // trigger being switched off.
    trigger->m_Conditions.Conditions().clear();
    interactive->Interact(&character);
    EXPECT_EQ(log.Texts().size(), 2u);
}

TEST(PropertyGetGameObject, YieldsTheObjectItNames) {
    CharacterTestScene test;
    characters::Character& player =
        test.AddCharacter([](characters::Character& c) { c.isPlayer = true; }, "Player");
    engine::GameObject& self = test.scene.CreateObject("Self");
    engine::GameObject& target = test.scene.CreateObject("Target");
    engine::GameObject& pivot = test.scene.CreateObject("Pivot");
    Args args(&self, &target);

    characters::PropertyGetGameObject getter;
    // With no getter set, both forms of access give null.
    EXPECT_EQ(getter.Get(args), nullptr);
    EXPECT_EQ(getter.GetTransform(args), nullptr);
    getter.SetGetter(std::make_unique<characters::GetGameObjectSelf>());
    EXPECT_EQ(getter.Get(args), &self);
    getter.SetGetter(std::make_unique<characters::GetGameObjectTarget>());
    EXPECT_EQ(getter.Get(args), &target);
    // This getter finds the character marked isPlayer in the scene; the player is neither self nor
    // target in the arguments.
    getter.SetGetter(std::make_unique<characters::GetGameObjectPlayer>());
    EXPECT_EQ(getter.Get(args), &player.GetGameObject());
    auto instance = std::make_unique<characters::GetGameObjectInstance>();
    instance->m_GameObject.Reset(&pivot);
    getter.SetGetter(std::move(instance));
    EXPECT_EQ(getter.GetTransform(args), &pivot.GetTransform());
    // The getter still refers to the pivot, but once the object is destroyed it yields null and
    // not a dangling pointer.
    test.scene.DestroyImmediate(pivot);
    EXPECT_EQ(getter.Get(args), nullptr);
}

}  // namespace
