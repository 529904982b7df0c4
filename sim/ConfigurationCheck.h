#pragma once
// The warnings `tovra-sim check` gives a file that loads: what a run of it would log because
// the scene is not set up to work (a driver without its body collider, a rig without its head
// or hands, a teleport area with no teleportation provider), and recorded unit settings that
// would not apply when their action comes. Each is a FileError whose message names the object
// (scenes: "Player#XRCharacter: driver unit: Body collider required") or whose pointer names the
// setting (recordings). `check --strict` fails on any of them.

#include "sim/FileError.h"
#include "sim/Recording.h"

namespace engine {
class Scene;
}

namespace scenefile {
class TypeRegistry;
}

namespace sim {

class ConfigurationCheck {
public:
    // Every component's own set-up problems (Reflectable::DescribeConfigurationProblems), in
    // hierarchy order, after the object's path and the component's registered type.
    static FileErrors ForScene(const std::string& file, engine::Scene& scene,
                               const scenefile::TypeRegistry& registry);

    // setUnit units whose settings would not be read, and configureUnit settings that no unit
    // of the slot declares.
    static FileErrors ForRecording(const std::string& file, const Recording& recording,
                                   const scenefile::TypeRegistry& registry);

    // "tour.json: warning: /actions/2/unit/m_Speeed: unknown key ...".
    static std::string ToString(const FileError& warning);
};

}  // namespace sim
