#pragma once
// Builds the default playground in a scene: a floor with a wall, a ramp and a step, a teleport
// pad, an interactive cube that buzzes the controllers when used, the calibration panel with its
// ray buttons, and the scene behaviours (a text roller, random birds, a mirrored hierarchy,
// floating and waving mannequins, a hand reaching for a nearby object), plus the player rig.
// The build writes this scene as playground.json with tovra-make-playground, and tovra-sim
// embeds that file. The parts it shares with `tovra-sim new` are in SceneParts.

namespace engine {
class Scene;
}

namespace playground {

class PlaygroundBuilder {
public:
    static void Build(engine::Scene& scene);
};

}  // namespace playground
