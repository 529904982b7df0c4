#pragma once
// A tiny world for running the simulator end to end without the platform layers: a fake scene
// loader that builds a "Player" with a Walker component, which walks along z at the left
// stick's y in metres a second, jumps on the right primary button, teleports 5 m along x on
// the right menu button, and logs a random draw when it wakes. bindScene hands it the devices
// and the event log, as the real player binding will. Also the build's own bindings, for tests
// of the simulator over the real layers.

#include <filesystem>
#include <string>
#include <vector>

#include "sim/Bindings.h"
#include "sim/DeviceStateTable.h"
#include "sim/EventLog.h"
#include "tovra/platform/engine/Component.h"

namespace simtest {

class Walker : public engine::Component {
public:
    void Awake() override;
    void FixedUpdate() override;
    void Update() override;
    void DescribeOperations(engine::OperationVisitor& operations) override;

    const sim::DeviceStateTable* devices = nullptr;
    sim::EventLog* events = nullptr;
    float speedFactor = 1;
    int fixedStepsThisFrame = 0;
    int mostFixedStepsInAFrame = 0;

private:
    bool jumpHeld_ = false;
    bool teleportHeld_ = false;
};

// Loads "walker" (the world above) and refuses anything else with one error at /objects/0.
sim::Bindings WalkerBindings();

// DefaultBindings with every type registered in the global registry, made once.
const sim::Bindings& RealBindings();

// A recording of `seconds` that walks forward at 1 m/s from 1 s, jumps at 2 s and teleports
// at 3 s.
std::string WalkerRecording(double seconds = 5);

// A fresh empty folder under the system's temporary folder, removed with the object.
class TemporaryFolder {
public:
    TemporaryFolder();
    ~TemporaryFolder();
    const std::filesystem::path& Path() const { return path_; }
    std::vector<std::string> Listing() const;

private:
    std::filesystem::path path_;
};

std::string ReadFile(const std::filesystem::path& path);

// The cells of a CSV text's column, by its header name, a row after the header each.
std::vector<std::string> Column(const std::string& csv, const std::string& name);

}  // namespace simtest
