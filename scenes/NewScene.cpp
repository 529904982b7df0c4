/*
 * Builds a starter scene in memory and turns it into commented scene text, which goes back to the
 * caller. A floor, the interaction manager and the player are made each time; the optional parts
 * come from one table that ties a name and description to a build function. Parts lists the
 * descriptions from that table, and Write checks the requested names against it before running the
 * chosen builders. Each builder adds its objects to the scene and a comment for the file, filed
 * under the object's path.
 */
#include "scenes/NewScene.h"

#include <algorithm>

#include "scenes/SceneParts.h"
#include "tovra/platform/engine/GameObject.h"
#include "tovra/platform/engine/Maths.h"
#include "tovra/platform/engine/Scene.h"
#include "tovra/platform/scenefile/NearestName.h"
#include "tovra/platform/scenefile/SceneWriter.h"

namespace playground {

namespace {

using engine::Vector3;

constexpr const char* kHeader =
    "A scene written by `tovra-sim new`: JSON with comments. Objects have a name, a layer, an\n"
    "active flag, a transform (position in metres, rotation as Euler degrees [x, y, z], scale)\n"
    "and components, each a \"type\" with its settings; references name an object by its path\n"
    "of names (\"Player/Camera Offset/Main Camera\"), a component with \"#Type\" after it.\n"
    "y is up and the player faces +z. `tovra-sim catalogue TYPE` lists a type's settings with\n"
    "their units and defaults; `tovra-sim schema scene` gives editors a schema to check this\n"
    "file as you type.\n"
    "Next: `tovra-sim check FILE`, then `tovra-sim run --scene FILE --input RECORDING` (the\n"
    "recording format and a worked example are in sim/RECORDING.md).";

// One row of the table. The builders share a signature so that Write can call them alike, though
// only the teleport area uses the player.
struct Part {
    NewScenePart description;
    void (*build)(engine::Scene& scene, const StandardPlayer& player,
                  scenefile::SceneComments& comments);
};

void BuildInteractable(engine::Scene& scene, const StandardPlayer&,
                       scenefile::SceneComments& comments) {
    SceneParts::InteractiveCube(scene, "Cube", {-0.5f, 1.2f, 1.5f}, 0.2f);
    // The key is the object's path and has to match the name given to the builder above; objects
    // under a parent take the longer form, as in \"Level/Wall\".
    comments.objects["Cube"] =
        "--with interactable: a 0.2 m cube ahead on the left, a little beyond the left hand's\n"
        "reach. A hand's ray or touch focuses it (the interactive); the grip button then selects\n"
        "it and its Trigger script buzzes both controllers.";
}

void BuildTeleportArea(engine::Scene& scene, const StandardPlayer& player,
                       scenefile::SceneComments& comments) {
    // The pad is tied to the player's teleportation, which is dereferenced here, so the player has
    // to be built first. Centred at 0.05 m and 0.1 m thick, the pad rests on the floor.
    SceneParts::TeleportPad(scene, "Teleport Pad", {0, 0.05f, 6}, {3, 0.1f, 3},
                            *player.teleportation);
    comments.objects["Teleport Pad"] =
        "--with teleport-area: a 3 m pad 6 m ahead. A teleport ray aimed at it and released\n"
        "(the teleport movement unit: stick forward, then let go) puts the feet on the spot.";
}

void BuildPanel(engine::Scene& scene, const StandardPlayer&, scenefile::SceneComments& comments) {
    SceneParts::CalibrationPanel(scene, {0.2f, 0.9f, 2.5f});
    comments.objects["Calibration Panel"] =
        "--with panel: the calibration panel 2.5 m ahead. Its buttons are pressed by a hand's\n"
        "ray and the trigger; \"IncreaseHeight Button\" is straight ahead of the right hand at\n"
        "rest. The labels show the measured height, the character height and the arm length.";
}

void BuildWall(engine::Scene& scene, const StandardPlayer&, scenefile::SceneComments& comments) {
    // Half the 3 m height puts the wall's foot at y = 0. The \"Level\" object is used without a
    // null check, so Write has to create it under that name before any part is built; the ramp and
    // the step rely on this too.
    SceneParts::Box(scene, "Wall", {0, 1.5f, 10}, {6, 3, 0.3f},
                    &scene.Find("Level")->GetTransform());
    comments.objects["Level/Wall"] = "--with wall: a 3 m wall 10 m ahead.";
}

void BuildRamp(engine::Scene& scene, const StandardPlayer&, scenefile::SceneComments& comments) {
    engine::GameObject& ramp = SceneParts::Box(scene, "Ramp", {6, 0.5f, 2}, {3, 0.2f, 8},
                                               &scene.Find("Level")->GetTransform());
    // The negative turn about x lifts the +z end. Half the 8 m length times sin 7 degrees is about
    // 0.49 m, so around the centre height of 0.5 m the slab's middle line runs from about 0.01 m
    // to 0.99 m, and its low end meets the floor.
    ramp.GetTransform().SetRotation(engine::maths::Euler(-7, 0, 0));
    comments.objects["Level/Ramp"] = "--with ramp: a ramp rising 7 degrees, 6 m to the right.";
}

void BuildStep(engine::Scene& scene, const StandardPlayer&, scenefile::SceneComments& comments) {
    // Centred at 0.1 m and 0.2 m high, the step stands on the floor with its top at 0.2 m.
    SceneParts::Box(scene, "Step", {-6, 0.1f, 2}, {3, 0.2f, 3},
                    &scene.Find("Level")->GetTransform());
    comments.objects["Level/Step"] = "--with step: a 0.2 m step 6 m to the left.";
}

// The single source of part names: a row added here is listed by Parts, accepted by Write and
// built by it. Row order is also the order of listing and building.
const std::vector<Part>& AllParts() {
    static const std::vector<Part> parts = {
        {{"interactable", "a cube the hands can focus and use; its script buzzes the controllers"},
         BuildInteractable},
        {{"teleport-area", "a pad the teleport rays land on"}, BuildTeleportArea},
        {{"panel", "the calibration panel with its ray buttons and labels"}, BuildPanel},
        {{"wall", "a wall ahead"}, BuildWall},
        {{"ramp", "a ramp to the right"}, BuildRamp},
        {{"step", "a step to the left"}, BuildStep},
    };
    return parts;
}

}  // namespace

const std::vector<NewScenePart>& NewScene::Parts() {
    // Copied out of the table once, on the first call, so callers get the descriptions without the
    // build functions and the returned reference stays valid.
    static const std::vector<NewScenePart> parts = [] {
        std::vector<NewScenePart> made;
        for (const Part& part : AllParts()) {
            made.push_back(part.description);
        }
        return made;
    }();
    return parts;
}

bool NewScene::Write(const std::vector<std::string>& parts, std::string& text, std::string& error) {
    std::vector<std::string> known;
    for (const Part& part : AllParts()) {
        known.emplace_back(part.description.name);
    }
    // Every name is checked before anything is built, so an unknown one returns with its error set
    // and text untouched. An empty list passes and gives the scene without optional parts.
    for (const std::string& name : parts) {
        if (std::find(known.begin(), known.end(), name) == known.end()) {
            error = "no part \"" + name + "\"" + scenefile::NearestName::Suggestion(name, known);
            return false;
        }
    }

    engine::Scene scene;
    scenefile::SceneComments comments;
    comments.header = kHeader;
    {
        // The batch lasts to the end of this block, so it is over before the scene is written out.
        auto batch = scene.BatchCreation();
        // The level and the player come before the parts loop because builders look up the first
        // by name and use the second.
        engine::GameObject& level = scene.CreateObject("Level");
        SceneParts::Box(scene, "Floor", {0, -0.5f, 0}, {40, 1, 40}, &level.GetTransform());
        comments.objects["Level"] =
            "The ground: a 40 m floor box whose top is at y = 0 (size and centre in metres).";
        SceneParts::InteractionManager(scene);
        comments.objects["XR Interaction Manager"] =
            "Runs the hands' interactors every frame; a scene with hands needs one.";
        const StandardPlayer player = SceneParts::Player(scene);
        comments.objects["Player"] =
            "The standard player rig, as the playground has it: feet at the origin, facing +z.\n"
            "Left stick: walk where the head looks. Right stick: snap-turn. Right primary button:\n"
            "jump; secondary: crouch. Grip: select what a hand touches or its ray points at.\n"
            "Trigger: press UI buttons. Recordings drive \"Player/Camera Offset/Main Camera\"\n"
            "(the head) and \"Left Controller\" / \"Right Controller\" under the camera offset, "
            "and\n"
            "name this object \"Player\" in their actions; the trace follows them.";
        // Walks the table, not the request, so order and repeats in the request do not matter:
        // step, wall, step builds one wall and then one step.
        for (const Part& part : AllParts()) {
            if (std::find(parts.begin(), parts.end(), part.description.name) != parts.end()) {
                part.build(scene, player, comments);
            }
        }
    }
    text = scenefile::SceneWriter().Write(scene, comments);
    return true;
}

}  // namespace playground
