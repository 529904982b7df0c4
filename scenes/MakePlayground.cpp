// Writes the default playground scene file from its builder: `tovra-make-playground OUTPUT`. The
// build runs it to make the playground that tovra-sim embeds.

#include <cstdio>
#include <filesystem>
#include <fstream>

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
    scenefile::SceneComments comments;
    comments.header =
        "The playground of the default run, as scenes/PlaygroundBuilder.cpp makes it (the build\n"
        "writes this file; edit the builder, not the file): a floor with a wall, a ramp and a\n"
        "step, a teleport pad, two interactive cubes whose scripts buzz both controllers, the\n"
        "calibration panel with its ray buttons, the scene behaviours, and the player rig with\n"
        "its walking, turning, motion and driver units and both hands' interactors.";
    // Written beside the output and renamed over it, so a failed run leaves no half file.
    const std::filesystem::path output = argv[1];
    const std::filesystem::path partial = output.string() + ".partial";
    {
        std::ofstream file(partial, std::ios::binary | std::ios::trunc);
        file << scenefile::SceneWriter(registry).Write(scene, comments);
        if (!file.flush()) {
            std::fprintf(stderr, "tovra-make-playground: cannot write %s\n", partial.c_str());
            return 1;
        }
    }
    std::error_code error;
    std::filesystem::rename(partial, output, error);
    if (error) {
        std::fprintf(stderr, "tovra-make-playground: cannot write %s: %s\n", output.c_str(),
                     error.message().c_str());
        return 1;
    }
    return 0;
}
