/*
 * Registers the character types in an empty registry and checks what can be looked up there. The
 * catalogue is queried by base class and gives concrete types, while a lookup by name also finds
 * abstract bases, which have no create function.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tovra/platform/characters/Condition.h"
#include "tovra/platform/characters/Instruction.h"
#include "tovra/platform/characters/InteractionMode.h"
#include "tovra/platform/characters/RegisterCharacterTypes.h"
#include "tovra/platform/characters/UnitMotion.h"

namespace {

// Base is not deducible from the argument, so callers must name it. The catalogue's order is kept,
// which makes the comparisons below sensitive to it: InstructionWait has to come before
// InstructionLog.
template <class Base>
std::vector<std::string> NamesOf(const scenefile::TypeRegistry& registry) {
    std::vector<std::string> names;
    for (const scenefile::TypeInfo* info : characters::CatalogueOf<Base>(registry)) {
        names.push_back(info->name);
    }
    return names;
}

TEST(RegisterCharacterTypes, CataloguesListConcreteTypesByBase) {
    scenefile::TypeRegistry registry;
    characters::RegisterCharacterTypes(registry);
    EXPECT_EQ(NamesOf<characters::UnitMotion>(registry),
              (std::vector<std::string>{"UnitMotionController"}));
    EXPECT_EQ(NamesOf<characters::InteractionMode>(registry),
              (std::vector<std::string>{"InteractionModeDistance"}));
    EXPECT_EQ(NamesOf<characters::Instruction>(registry),
              (std::vector<std::string>{"InstructionWait", "InstructionLog"}));
    // A base without concrete types in the registry gives an empty list.
    EXPECT_TRUE(NamesOf<characters::Condition>(registry).empty());

    const scenefile::TypeInfo* wait = registry.Find("InstructionWait");
    // ASSERT, not EXPECT, because the following lines dereference the result.
    ASSERT_NE(wait, nullptr);
    ASSERT_TRUE(wait->catalogue.has_value());
    EXPECT_EQ(wait->catalogue->category, "Time/Wait");
    ASSERT_EQ(wait->catalogue->parameters.size(), 1u);
    EXPECT_EQ(wait->catalogue->parameters[0].name, "Seconds");

    // Abstract bases are known by name but cannot be made.
    const scenefile::TypeInfo* base = registry.Find("UnitMotion");
    ASSERT_NE(base, nullptr);
    EXPECT_FALSE(base->create);
    EXPECT_TRUE(registry.Find("Character")->isComponent);
    EXPECT_NE(registry.Create("Trigger"), nullptr);
}

}  // namespace
