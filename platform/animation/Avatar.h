#pragma once
// A humanoid avatar: the mapping from humanoid bones to the transforms of one model. Animators
// hold one; bone lookup gives the transform, or none when the model lacks the bone.

#include <array>
#include <cstdint>
#include <vector>

#include "tovra/platform/animation/HumanBone.h"

namespace animation {

class Avatar : public engine::Reflectable {
public:
    // The mapped transform, or nullptr when the bone is unmapped or its transform is gone.
    // Animators ask for their limbs' bones every frame: an entry found through the index as it
    // stands is given inline, anything else is left to SearchBone.
    engine::Transform* GetBone(HumanBodyBones bone) const {
        const int index = static_cast<int>(bone);
        if (index >= 0 && index < kHumanBoneCount && indexedData_ == humanBones.data() &&
            indexedSize_ == humanBones.size()) {
            const std::int16_t entry = firstEntry_[static_cast<std::size_t>(index)];
            if (entry != kUnmapped && humanBones[static_cast<std::size_t>(entry)].bone == bone) {
                return humanBones[static_cast<std::size_t>(entry)].transform.Get();
            }
        }
        return SearchBone(bone);
    }
    // Maps bone to transform (nullptr removes the mapping).
    void SetBone(HumanBodyBones bone, engine::Transform* transform);
    // Whether every bone an IK-driven humanoid needs (spine, head, arms, legs) is mapped.
    bool IsHuman() const;

    void DescribeSettings(engine::SettingsVisitor& settings) override;

    std::vector<HumanBone> humanBones;

private:
    // Where each bone's first entry was when humanBones last looked this way (its storage and
    // length): animators look bones up every frame. An entry found there is checked before it
    // is trusted; a bone not found there is searched for as before.
    static constexpr std::int16_t kUnmapped = -1;
    void IndexBones() const;
    engine::Transform* SearchBone(HumanBodyBones bone) const;
    mutable std::array<std::int16_t, kHumanBoneCount> firstEntry_{};
    mutable const HumanBone* indexedData_ = nullptr;
    mutable std::size_t indexedSize_ = ~std::size_t(0);  // nothing indexed yet
};

}  // namespace animation
