/*
 * Feeds broken scene documents to the loader and compares the complete list of reported errors, as
 * text, with the expected one. A row of kCases supplies the document, either in full or as keys to
 * splice into a standard scene through WithMover. The one test body loads it into a scene that
 * already holds an object, then checks that the load left that object alone, returned no roots and
 * woke no component. A new row in the table is a new test, named after the row's description.
 */
#include <gtest/gtest.h>

#include "tests/platform/scenefile/SceneTestTypes.h"
#include "tovra/platform/engine/Scene.h"
#include "tovra/platform/scenefile/SceneLoader.h"

namespace {

using namespace scenefile_test;

// One broken document and the errors it must give. The rows of kCases fill the members by
// position, so their order matters.
struct ErrorCase {
    // Becomes the test's name when the suite is instantiated, so two rows must still differ after
    // their punctuation has turned into underscores.
    const char* what;
    // Either a whole document or, after the prefix "mover:", only the keys to add to the Mover
    // that WithMover builds.
    const char* text;
    // The full messages in the order they are reported; an additional, missing or reordered one
    // fails the test.
    std::vector<std::string> errors;
};

// A scene with one "Mover" on "A" whose extra keys are spliced in.
std::string WithMover(const std::string& settings) {
    // The settings go straight after a comma, so they must hold at least one key and no trailing
    // comma. Pointers to them start with /objects/0/components/0. The child B gives the reference
    // cases a path that exists, "A/B", next to the wrong "A/C".
    return R"({"objects": [{"name": "A", "children": [{"name": "B"}], "components": [{"type": "Mover", )" +
           settings + "}]}]}";
}

// Holds no state of its own; registry, scene and result are locals of the test body and are built
// anew for each row.
class SceneLoaderErrorsTest : public ::testing::TestWithParam<ErrorCase> {};

// A load is all or nothing: one error means that no object of the document stays in the scene. The
// last row shows it with a valid object "Good" at index 0, which has to go because of a bad m_Gait
// in object 1.
TEST_P(SceneLoaderErrorsTest, ReportsEveryErrorWithItsPointer) {
    scenefile::TypeRegistry registry;
    RegisterTestTypes(registry);
    // The counters are static and outlive a test, so a count left by an earlier test in the same
    // program would fail the checks for zero below.
    Mover::awakened = 0;
    Mover::enabled = 0;
    engine::Scene scene;
    // Added before the load so that removing the loaded objects can be told apart from emptying
    // the scene: this object must survive at the same address.
    engine::GameObject& existing = scene.CreateObject("Existing");
    std::size_t objectsBefore = scene.ObjectCount();

    const ErrorCase& test = GetParam();
    std::string text = test.text;
    // rfind from position 0 can match only at the start, which makes it a prefix test, and 6 is
    // the length of the prefix. From mover:"m_Speed": "fast" the part handed on is "m_Speed":
    // "fast".
    if (text.rfind("mover:", 0) == 0) {
        text = WithMover(text.substr(6));
    }
    // The document is passed as text; "scene.json" is the name that the messages begin with.
    scenefile::LoadResult result = scenefile::SceneLoader(registry).Load(scene, text, "scene.json");

    // Errors are compared in the form a user reads, so wording, pointer and position are covered
    // by one comparison.
    std::vector<std::string> errors;
    for (const scenefile::LoadError& error : result.errors) {
        errors.push_back(error.ToString());
    }
    // An EXPECT, so the checks on the scene still run when a message differs.
    EXPECT_EQ(errors, test.errors);
    EXPECT_TRUE(result.roots.empty());
    // Nothing half-loaded and nothing awoken, now or on the next frame.
    EXPECT_EQ(scene.ObjectCount(), objectsBefore);
    // This has to be an ASSERT: the next line reads the first root, which must not happen with an
    // empty list.
    ASSERT_EQ(scene.RootTransforms().size(), 1u);
    EXPECT_EQ(&scene.RootTransforms()[0]->GetGameObject(), &existing);
    // Runs one frame, since a component left behind by the load could be awoken here and not
    // earlier. Both counters must still be zero afterwards.
    scene.Step(0.02f);
    EXPECT_EQ(Mover::awakened, 0);
    EXPECT_EQ(Mover::enabled, 0);
}

// A document that parses gives "file: pointer: message", and a syntax error gives
// "file:line:column: message". Duplicate keys and numbers too large to read give both position and
// pointer. Wrong values in settings are reported in the order DescribeSettings declares them,
// neither in file order nor by alphabet: m_Count before m_Active in the text comes out as
// m_Active, m_Count, yet m_Speed comes before m_Offset. Lines and columns count from 1: in the
// duplicate-key row two spaces stand before the second "layer", hence 2:3.
const ErrorCase kCases[] = {
    {"wrong value type",
     R"(mover:"m_Speed": "fast")",
     {"scene.json: /objects/0/components/0/m_Speed: expected a number, got the string \"fast\""}},
    {"several errors at once",
     R"(mover:"m_Count": 1.5, "m_Active": 1, "m_Label": [], "m_Stick": [1])",
     {"scene.json: /objects/0/components/0/m_Active: expected true or false, got a number",
      "scene.json: /objects/0/components/0/m_Count: expected an integer, got 1.5",
      "scene.json: /objects/0/components/0/m_Label: expected a string, got an array",
      "scene.json: /objects/0/components/0/m_Stick: expected an array of 2 numbers, got an "
      "array of 1"}},
    {"integer out of range",
     R"(mover:"m_Count": 3000000000)",
     {"scene.json: /objects/0/components/0/m_Count: expected an integer from -2147483648 to "
      "2147483647, got 3000000000"}},
    {"float out of range",
     R"(mover:"m_Speed": 1e39)",
     {"scene.json: /objects/0/components/0/m_Speed: expected a number within the float range, "
      "got 1e+39"}},
    {"vector element",
     R"(mover:"m_Offset": [1, null, 3])",
     {"scene.json: /objects/0/components/0/m_Offset/1: expected a number, got null"}},
    {"layer outside a mask",
     R"(mover:"m_Mask": [1, 32])",
     {"scene.json: /objects/0/components/0/m_Mask/1: expected a layer number from 0 to 31, got "
      "32"}},
    {"unknown setting",
     R"(mover:"m_Sped": 2)",
     {"scene.json: /objects/0/components/0/m_Sped: unknown key \"m_Sped\" for Mover; did you mean "
      "\"m_Speed\"?"}},
    {"unknown key of a record in a list",
     R"(mover:"m_Path": [{}, {"wiat": 1}])",
     {"scene.json: /objects/0/components/0/m_Path/1/wiat: unknown key \"wiat\"; did you mean "
      "\"wait\"?"}},
    {"unknown key of a polymorphic setting standing in for a record",
     R"(mover:"m_Slot": {"type": "SpeedUnit", "sped": 1})",
     {"scene.json: /objects/0/components/0/m_Slot/sped: unknown key \"sped\" for SpeedUnit; did "
      "you mean \"speed\"?"}},
    {"unknown component type",
     R"({"objects": [{"name": "A", "components": [{"type": "Mover"}, {"type": "Teleporter"}]}]})",
     {"scene.json: /objects/0/components/1/type: unknown type \"Teleporter\""}},
    {"setting type named as a component",
     R"({"objects": [{"name": "A", "components": [{"type": "SpeedUnit"}]}]})",
     {"scene.json: /objects/0/components/0/type: expected a component type, got SpeedUnit"}},
    {"abstract component type",
     R"({"objects": [{"name": "A", "components": [{"type": "Probe"}]}]})",
     {"scene.json: /objects/0/components/0/type: expected a component type that can be created, "
      "got Probe, which cannot be created on its own"}},
    {"unknown polymorphic type",
     R"(mover:"m_Units": [{"type": "SpeedUnit"}, {"type": "Jetpack"}])",
     {"scene.json: /objects/0/components/0/m_Units/1/type: unknown type \"Jetpack\""}},
    {"polymorphic setting of the wrong base",
     R"(mover:"m_Unit": {"type": "Gadget", "size": 1})",
     {"scene.json: /objects/0/components/0/m_Unit/type: expected a Unit, got Gadget"}},
    {"wrong base standing in for a record: one error, not one a key",
     R"(mover:"m_Slot": {"type": "Gadget", "size": 1})",
     {"scene.json: /objects/0/components/0/m_Slot/type: expected a Unit, got Gadget"}},
    {"abstract base named",
     R"(mover:"m_Unit": {"type": "Unit"})",
     {"scene.json: /objects/0/components/0/m_Unit/type: expected a Unit, got Unit, which cannot "
      "be created on its own"}},
    {"polymorphic setting without a type",
     R"(mover:"m_Unit": {"speed": 1})",
     {"scene.json: /objects/0/components/0/m_Unit: expected a Unit with a \"type\", got an "
      "object without one"}},
    {"bad enum name",
     R"(mover:"m_Gait": "Crawl")",
     {"scene.json: /objects/0/components/0/m_Gait: expected one of Walk, Run, Fly (Gait), got "
      "\"Crawl\""}},
    {"missing reference target",
     R"(mover:"m_Target": "A/C")",
     {"scene.json: /objects/0/components/0/m_Target: no object at \"A/C\"; did you mean \"A/B\"?"}},
    {"missing component of a reference",
     R"(mover:"m_Tracker": "A/B#Tracker")",
     {"scene.json: /objects/0/components/0/m_Tracker: \"A/B\" has no Tracker"}},
    {"reference to a component of the wrong type",
     R"(mover:"m_Tracker": "A#Mover")",
     {"scene.json: /objects/0/components/0/m_Tracker: expected a Tracker, got Mover"}},
    {"object without the referenced type",
     R"(mover:"m_Tracker": "A/B")",
     {"scene.json: /objects/0/components/0/m_Tracker: expected a Tracker, but \"A/B\" has none"}},
    {"reference that is not text",
     R"(mover:"m_Target": 5)",
     {"scene.json: /objects/0/components/0/m_Target: expected an object path (a string) or "
      "null, got a number"}},
    {"unknown object key and bad layer",
     R"({"objects": [{"name": "A", "layer": 40, "colour": 1, "transform": {"position": [0, 0], "spin": 1}}]})",
     {"scene.json: /objects/0/colour: unknown key \"colour\" for an object",
      "scene.json: /objects/0/layer: expected a layer from 0 to 31, got 40",
      "scene.json: /objects/0/transform/position: expected an array of 3 numbers, got an array "
      "of 2",
      "scene.json: /objects/0/transform/spin: unknown key \"spin\" for a transform"}},
    {"poses must be finite",
     R"({"objects": [{"name": "A", "transform": {"position": [0, "NaN", 0], "scale": [1, 1, "-Infinity"], "rotation": [0, "Infinity", 0]}}]})",
     {"scene.json: /objects/0/transform/position/1: expected a finite number, got \"NaN\"",
      "scene.json: /objects/0/transform/rotation/1: expected a finite number, got \"Infinity\"",
      "scene.json: /objects/0/transform/scale/2: expected a finite number, got \"-Infinity\""}},
    {"settings must be finite",
     R"(mover:"m_Speed": "NaN", "m_Offset": [0, "Infinity", 0], "m_Tint": [1, 1, 1, "-Infinity"])",
     {"scene.json: /objects/0/components/0/m_Speed: expected a finite number, got \"NaN\"",
      "scene.json: /objects/0/components/0/m_Offset/1: expected a finite number, got "
      "\"Infinity\"",
      "scene.json: /objects/0/components/0/m_Tint/3: expected a finite number, got "
      "\"-Infinity\""}},
    {"object without a name, deep in the tree",
     R"({"objects": [{"name": "A", "children": [{"name": "B", "children": [{"active": true}]}]}]})",
     {"scene.json: /objects/0/children/0/children/0: expected a \"name\", got an object without "
      "one"}},
    {"document of the wrong shape",
     R"([1, 2])",
     {"scene.json: expected an object with \"objects\", got an array"}},
    {"unknown top-level key",
     R"({"objects": [], "version": 2})",
     {"scene.json: /version: unknown key \"version\" for a scene"}},
    {"pointer tokens are escaped",
     R"(mover:"a/b~c": 1)",
     {"scene.json: /objects/0/components/0/a~1b~0c: unknown key \"a/b~c\" for Mover"}},
    {"parse error with line and column",
     "{\n  \"objects\": [\n    {\"name\": \"A\",}\n  ]\n}",
     {"scene.json:3:18: syntax error while parsing object key - unexpected '}'; expected string "
      "literal"}},
    {"parse error columns count characters",
     "{\"objects\": [{\"name\": \"h\u00e9llo\u2192\" x}]}",
     {"scene.json:1:32: syntax error while parsing object - invalid literal; last read: "
      "'\"h\u00e9llo\u2192\" x'; expected '}'"}},
    {"unterminated file",
     "{\"objects\": [",
     {"scene.json:1:14: syntax error while parsing value - unexpected end of input; expected "
      "'[', '{', or a literal"}},
    {"duplicate keys give both places",
     "{\"objects\": [{\"name\": \"A\", \"layer\": 1,\n  \"layer\": 2}], \"objects\": []}",
     {"scene.json:2:3: /objects/0/layer: duplicate key \"layer\"; the object has it already at "
      "line 1, column 28",
      "scene.json:2:17: /objects: duplicate key \"objects\"; the object has it already at line 1, "
      "column 2"}},
    {"a duplicate key is placed at its opening quote",
     R"({"objects": [], "a\"b\\": 1, "a\"b\\": 2})",
     {"scene.json:1:30: /a\"b\\: duplicate key \"a\"b\\\"; the object has it already at line "
      "1, column 17"}},
    {"number out of range",
     R"({"objects": [{"name": "A", "layer": -1e400}]})",
     {"scene.json:1:37: /objects/0/layer: number out of range: -1e400"}},
    {"bad file and good objects: the good ones go too",
     R"({"objects": [{"name": "Good", "components": [{"type": "Mover"}]}, {"name": "Bad", "components": [{"type": "Mover", "m_Gait": 1.5}]}]})",
     {"scene.json: /objects/1/components/0/m_Gait: expected a Gait value name (a string), got "
      "a number"}},
};

// The lambda gives the tests readable names in place of an index, so a single row can be picked
// with a test filter.
INSTANTIATE_TEST_SUITE_P(Cases, SceneLoaderErrorsTest, ::testing::ValuesIn(kCases),
                         [](const ::testing::TestParamInfo<ErrorCase>& info) {
                             // GoogleTest takes only letters, digits and underscores in a
                             // parameter name and needs the names to be unique. "wrong value type"
                             // becomes "wrong_value_type", and a colon with a space becomes two
                             // underscores.
                             std::string name;
                             for (const char* c = info.param.what; *c != '\0'; ++c) {
                                 // The cast is needed because isalnum is undefined for negative
                                 // values, which a plain char outside ASCII can have.
                                 name += std::isalnum(static_cast<unsigned char>(*c)) ? *c : '_';
                             }
                             return name;
                         });

}  // namespace
