/*
 * Supplies the simulator tests with a one-component world and with helpers for recordings, folders
 * and CSV text. The walker's bindings are used in order: the driver is made, the scene is loaded,
 * then binding gives the component pointers to the devices and the event log. From then on fixed
 * steps move the player by the left stick, and frame updates turn right-hand button presses into
 * events. Until it is bound, the component only counts its fixed steps.
 */
#include "SimFixture.h"

#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <fstream>
#include <sstream>

#include <fmt/format.h>

#include "tovra/platform/engine/GameObject.h"
#include "tovra/platform/engine/Log.h"
#include "tovra/platform/engine/OperationVisitor.h"
#include "tovra/platform/engine/Random.h"
#include "tovra/platform/engine/Scene.h"
#include "tovra/platform/scenefile/TypeRegistry.h"

namespace simtest {

void Walker::Awake() {
    engine::Log::Info(fmt::format("Walker drew {}", GetScene().GetRandom().Range(0, 1000000)));
}

void Walker::FixedUpdate() {
    // Counted before the null check, so steps are tallied even when no devices are bound.
    ++fixedStepsThisFrame;
    if (devices == nullptr) {
        return;
    }
    const sim::DeviceState& left = devices->State(sim::Device::LeftHand);
    const float dt = GetClock().DeltaTime();
    engine::Transform& transform = GetTransform();
    // With the stick at 1, a speed factor of 1 and a step of 0.02 s, z grows by 0.02.
    transform.SetPosition(
        transform.Position() +
        engine::Vector3(
            0, 0, left.sticks[sim::Index(xr::FeatureUsage::Primary2DAxis)].y * speedFactor * dt));
}

void Walker::Update() {
    // Closes the tally of fixed steps run since the last update. This comes before the early
    // return so that an unbound walker keeps its peak too.
    mostFixedStepsInAFrame = std::max(mostFixedStepsInAFrame, fixedStepsThisFrame);
    fixedStepsThisFrame = 0;
    if (devices == nullptr || events == nullptr) {
        return;
    }
    const sim::DeviceState& right = devices->State(sim::Device::RightHand);
    const bool jump = right.buttons[sim::Index(xr::FeatureUsage::PrimaryButton)];
    // Compares with the previous update, so a button held over many frames records one event and
    // must be released before it records another.
    if (jump && !jumpHeld_) {
        events->Record(sim::JumpEvent{GetTransform().Position()});
    }
    jumpHeld_ = jump;
    const bool teleport = right.buttons[sim::Index(xr::FeatureUsage::MenuButton)];
    if (teleport && !teleportHeld_) {
        // Read before the move, because the event needs both ends of the jump.
        const engine::Vector3 from = GetTransform().Position();
        const engine::Vector3 to = from + engine::Vector3(5, 0, 0);
        GetTransform().SetPosition(to);
        events->Record(sim::TeleportEvent{from, to});
    }
    teleportHeld_ = teleport;
}

void Walker::DescribeOperations(engine::OperationVisitor& operations) {
    operations("Boost", [this](std::string_view argument) {
        // std::stof throws on text that does not start with a number, and then the old factor
        // stays.
        speedFactor = std::stof(std::string(argument));
        engine::Log::Info(fmt::format("Boost to {}", speedFactor));
    });
}

sim::Bindings WalkerBindings() {
    // The static local is initialised once, so the type is registered a single time however many
    // bindings are made.
    static const bool registered = [] {
        scenefile::TypeRegistry::Global().Register<Walker>("SimTestWalker");
        return true;
    }();
    (void)registered;

    sim::Bindings bindings;
    bindings.loadScene = [](std::string_view text, const std::string& file,
                            engine::Scene& scene) -> sim::FileErrors {
        // Refused before anything is created, so a failed load leaves the scene untouched.
        if (text != "walker") {
            return {sim::FileError{file, "/objects/0", "expected an object, got a number"}};
        }
        auto batch = scene.BatchCreation();
        engine::GameObject& player = scene.CreateObject("Player");
        player.AddComponent<Walker>();
        engine::GameObject& head = scene.CreateObject("Head", &player.GetTransform());
        head.GetTransform().SetLocalPosition({0, 1.7f, 0});
        return {};
    };
    bindings.makeDeviceDriver = [](engine::Scene&, sim::EventLog&) {
        return std::make_unique<sim::DeviceStateTable>();
    };
    bindings.bindScene = [](sim::RunContext& context) {
        // Relies on the other two bindings: the loader must have made "Player" with its component,
        // and the driver must be the state table made above, as the cast is unchecked.
        Walker* walker = context.scene.Find("Player")->GetComponent<Walker>();
        // Plain pointers into the run's context, so the devices and events must outlive the
        // walker's last update.
        walker->devices = &static_cast<sim::DeviceStateTable&>(context.devices);
        walker->events = &context.events;
    };
    bindings.mapGeometry = [](engine::Scene&, std::vector<sim::MapShape>& shapes) {
        sim::MapShape wall;
        wall.outline = {{-1, 2}, {1, 2}, {1, 2.2f}, {-1, 2.2f}};
        wall.name = "Wall";
        shapes.push_back(wall);
    };
    bindings.tracePaths = sim::TracePaths{"Player", "Player/Head", "", ""};
    return bindings;
}

std::vector<std::string> Column(const std::string& csv, const std::string& name) {
    std::istringstream in(csv);
    std::string line;
    std::getline(in, line);
    std::size_t index = 0;
    {
        std::istringstream header(line);
        std::string cell;
        // Counts the cells before the wanted one: for "time,frame,x" and the name "x" the index
        // ends at 2.
        while (std::getline(header, cell, ',') && cell != name) {
            ++index;
        }
    }
    std::vector<std::string> values;
    while (std::getline(in, line)) {
        std::istringstream row(line);
        std::string cell;
        // Each pass overwrites the cell, so the last one read, at the index, is kept.
        for (std::size_t i = 0; i <= index && std::getline(row, cell, ','); ++i) {
        }
        values.push_back(cell);
    }
    return values;
}

const sim::Bindings& RealBindings() {
    static const sim::Bindings bindings = [] {
        sim::Bindings made = sim::DefaultBindings();
        // Inside the static's initialiser, so the types are registered on the first call only.
        made.registerTypes(scenefile::TypeRegistry::Global());
        return made;
    }();
    return bindings;
}

std::string WalkerRecording(double seconds) {
    // Doubled braces are literal ones to fmt; the single pair takes the duration.
    return fmt::format(R"({{
        "duration": {},
        "devices": {{
            "left": {{"inputs": {{"primary2DAxis": [{{"time": 1, "value": [0, 1]}}]}}}},
            "right": {{"inputs": {{
                "primaryButton": [{{"time": 2, "value": true}}, {{"time": 2.5, "value": false}}],
                "menuButton": [{{"time": 3, "value": true}}]
            }}}}
        }}
    }})",
                       seconds);
}

TemporaryFolder::TemporaryFolder() {
    static std::atomic<int> counter{0};
    // The process id separates test programs running at once, and the counter separates folders
    // within one process.
    path_ = std::filesystem::temp_directory_path() /
            fmt::format("tovra-sim-test-{}-{}", ::getpid(), counter++);
    // Clears what an earlier process with the same id may have left. The folder itself is not
    // created here, only its path is settled.
    std::filesystem::remove_all(path_);
}

TemporaryFolder::~TemporaryFolder() {
    std::error_code ignored;
    // The overload with an error code reports a failed removal there instead of throwing out of
    // the destructor.
    std::filesystem::remove_all(path_, ignored);
}

std::vector<std::string> TemporaryFolder::Listing() const {
    std::vector<std::string> names;
    std::error_code error;
    // With an error code, a folder that does not exist gives an empty listing rather than an
    // exception.
    for (const auto& entry : std::filesystem::directory_iterator(path_, error)) {
        names.push_back(entry.path().filename().string());
    }
    // Directory iteration has no defined order, so sorting lets tests compare whole lists.
    std::sort(names.begin(), names.end());
    return names;
}

std::string ReadFile(const std::filesystem::path& path) {
    // A file that cannot be opened yields an empty string, the same as an empty file.
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

}  // namespace simtest
