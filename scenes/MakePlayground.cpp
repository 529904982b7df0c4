// Writes the default playground scene file: `tovra-make-playground scenes/playground.json`.

#include <cstdio>

#include "scenes/PlaygroundBuilder.h"
#include "tovra/SystemTypes.h"
#include "tovra/platform/engine/Scene.h"
#include "tovra/platform/scenefile/SceneWriter.h"
#include "tovra/platform/scenefile/TypeRegistry.h"

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: tovra-make-playground OUTPUT.json\n");
        return 2;
    }
    scenefile::TypeRegistry& registry = scenefile::TypeRegistry::Global();
    tovra::RegisterAllTypes(registry);
    engine::Scene scene;
    playground::PlaygroundBuilder::Build(scene);
    if (!scenefile::SceneWriter(registry).WriteFile(scene, argv[1])) {
        return 1;
    }
    return 0;
}
