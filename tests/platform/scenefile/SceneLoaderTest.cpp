/*
 * Loads valid scene documents, checks the objects they produce, and writes scenes back to check
 * that text and objects survive the trip. The fixture gives loader and writer the same registry,
 * so a type name means the same in both directions. Round trips compare the written text of two
 * scenes, which also covers settings that are not checked one by one. Other tests cover subtrees,
 * reference lookup, a former key and null. The last one calls the settings helpers directly on a
 * single object, first without a scene and then with one.
 */
#include <gtest/gtest.h>

#include <cfloat>

#include "tests/platform/scenefile/SceneTestTypes.h"
#include "tovra/platform/engine/Scene.h"
#include "tovra/platform/scenefile/SceneLoader.h"
#include "tovra/platform/scenefile/SceneWriter.h"
#include "tovra/platform/scenefile/SettingsJson.h"

namespace {

using namespace scenefile_test;

// Load and Write share only the registry, so in a round trip the second scene is built from the
// written text alone.
class SceneLoaderTest : public ::testing::Test {
protected:
    // GoogleTest builds a new fixture for each test, so the registry is filled and the static
    // counters are back at zero before a test body runs.
    SceneLoaderTest() {
        RegisterTestTypes(registry);
        Mover::awakened = 0;
        Mover::enabled = 0;
    }

    // Adds to the given scene without emptying it, which the tests with a "Player" already in the
    // scene depend on. Check Ok() before using the objects, as a failed load leaves none.
    scenefile::LoadResult Load(engine::Scene& scene, std::string_view text) {
        return scenefile::SceneLoader(registry).Load(scene, text, "scene.json");
    }

    // Writes the whole scene; the subtree test calls the writer itself, with one object.
    std::string Write(const engine::Scene& scene) {
        return scenefile::SceneWriter(registry).Write(scene);
    }

    // Must hold the test types before the first Load or Write, since type names are looked up in
    // it.
    scenefile::TypeRegistry registry;
};

// Everything a component can declare, with references that point forward, back and into
// the same object, and comments.
constexpr const char* kFullScene = R"({
  // the player comes first and refers to objects further down
  "objects": [
    {"name": "Player", "layer": 3,
     "transform": {"position": [1, 2, 3], "rotation": [0, 90, 0], "scale": [2, 2, 2]},
     "components": [
       {"type": "Mover", "m_Active": false, "m_Count": -7, "m_Speed": 0.1,
        "m_Label": "héllo", "m_Stick": [0.5, -0.25], "m_Offset": [1, 2.5, -3],
        "m_Turn": [10, 20, 30], "m_Tint": [0.25, 0.5, 0.75, 1], "m_Mask": [0, 5, 31],
        "m_Gait": "Fly",
        "m_Target": "World/Anchor", "m_Anchor": "Player/Hand", "m_Tracker": "World/Anchor#Probe[1]",
        "m_Unit": {"type": "TargetUnit", "target": "World",
                   "inner": {"type": "SpeedUnit", "speed": 4, "gait": "Run"}},
        "m_Slot": {"type": "SpeedUnit", "speed": 9},
        "m_Path": [{"position": [1, 0, 0], "wait": 2}, {"position": [0, 0, 5]}],
        "m_Units": [{"type": "SpeedUnit"}, null, {"type": "TargetUnit", "target": null}],
        "m_Weights": [0.5, 1, 3.4028235e38]}
     ],
     "children": [{"name": "Hand", "active": false}]},
    {"name": "World", "children": [
      {"name": "Anchor", "components": [
        {"type": "Tracker", "m_Mover": "Player#Mover", "m_Id": 1},
        {"type": "Tracker", "m_Id": 2}
      ]}
    ]}
  ]
})";

// Reads kFullScene once and compares the fields with the literals in it. The references go in
// three directions: Player points forward to World/Anchor and into its own child Hand, and the
// first Tracker points back to Player's Mover.
TEST_F(SceneLoaderTest, LoadsEverySettingKindAndResolvesReferences) {
    engine::Scene scene;
    scenefile::LoadResult result = Load(scene, kFullScene);
    // Stops on failure and prints the errors, since the lines below follow pointers to objects
    // that a failed load does not provide.
    ASSERT_TRUE(result.Ok()) << result.ToString();
    ASSERT_EQ(result.roots.size(), 2u);

    engine::GameObject* player = scene.Find("Player");
    engine::GameObject* hand = scene.Find("Player/Hand");
    engine::GameObject* anchor = scene.Find("World/Anchor");
    ASSERT_TRUE(player && hand && anchor);
    EXPECT_EQ(player->Layer(), 3);
    EXPECT_FALSE(hand->ActiveSelf());
    EXPECT_EQ(player->GetTransform().LocalPosition(), engine::Vector3(1, 2, 3));
    EXPECT_EQ(player->GetTransform().LocalScale(), engine::Vector3(2, 2, 2));
    // A rotation is three angles in degrees in the file and a quaternion in the transform, so
    // turning it back into an angle needs a tolerance.
    EXPECT_NEAR(engine::maths::Yaw(player->GetTransform().LocalRotation()), 90.0f, 1e-3f);

    auto* mover = player->GetComponent<Mover>();
    ASSERT_NE(mover, nullptr);
    EXPECT_FALSE(mover->m_Active);
    EXPECT_EQ(mover->m_Count, -7);
    // An exact comparison: reading 0.1 from the text must give the very float that the literal
    // 0.1f stands for.
    EXPECT_EQ(mover->m_Speed, 0.1f);
    EXPECT_EQ(mover->m_Label, "héllo");
    EXPECT_EQ(mover->m_Stick, engine::Vector2(0.5f, -0.25f));
    EXPECT_EQ(mover->m_Offset, engine::Vector3(1, 2.5f, -3));
    // Three different angles reveal a swapped axis, which equal ones would hide.
    engine::Vector3 turn = engine::maths::EulerAngles(mover->m_Turn);
    EXPECT_NEAR(turn.x, 10, 1e-3);
    EXPECT_NEAR(turn.y, 20, 1e-3);
    EXPECT_NEAR(turn.z, 30, 1e-3);
    EXPECT_EQ(mover->m_Tint, (engine::Color{0.25f, 0.5f, 0.75f, 1}));
    // Layers 0, 5 and 31 set bits worth 1, 32 and 2147483648, together 2147483681, the number the
    // round-trip test expects in the written text. The unsigned literal keeps the shift by 31 well
    // defined.
    EXPECT_EQ(mover->m_Mask.value, (1u << 0) | (1u << 5) | (1u << 31));
    EXPECT_EQ(mover->m_Gait, Gait::Fly);

    std::vector<Tracker*> trackers;
    // Both Trackers sit on Anchor in file order, so index 0 is the one with m_Id 1 and index 1 the
    // one with m_Id 2.
    anchor->GetComponents(trackers);
    ASSERT_EQ(trackers.size(), 2u);
    EXPECT_EQ(mover->m_Target.Get(), anchor);
    // The path names an object but the setting refers to a Transform, so the reference leads to
    // that object's transform.
    EXPECT_EQ(mover->m_Anchor.Get(), &hand->GetTransform());
    EXPECT_EQ(mover->m_Tracker.Get(), trackers[1]);  // "[1]": the second that is a Probe
    EXPECT_EQ(trackers[0]->m_Mover.Get(), mover);

    // m_Unit is declared as a pointer to Unit, so the cast shows that "type" chose the class. The
    // same holds for inner, one level down.
    auto* unit = dynamic_cast<TargetUnit*>(mover->m_Unit.get());
    ASSERT_NE(unit, nullptr);
    EXPECT_EQ(unit->target.Get(), &scene.Find("World")->GetTransform());
    auto* inner = dynamic_cast<SpeedUnit*>(unit->inner.get());
    ASSERT_NE(inner, nullptr);
    EXPECT_EQ(inner->speed, 4.0f);
    EXPECT_EQ(inner->gait, Gait::Run);
    // UnitSlot adds no level to the file: the unit's keys stand directly under m_Slot.
    auto* slot = dynamic_cast<SpeedUnit*>(mover->m_Slot.unit.get());
    ASSERT_NE(slot, nullptr);
    EXPECT_EQ(slot->speed, 9.0f);

    ASSERT_EQ(mover->m_Path.size(), 2u);
    EXPECT_EQ(mover->m_Path[0].position, engine::Vector3(1, 0, 0));
    EXPECT_EQ(mover->m_Path[0].wait, 2.0f);
    // The second waypoint has no "wait", so the field keeps its initial 0.
    EXPECT_EQ(mover->m_Path[1].wait, 0.0f);
    ASSERT_EQ(mover->m_Units.size(), 3u);
    EXPECT_NE(dynamic_cast<SpeedUnit*>(mover->m_Units[0].get()), nullptr);
    // A null in the list keeps its place as an empty pointer, so the unit after it is still at
    // index 2.
    EXPECT_EQ(mover->m_Units[1], nullptr);
    EXPECT_NE(dynamic_cast<TargetUnit*>(mover->m_Units[2].get()), nullptr);
    // 3.4028235e38 is the largest float in decimal and must be accepted as exactly FLT_MAX,
    // whereas 1e39 is an error.
    EXPECT_EQ(mover->m_Weights, (std::vector<float>{0.5f, 1.0f, FLT_MAX}));

    // Awoken once the whole file was in place, not while it was read.
    EXPECT_EQ(Mover::awakened, 1);
}

// The comparison starts from the first written text and not from kFullScene, because the source
// has comments, leaves out defaults and gives the mask as a list, none of which the writer
// reproduces.
TEST_F(SceneLoaderTest, WriteLoadWriteGivesTheSameText) {
    engine::Scene first;
    ASSERT_TRUE(Load(first, kFullScene).Ok());
    std::string written = Write(first);

    engine::Scene second;
    scenefile::LoadResult again = Load(second, written);
    // Prints the written text too, because the positions and pointers in the errors refer to it
    // and not to kFullScene.
    ASSERT_TRUE(again.Ok()) << again.ToString() << written;
    EXPECT_EQ(Write(second), written);

    // Spot checks of the written forms others rely on.
    EXPECT_NE(written.find("\"m_Speed\": 0.1,"), std::string::npos) << written;
    // The source said Probe[1], but the writer names the component's own type. The index counts
    // from 0 and is needed because Anchor has two Trackers; Player has one Mover, so the next
    // reference goes without.
    EXPECT_NE(written.find("\"m_Tracker\": \"World/Anchor#Tracker[1]\""), std::string::npos);
    EXPECT_NE(written.find("\"m_Mover\": \"Player#Mover\""), std::string::npos);
    EXPECT_NE(written.find("\"m_Gait\": \"Fly\""), std::string::npos);
    // Read from a list of layers, written as the number with those bits set.
    EXPECT_NE(written.find("\"m_Mask\": 2147483681"), std::string::npos);
    // The angle must come back as a plain 90, with no rounding noise from the quaternion.
    EXPECT_NE(written.find("\"rotation\": [0, 90, 0],"), std::string::npos) << written;
}

// Builds a scene by hand, writes it, loads it and checks both text and values. The text check
// shows that a second save changes nothing; the value checks show that the first save was right.
TEST_F(SceneLoaderTest, ObjectsMadeByCodeAreWrittenWithEverySetting) {
    // Rotations from code, including ones at and next to gimbal lock, must settle after one
    // write so that the file does not change each time it is saved.
    const engine::Quaternion rotations[] = {
        engine::maths::AngleAxis(37.3f, engine::Vector3(0.3f, 0.8f, -0.2f)),
        engine::maths::Euler(90, 45, 0),
        engine::maths::Euler(-90, 10, 20),
        engine::maths::Euler(89.99f, 179.5f, -33.3f),
        engine::maths::Euler(0.00001f, 359.99999f, 0),
    };
    engine::Scene scene;
    engine::GameObject& root = scene.CreateObject("Rig");
    for (std::size_t i = 0; i < std::size(rotations); ++i) {
        engine::GameObject& child =
            scene.CreateObject("Bone " + std::to_string(i), &root.GetTransform());
        // The same rotation goes into the transform and into m_Turn, so it is checked both as a
        // pose and as a setting.
        child.GetTransform().SetLocalRotation(rotations[i]);
        auto& mover = child.AddComponent<Mover>();
        mover.m_Turn = rotations[i];
        // One third has no finite decimal form, so the writer must put out enough digits to give
        // the same float back.
        mover.m_Speed = 1.0f / 3.0f;
        mover.m_Anchor = &root.GetTransform();
        mover.m_Units.push_back(std::make_unique<SpeedUnit>());
    }
    std::string written = Write(scene);

    engine::Scene loaded;
    scenefile::LoadResult result = Load(loaded, written);
    ASSERT_TRUE(result.Ok()) << result.ToString();
    // Must hold after a single write even at gimbal lock, where many sets of angles describe one
    // rotation and the writer has to settle on the same set again.
    EXPECT_EQ(Write(loaded), written);
    for (std::size_t i = 0; i < std::size(rotations); ++i) {
        engine::GameObject* child = loaded.Find("Rig/Bone " + std::to_string(i));
        ASSERT_NE(child, nullptr);
        auto* mover = child->GetComponent<Mover>();
        // A quaternion and its negative are the same rotation, hence the absolute value. The dot
        // product is the cosine of half the angle between the two, so 0.99999 allows about half a
        // degree.
        EXPECT_GT(std::abs(glm::dot(mover->m_Turn, rotations[i])), 0.99999f) << i;
        EXPECT_GT(std::abs(glm::dot(child->GetTransform().LocalRotation(), rotations[i])),
                  0.99999f);
        EXPECT_EQ(mover->m_Speed, 1.0f / 3.0f);
        // Must be the Rig of the loaded scene, not the one the text was written from.
        EXPECT_EQ(mover->m_Anchor.Get(), &loaded.Find("Rig")->GetTransform());
        ASSERT_EQ(mover->m_Units.size(), 1u);
    }
}

// Camera Offset is a child of Player but is written as a root, so paths inside the subtree start
// at "Camera Offset" and not at "Player/Camera Offset".
TEST_F(SceneLoaderTest, SubtreeIsWrittenWithReferencesRelativeToItsRoot) {
    engine::Scene scene;
    engine::GameObject& player = scene.CreateObject("Player");
    engine::GameObject& offset = scene.CreateObject("Camera Offset", &player.GetTransform());
    engine::GameObject& camera = scene.CreateObject("Main Camera", &offset.GetTransform());
    auto& mover = offset.AddComponent<Mover>();
    mover.m_Target = &camera;
    mover.m_Anchor = &player.GetTransform();  // outside the subtree: full path

    // The overload for one object writes it together with its children.
    std::string written = scenefile::SceneWriter(registry).Write(offset);
    EXPECT_NE(written.find("\"m_Target\": \"Camera Offset/Main Camera\""), std::string::npos)
        << written;
    EXPECT_NE(written.find("\"m_Anchor\": \"Player\""), std::string::npos);

    // On its own the subtree loads; the outside reference resolves in a scene that has it.
    engine::Scene other;
    // Without this object the path "Player" in m_Anchor would lead nowhere and the load would
    // fail.
    other.CreateObject("Player");
    scenefile::LoadResult result = Load(other, written);
    ASSERT_TRUE(result.Ok()) << result.ToString();
    // Camera Offset is a root in this scene, so its name alone finds it, and its target must be
    // the camera loaded with it.
    EXPECT_EQ(other.Find("Camera Offset")->GetComponent<Mover>()->m_Target.Get(),
              other.Find("Camera Offset/Main Camera"));
}

// The lookup has two stages, first the document's objects and then the scene it is loaded into.
// "Player" exists in both, "Stage" only in the scene, so the two references exercise one stage
// each.
TEST_F(SceneLoaderTest, ReferencesPreferTheFilesOwnObjectsOverSameNamedOnesInTheScene) {
    engine::Scene scene;
    engine::GameObject& older = scene.CreateObject("Player");
    engine::GameObject& stage = scene.CreateObject("Stage");
    scenefile::LoadResult result = Load(scene, R"({"objects": [{"name": "Player",
        "components": [{"type": "Mover", "m_Target": "Player", "m_Anchor": "Stage"}]}]})");
    ASSERT_TRUE(result.Ok()) << result.ToString();
    ASSERT_EQ(result.roots.size(), 1u);
    // Reached through roots because the scene now has two objects named Player, which makes a
    // search by name ambiguous.
    auto* mover = result.roots[0]->GetComponent<Mover>();
    EXPECT_EQ(mover->m_Target.Get(), result.roots[0]);
    EXPECT_NE(mover->m_Target.Get(), &older);
    EXPECT_EQ(mover->m_Anchor.Get(), &stage.GetTransform());  // not in the file: the scene's
}

// m_Gravity is not a field: Mover declares it as a former key whose callback stores the value in
// m_GravityInfluence. 0.25 differs from the default 1, so the check shows that the callback ran.
TEST_F(SceneLoaderTest, OlderKeyIsUpgraded) {
    engine::Scene scene;
    ASSERT_TRUE(
        Load(
            scene,
            R"({"objects": [{"name": "A", "components": [{"type": "Mover", "m_Gravity": 0.25}]}]})")
            .Ok());
    EXPECT_EQ(scene.Find("A")->GetComponent<Mover>()->m_GravityInfluence, 0.25f);
    // Written back under the current key only.
    std::string written = Write(scene);
    // The closing quote belongs to the search text, since m_Gravity without it is also the start
    // of m_GravityInfluence and would be found.
    EXPECT_EQ(written.find("m_Gravity\""), std::string::npos);
    EXPECT_NE(written.find("\"m_GravityInfluence\": 0.25"), std::string::npos);
}

// m_Unit starts as a SpeedUnit, so null must do something that leaving the key out does not.
TEST_F(SceneLoaderTest, NullClearsReferencesAndPolymorphicSettings) {
    engine::Scene scene;
    ASSERT_TRUE(Load(scene, R"({"objects": [{"name": "A", "components": [
        {"type": "Mover", "m_Unit": null, "m_Target": null}]}]})")
                    .Ok());
    auto* mover = scene.Find("A")->GetComponent<Mover>();
    EXPECT_EQ(mover->m_Unit, nullptr);
    // Null has to be written out; if the key were dropped, the next load would bring back the
    // default SpeedUnit.
    EXPECT_NE(Write(scene).find("\"m_Unit\": null"), std::string::npos);
}

}  // namespace

namespace {

using namespace scenefile_test;

// The helpers others use for settings kept in files of their own.
TEST(SettingsJsonTest, ReadsAndWritesOneObjectsSettings) {
    scenefile::TypeRegistry registry;
    RegisterTestTypes(registry);
    // No scene is set yet, so a null reference can be read but a path cannot be resolved.
    scenefile::ReadOptions options{.file = "unit.json", .registry = &registry};

    TargetUnit unit;
    std::vector<scenefile::LoadError> errors;
    nlohmann::json stored = nlohmann::json::parse(
        R"({"type": "TargetUnit", "inner": {"type": "SpeedUnit", "speed": 0.5}, "target": null})");
    // Returns true when the object was read without errors. "/unit" goes in front of the pointers
    // in messages, giving /unit/type below, so that settings nested in a larger file are reported
    // at their real place.
    EXPECT_TRUE(scenefile::ReadSettings(stored, unit, "/unit", errors, options));
    // The static_cast on the next line relies on this check.
    ASSERT_NE(dynamic_cast<SpeedUnit*>(unit.inner.get()), nullptr);
    EXPECT_EQ(static_cast<SpeedUnit&>(*unit.inner).speed, 0.5f);

    // Declaration order, the type first.
    nlohmann::ordered_json written = scenefile::WriteSettings(unit, true, &registry);
    // The input had inner before target, but the output follows TargetUnit's declaration. The
    // input gave no gait, and it is written with its default, Walk.
    EXPECT_EQ(
        written.dump(),
        R"({"type":"TargetUnit","target":null,"inner":{"type":"SpeedUnit","speed":0.5,"gait":"Walk"}})");

    // A reference needs a scene to be resolved in; a "type" must be the object's own.
    EXPECT_FALSE(scenefile::ReadSettings(
        nlohmann::json::parse(R"({"type": "SpeedUnit", "target": "Player"})"), unit, "/unit",
        errors, options));
    std::vector<std::string> texts;
    for (const scenefile::LoadError& error : errors) {
        texts.push_back(error.ToString());
    }
    // One call reports both errors: the wrong type does not end the reading before the target is
    // looked at.
    EXPECT_EQ(texts, (std::vector<std::string>{
                         "unit.json: /unit/type: expected a TargetUnit, got SpeedUnit",
                         "unit.json: /unit/target: cannot resolve the reference \"Player\" "
                         "without a scene"}));

    engine::Scene scene;
    engine::GameObject& player = scene.CreateObject("Player");
    // Drops the two errors just checked, so that the list starts empty for the next call.
    errors.clear();
    // With a scene to search, the path "Player" that failed above can be resolved.
    options.scene = &scene;
    // "type" may be left out here because the object exists and its class is known.
    EXPECT_TRUE(scenefile::ReadSettings(nlohmann::json::parse(R"({"target": "Player"})"), unit, "",
                                        errors, options));
    EXPECT_EQ(unit.target.Get(), &player.GetTransform());

    // A new object of the type the settings name.
    std::unique_ptr<engine::Reflectable> created = scenefile::ReadNewObject(
        nlohmann::json::parse(R"({"type": "SpeedUnit", "gait": "Fly"})"), "", errors, options);
    ASSERT_NE(dynamic_cast<SpeedUnit*>(created.get()), nullptr);
    EXPECT_EQ(static_cast<SpeedUnit&>(*created).gait, Gait::Fly);
    // On an error the caller gets null and not a half-read object.
    EXPECT_EQ(
        scenefile::ReadNewObject(nlohmann::json::parse(R"({"type": "SpeedUnit", "gait": 0.5})"),
                                 "/u", errors, options),
        nullptr);
    EXPECT_EQ(errors.back().ToString(),
              "unit.json: /u/gait: expected a Gait value name (a string), got a number");
}

}  // namespace
