#pragma once
// Registers the scene behaviours (hierarchy mirroring, activation sequences, procedural
// animation) and their entry records with the scene-file type registry; the simulator and the
// scene loader's users call it once at start-up.

namespace scenefile {
class TypeRegistry;
}

namespace tovra {

void RegisterSceneBehaviourTypes(scenefile::TypeRegistry& registry);

}  // namespace tovra
