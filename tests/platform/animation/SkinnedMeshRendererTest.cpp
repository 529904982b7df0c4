/*
 * Checks that blend shape weights belong to the renderer while the shapes belong to a mesh that
 * several renderers may share. A mesh is built first and handed to the renderers, then weights are
 * set and read by index. Indices outside the mesh must change nothing, read as zero and be
 * reported a single time.
 */
#include "tovra/platform/animation/SkinnedMeshRenderer.h"

#include <gtest/gtest.h>

#include "tovra/platform/engine/Log.h"
#include "tovra/platform/engine/Scene.h"

namespace animation {
namespace {

// The order of adding gives the indices: Smile 0, Blink 1, Frown 2. Each call makes a new mesh.
std::shared_ptr<Mesh> FaceMesh() {
    auto mesh = std::make_shared<Mesh>();
    mesh->name = "Face";
    mesh->AddBlendShape("Smile");
    mesh->AddBlendShape("Blink");
    mesh->AddBlendShape("Frown");
    return mesh;
}

TEST(SkinnedMeshRenderer, WeightsRoundTripByIndexPerRendererOnASharedMesh) {
    engine::Scene scene;
    auto mesh = FaceMesh();
    auto& a = scene.CreateObject("A").AddComponent<SkinnedMeshRenderer>();
    auto& b = scene.CreateObject("B").AddComponent<SkinnedMeshRenderer>();
    a.SetSharedMesh(mesh);
    b.SetSharedMesh(mesh);
    EXPECT_EQ(a.SharedMesh(), b.SharedMesh());
    EXPECT_EQ(a.SharedMesh()->BlendShapeCount(), 3);
    EXPECT_EQ(a.SharedMesh()->GetBlendShapeIndex("Blink"), 1);
    // Names are matched with their case, and a name not found gives -1.
    EXPECT_EQ(a.SharedMesh()->GetBlendShapeIndex("blink"), -1);
    EXPECT_EQ(a.SharedMesh()->GetBlendShapeName(2), "Frown");

    const float weights[] = {0.0f, 37.5f, 100.0f};
    for (int i = 0; i < 3; ++i) {
        a.SetBlendShapeWeight(i, weights[i]);
    }
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(a.GetBlendShapeWeight(i), weights[i]);
        EXPECT_EQ(b.GetBlendShapeWeight(i), 0.0f) << "weights are per renderer";
    }
}

TEST(SkinnedMeshRenderer, IndexOutsideTheMeshReadsZeroIsIgnoredAndWarnsOnce) {
    engine::Scene scene;
    // Has to exist before the calls below, as it collects what is logged from then on.
    engine::LogCapture log;
    auto& renderer = scene.CreateObject("Body").AddComponent<SkinnedMeshRenderer>();
    EXPECT_EQ(renderer.SharedMesh()->BlendShapeCount(), 0) << "no mesh: an empty one";
    renderer.SetSharedMesh(FaceMesh());
    // With three shapes the last valid index is 2, so 3 is the first one past the end. Together
    // with -1 and the read of index 3 this makes three bad accesses, yet one message is expected.
    renderer.SetBlendShapeWeight(3, 50.0f);
    renderer.SetBlendShapeWeight(-1, 50.0f);
    EXPECT_EQ(renderer.GetBlendShapeWeight(3), 0.0f);
    EXPECT_EQ(log.Texts(), (std::vector<std::string>{
                               "SkinnedMeshRenderer on 'Body': blend shape index 3 is out of range "
                               "(its mesh has 3)"}));
    // The refused writes must not have landed on a neighbouring shape.
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(renderer.GetBlendShapeWeight(i), 0.0f);
    }
}

}  // namespace
}  // namespace animation
