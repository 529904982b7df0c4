#pragma once
// Copies every blend-shape weight of one skinned mesh onto other skinned meshes, by index,
// every frame (the targets are expected to carry the same shapes in the same order). The
// engine calls Update.

#include <vector>

#include "tovra/platform/animation/SkinnedMeshRenderer.h"
#include "tovra/platform/engine/Component.h"

namespace tovra {

class BlendshapeSync : public engine::Component {
public:
    engine::Ref<animation::SkinnedMeshRenderer> mainObject;                  // may be left empty
    std::vector<engine::Ref<animation::SkinnedMeshRenderer>> objectsToSync;  // entries may be empty

    void DescribeSettings(engine::SettingsVisitor& settings) override;
    void Update() override;

private:
    void WarnShortTargetOnce(const animation::SkinnedMeshRenderer& target, int mainCount);

    bool warnedShortTarget_ = false;
};

}  // namespace tovra
