/*
 * Exercises small engine services: events, enum descriptions, operations called by name, and
 * random numbers. The event tests log each handler call, which shows who was reached when handlers
 * are added or removed, even in the middle of a raise. The enum and operation tests look names up
 * as text, where case matters. The random tests rely on a seed fixing the whole sequence, and on
 * each scene keeping a generator of its own.
 */
#include "tovra/platform/engine/Event.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tovra/platform/engine/EnumDescription.h"
#include "tovra/platform/engine/OperationVisitor.h"
#include "tovra/platform/engine/Random.h"
#include "tovra/platform/engine/Reflectable.h"
#include "tovra/platform/engine/Scene.h"

namespace {

struct Listener {
    std::vector<std::string>* log;
    std::string name;
    void OnValue(int value) { log->push_back(name + ":" + std::to_string(value)); }
    void OnOther(int value) { log->push_back(name + " other:" + std::to_string(value)); }
};

TEST(Event, HandlerIdentityIsTargetAndMethod) {
    std::vector<std::string> log;
    Listener a{&log, "a"};
    Listener b{&log, "b"};
    engine::Event<int> event;
    event.AddUnique<&Listener::OnValue>(&a);
    event.AddUnique<&Listener::OnValue>(&a);  // re-registering keeps one registration
    event.Add<&Listener::OnOther>(&a);
    event.Add<&Listener::OnValue>(&b);
    // Four registrations leave three: the repeated AddUnique is dropped, while another method on
    // the same target, or the same method on another target, counts separately.
    EXPECT_EQ(event.ListenerCount(), 3u);

    EXPECT_TRUE(event.Remove<&Listener::OnValue>(&b));
    // The handler is already gone, so the second removal reports false.
    EXPECT_FALSE(event.Remove<&Listener::OnValue>(&b));
    event.Invoke(7);
    EXPECT_EQ(log, (std::vector<std::string>{"a:7", "a other:7"}));
}

TEST(Event, ARaiseReachesTheHandlersRegisteredWhenItStarted) {
    std::vector<std::string> log;
    engine::Event<> event;
    engine::ListenerId second = 0;
    // The id is captured by reference because the second handler is registered after this one; by
    // the time of the raise it holds the real id.
    event.Add([&] {
        log.push_back("first");
        event.Add([&] { log.push_back("added during raise"); });
        event.Remove(second);
    });
    second = event.Add([&] { log.push_back("second"); });
    event.Invoke();
    // Removal takes effect at once, so "second" is skipped though it was registered when the raise
    // began. The addition waits for the next raise.
    EXPECT_EQ(log, (std::vector<std::string>{"first"}));
    log.clear();
    // This raise adds one more handler, which again has to wait, so "added during raise" appears
    // once.
    event.Invoke();
    EXPECT_EQ(log, (std::vector<std::string>{"first", "added during raise"}));
}

enum class Fruit { Apple = 0, Pear = 3 };
// The argument selects the overload by its type and its value is not used. The description is
// built on the first call and then shared.
const engine::EnumDescription& DescribeEnum(Fruit) {
    static const engine::EnumDescription description("Fruit", {{"Apple", 0}, {"Pear", 3}});
    return description;
}

TEST(EnumDescription, NamesValuesAndFallsBackToTheNumber) {
    EXPECT_EQ(engine::EnumName(Fruit::Pear), "Pear");
    // 9 has no entry in the description, so its digits serve as the name.
    EXPECT_EQ(engine::EnumName(static_cast<Fruit>(9)), "9");
    int value = -1;
    EXPECT_TRUE(DescribeEnum(Fruit{}).ValueOf("Pear", value));
    EXPECT_EQ(value, 3);
    EXPECT_FALSE(DescribeEnum(Fruit{}).ValueOf("pear", value));
}

class Panel : public engine::Reflectable {
public:
    std::vector<std::string> calls;
    // The lambdas capture this, so they must not be kept beyond the panel's lifetime.
    void DescribeOperations(engine::OperationVisitor& operations) override {
        operations("IncreaseHeight", [this](std::string_view) { calls.push_back("up"); });
        operations("Say", [this](std::string_view text) { calls.push_back(std::string(text)); });
    }
};

TEST(Reflectable, OperationsAreCalledByName) {
    Panel panel;
    EXPECT_TRUE(panel.InvokeOperation("IncreaseHeight"));
    EXPECT_TRUE(panel.InvokeOperation("Say", "hello"));
    EXPECT_FALSE(panel.InvokeOperation("increaseheight"));
    EXPECT_TRUE(panel.HasOperation("Say"));
    EXPECT_EQ(panel.calls, (std::vector<std::string>{"up", "hello"}));
}

TEST(Random, RangeKeepsItsBoundsAndASeedRepeats) {
    engine::Random random(42);
    std::vector<int> first;
    bool sawLow = false;
    bool sawHigh = false;
    for (int i = 0; i < 1000; ++i) {
        int value = random.Range(1, 6);
        ASSERT_GE(value, 1);
        // The upper bound is exclusive: Range(1, 6) gives 1 to 5, and the flags check that both
        // ends do occur.
        ASSERT_LT(value, 6);
        sawLow |= value == 1;
        sawHigh |= value == 5;
        first.push_back(value);
    }
    EXPECT_TRUE(sawLow && sawHigh);
    random.Seed(42);
    for (int i = 0; i < 1000; ++i) {
        ASSERT_EQ(random.Range(1, 6), first[i]);
    }
    EXPECT_EQ(random.Range(4, 4), 4);
    // An empty or reversed range gives back its first bound.
    EXPECT_EQ(random.Range(5, 2), 5);
}

TEST(Random, EverySceneDrawsFromItsOwnGenerator) {
    engine::Scene first;
    engine::Scene second;
    // Unseeded, each starts where a fresh generator does.
    EXPECT_EQ(first.GetRandom().NextBits(), engine::Random().NextBits());
    first.GetRandom().Seed(7);
    second.GetRandom().Seed(7);
    const int drawn = first.GetRandom().Range(0, 1000000);
    // Further draws from the first scene must not move the second one on. With a shared generator,
    // the last comparison would read a later number of the sequence.
    for (int i = 0; i < 10; ++i) {
        first.GetRandom().NextBits();
    }
    EXPECT_EQ(second.GetRandom().Range(0, 1000000), drawn);
}

}  // namespace
