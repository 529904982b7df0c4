#pragma once
// The seams where the platform layers and the player plug into the simulator. The runner and
// the commands use only what is bound here; an empty seam means "not part of this build" and
// the command that needs it says so. DefaultBindings (Bindings.cpp) is the one place that
// wires the layers in; tests make their own with fakes.

#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include <nlohmann/json.hpp>

#include "sim/ActionPerformer.h"
#include "sim/DeviceDriver.h"
#include "sim/FileError.h"
#include "sim/FrameObserver.h"
#include "sim/MapShape.h"
#include "sim/PathTraceSource.h"
#include "sim/ReplayTracks.h"
#include "sim/TraceSource.h"

namespace engine {
class GameObject;
class Scene;
}  // namespace engine

namespace scenefile {
class TypeRegistry;
struct TypeInfo;
}  // namespace scenefile

namespace sim {

class EventLog;

// What a run offers the player binding once the scene is loaded, before the first frame.
struct RunContext {
    engine::Scene& scene;
    // Record the player's landings, jumps, teleports, focus/blur/interact, snap steps, roll
    // toggles and resets here (haptic impulses come from the device driver).
    EventLog& events;
    DeviceDriver& devices;
    // Set to sample the player for the trace; left empty, plain objects are traced by path
    // (Bindings::tracePaths).
    std::unique_ptr<TraceSource> traceSource;
    // Watchers run after every frame; they go before the scene does.
    std::vector<std::unique_ptr<FrameObserver>> observers;
};

// What the command line passes along with an editor command.
struct EditorCommandArguments {
    // "Set Height": the player's height in metres.
    std::optional<float> height;
};

// Editor commands on a scene object ("Add IK Script", "Generate Rig", "Clear Rig", "Set
// Height"): false when the command could not be carried out (its log lines say why).
using EditorCommand = std::function<bool(engine::Scene& scene, engine::GameObject& object,
                                         const EditorCommandArguments& arguments)>;

struct Bindings {
    // Registers every type a scene can name (each layer's Register...Types).
    std::function<void(scenefile::TypeRegistry& registry)> registerTypes;

    // Loads a scene file's text into `scene`; every error found, none on success. A failed
    // load leaves nothing in the scene.
    std::function<FileErrors(std::string_view text, const std::string& file, engine::Scene& scene)>
        loadScene;
    // Writes a scene back as scene-file text; false with the reason in `error`.
    std::function<bool(engine::Scene& scene, std::string& text, std::string& error)> writeScene;
    // The same with every component's and unit's run-time state (--dump-scene).
    std::function<bool(engine::Scene& scene, std::string& text, std::string& error)> dumpScene;

    // The simulated devices the recording drives, made before the scene is loaded into the
    // (empty) `scene`. Haptic impulses the scene sends to them are recorded in `events`. Empty: a
    // DeviceStateTable that nothing in the scene reads. The scene is destroyed before the driver,
    // so the driver's destructor must not touch it.
    std::function<std::unique_ptr<DeviceDriver>(engine::Scene& scene, EventLog& events)>
        makeDeviceDriver;

    // Binds the player of the loaded scene to the run (events, trace source).
    std::function<void(RunContext& context)> bindScene;

    // What replay.glb shows of the loaded scene, before the first frame. Empty: the objects of
    // tracePaths.
    std::function<void(engine::Scene& scene, ReplayTracks& tracks)> describeReplay;

    // Dresses the loaded scene's player in the avatar file (`--avatar`) before the first frame;
    // the problems that stop it, none when it is worn.
    std::function<FileErrors(engine::Scene& scene, const std::string& avatarFile)> wearAvatar;

    // The scene's colliders and walls from above, for the map.
    std::function<void(engine::Scene& scene, std::vector<MapShape>& shapes)> mapGeometry;

    // Checked after every frame: what made the scene's state unusable (a rigid body whose
    // simulated state turned non-finite), or empty while all is well. A run stops on it.
    std::function<std::string(engine::Scene& scene)> sceneFault;

    // Puts a unit (its settings as a scene file writes them) into a character's slot; false
    // with the reason in `error`.
    UnitSetter setUnit;
    UnitConfigurer configureUnit;
    UnitEnabler enableUnit;

    // By the editor's label: "Add IK Script", "Generate Rig", "Clear Rig", "Set Height".
    std::map<std::string, EditorCommand, std::less<>> editorCommands;

    // A catalogued type's display name (a unit's ToString); empty when it has none.
    std::function<std::string(const scenefile::TypeInfo& type)> displayName;

    // `tovra-sim new`: the text of a new scene with the named parts; false with the reason.
    std::function<bool(const std::vector<std::string>& parts, std::string& text,
                       std::string& error)>
        newScene;
    // The parts it offers, each with what it adds.
    std::vector<std::pair<std::string, std::string>> newSceneParts;

    // Objects traced when bindScene sets no trace source.
    TracePaths tracePaths;
};

// Everything this build has to offer.
Bindings DefaultBindings();

}  // namespace sim
