// libFuzzer entry for the avatar importer: arbitrary bytes as a .glb, .vrm or self-contained
// .gltf. A refused file must leave nothing in the scene; an accepted one must stand every bone
// and every vertex at a finite place. Build with the fuzz preset and run:
// build/fuzz/fuzz/avatar_importer_fuzz -dict=fuzz/avatar_importer.dict build/fuzz/avatar_corpus

#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <span>
#include <vector>

#include "tovra/platform/animation/Animator.h"
#include "tovra/platform/animation/AvatarImporter.h"
#include "tovra/platform/animation/SkinnedMeshRenderer.h"
#include "tovra/platform/engine/Scene.h"

namespace {

bool Finite(engine::Vector3 v) {
    return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z);
}

[[noreturn]] void Fail(const char* what) {
    std::fprintf(stderr, "avatar importer: %s\n", what);
    std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    engine::Scene scene;
    const animation::AvatarImport import = animation::AvatarImporter::ImportBytes(
        scene, std::span<const unsigned char>(data, size), "fuzz.glb");
    if (!import.Ok()) {
        if (scene.ObjectCount() != 0) {
            Fail("a refused file left objects behind");
        }
        if (import.error.message.empty()) {
            Fail("a refused file has no message");
        }
        return 0;
    }
    if (!(import.eyeHeight > 0.0f) || !std::isfinite(import.eyeHeight)) {
        Fail("the eye height is not a positive number");
    }
    for (int bone = 0; bone < animation::kHumanBoneCount; ++bone) {
        const engine::Transform* transform =
            import.model->GetBoneTransform(static_cast<animation::HumanBodyBones>(bone));
        if (transform != nullptr && !Finite(transform->Position())) {
            Fail("a bone stands at a place that is not finite");
        }
    }
    std::vector<engine::Vector3> vertices;
    for (const animation::SkinnedMeshRenderer* renderer : import.renderers) {
        renderer->BakeMesh(vertices);
        for (const engine::Vector3& vertex : vertices) {
            if (!Finite(vertex)) {
                Fail("a vertex stands at a place that is not finite");
            }
        }
    }
    return 0;
}
