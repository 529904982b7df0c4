/*
 * Build() takes a snapshot of the layers' rigs, has each rig gather its constraints and binds
 * them; Evaluate(), run by AnimationUpdate(), applies those gathered constraints in layer order.
 * The snapshot in builtRigs_ links the two: Evaluate() compares it with the layer list and builds
 * first when they differ.
 */
#include "tovra/platform/animation/RigBuilder.h"

#include "tovra/platform/engine/GameObject.h"

namespace animation {

void RigBuilder::Build() {
    builtRigs_.clear();
    for (RigLayer& layer : layers) {
        // Empty layers are recorded too, so that builtRigs_ keeps one entry per layer and can be
        // compared with layers by index.
        builtRigs_.push_back(layer.rig);
        if (Rig* rig = layer.rig.Get()) {
            rig->GatherConstraints();
            for (const engine::Ref<RigConstraint>& constraint : rig->Constraints()) {
                if (constraint) {
                    constraint->Bind();
                }
            }
        }
    }
    built_ = true;
    animator_.Reset(GetGameObject().GetComponent<Animator>());
    if (Animator* animator = animator_.Get()) {
        animator->FollowWithRig(*this);
    }
}

// Compares the rigs by position, so swapping two different rigs counts as a change. A layer's
// active flag is left out because Evaluate() reads it afresh on every run.
bool RigBuilder::LayersChanged() const {
    if (builtRigs_.size() != layers.size()) {
        return true;
    }
    for (std::size_t i = 0; i < layers.size(); ++i) {
        if (!(builtRigs_[i] == layers[i].rig)) {
            return true;
        }
    }
    return false;
}

void RigBuilder::Evaluate() {
    if (!built_ || LayersChanged()) {
        Build();
    }
    for (const RigLayer& layer : layers) {
        Rig* rig = layer.rig.Get();
        if (rig == nullptr) {
            continue;
        }
        // A layer or constraint switched off is run at weight 0, which hands its bones back
        // the pose they had before it drove them.
        bool layerOn = layer.active && rig->IsActiveAndEnabled();
        float rigWeight = layerOn ? engine::maths::Clamp01(rig->weight) : 0.0f;
        for (const engine::Ref<RigConstraint>& reference : rig->Constraints()) {
            if (RigConstraint* constraint = reference.Get()) {
                constraint->Evaluate(constraint->IsActiveAndEnabled() ? rigWeight : 0.0f);
            }
        }
    }
    if (Animator* animator = animator_.Get()) {
        animator->SettleIdleGoals();
    }
}

void RigBuilder::OnEnable() {
    Build();
}

void RigBuilder::AnimationUpdate() {
    Evaluate();
}

void RigBuilder::DescribeSettings(engine::SettingsVisitor& settings) {
    settings("layers", layers);
}

}  // namespace animation
