/*
 * Reads each weight of the main renderer once per Update and hands it to the targets before moving
 * on to the next shape. Targets may have fewer shapes than the main mesh; they are matched purely
 * by index, and the first one found short is logged.
 */
#include "tovra/scene/BlendshapeSync.h"

#include <fmt/format.h>

#include "tovra/platform/engine/GameObject.h"
#include "tovra/platform/engine/Log.h"
#include "tovra/platform/engine/Scene.h"
#include "tovra/platform/engine/SettingsVisitor.h"

namespace tovra {

void BlendshapeSync::DescribeSettings(engine::SettingsVisitor& settings) {
    settings("mainObject", mainObject);
    settings("objectsToSync", objectsToSync);
}

void BlendshapeSync::Update() {
    animation::SkinnedMeshRenderer* main = mainObject.Get();
    // Without a main renderer the targets are left untouched and keep the weights they last
    // received.
    if (main == nullptr) {
        return;
    }
    // The count is read again for every shape: the mesh is shared and may change under us.
    for (int shape = 0; shape < main->SharedMesh()->BlendShapeCount(); ++shape) {
        const float weight = main->GetBlendShapeWeight(shape);
        for (const engine::Ref<animation::SkinnedMeshRenderer>& entry : objectsToSync) {
            animation::SkinnedMeshRenderer* target = entry.Get();
            if (target == nullptr) {
                continue;
            }
            // A target with fewer shapes gets the ones it has.
            if (shape >= target->SharedMesh()->BlendShapeCount()) {
                WarnShortTargetOnce(*target, main->SharedMesh()->BlendShapeCount());
                continue;
            }
            target->SetBlendShapeWeight(shape, weight);
        }
    }
}

// One flag covers the whole component, so further short targets are not named.
void BlendshapeSync::WarnShortTargetOnce(const animation::SkinnedMeshRenderer& target,
                                         int mainCount) {
    if (warnedShortTarget_) {
        return;
    }
    warnedShortTarget_ = true;
    engine::Log::Warning(fmt::format(
        "BlendshapeSync on '{0}': '{1}' has {2} blend shapes, fewer than the {3} of the main "
        "mesh; the others are not copied",
        GetScene().PathOf(GetGameObject()), GetScene().PathOf(target.GetGameObject()),
        target.SharedMesh()->BlendShapeCount(), mainCount));
}

}  // namespace tovra
