#pragma once
// What replay.glb shows of a scene, as replay tracks: its static colliders as shapes (coloured
// by layer and surface), the interactables with a focus marker each, and the player: root, head,
// hands, body capsule, every humanoid bone of its model, each ray interactor's ray to its hit
// point and the teleport spot it aims at, and the skinned meshes of its model (an imported
// avatar's body). Used by the player binding (Bindings::describeReplay);
// after the run MarkFocus turns the focus and blur events into the markers' visibility.

#include "sim/ReplayTracks.h"

namespace engine {
class Scene;
}

namespace sim {

class EventLog;

class ReplayScene {
public:
    static void Describe(engine::Scene& scene, ReplayTracks& tracks);
    static void MarkFocus(const EventLog& events, ReplayTracks& tracks);

    // Suffix of a focus marker's node name ("Ray Cube#focus").
    static constexpr const char* kFocusSuffix = "#focus";
};

}  // namespace sim
