/*
 * Looks up, edits and checks the bone entries kept in humanBones. Lookups go through a small index
 * of positions, which SearchBone rebuilds when the list's storage or length has changed; SetBone
 * edits the list alone and leaves the refresh to the next lookup.
 */
#include "tovra/platform/animation/Avatar.h"

#include <algorithm>

namespace animation {

// Walks from the back so that the lowest position is written last and wins: with Head at entries 3
// and 7, 3 overwrites 7, the same one a scan from the front finds. Positions from 0x7fff up stay
// out of the index and are left to that scan.
void Avatar::IndexBones() const {
    firstEntry_.fill(kUnmapped);
    for (std::size_t i = humanBones.size(); i-- > 0;) {
        int bone = static_cast<int>(humanBones[i].bone);
        if (bone >= 0 && bone < kHumanBoneCount && i < 0x7fff) {
            firstEntry_[static_cast<std::size_t>(bone)] = static_cast<std::int16_t>(i);
        }
    }
    indexedData_ = humanBones.data();
    indexedSize_ = humanBones.size();
}

engine::Transform* Avatar::SearchBone(HumanBodyBones bone) const {
    int index = static_cast<int>(bone);
    if (index >= 0 && index < kHumanBoneCount) {
        if (indexedData_ != humanBones.data() || indexedSize_ != humanBones.size()) {
            IndexBones();
        }
        std::int16_t entry = firstEntry_[static_cast<std::size_t>(index)];
        // An entry's bone can be edited in place without changing storage or length, so it is
        // compared before use; a mismatch falls through to the scan.
        if (entry != kUnmapped && humanBones[static_cast<std::size_t>(entry)].bone == bone) {
            return humanBones[static_cast<std::size_t>(entry)].transform.Get();
        }
    }
    for (const HumanBone& entry : humanBones) {
        if (entry.bone == bone) {
            return entry.transform.Get();
        }
    }
    return nullptr;
}

void Avatar::SetBone(HumanBodyBones bone, engine::Transform* transform) {
    auto found = std::find_if(humanBones.begin(), humanBones.end(),
                              [bone](const HumanBone& entry) { return entry.bone == bone; });
    if (transform == nullptr) {
        if (found != humanBones.end()) {
            humanBones.erase(found);
        }
        return;
    }
    if (found != humanBones.end()) {
        found->transform.Reset(transform);
        return;
    }
    humanBones.emplace_back(bone, transform);
}

bool Avatar::IsHuman() const {
    using B = HumanBodyBones;
    static constexpr B kRequired[] = {
        B::Hips,         B::Spine,         B::Head,          B::LeftUpperArm,  B::LeftLowerArm,
        B::LeftHand,     B::RightUpperArm, B::RightLowerArm, B::RightHand,     B::LeftUpperLeg,
        B::LeftLowerLeg, B::LeftFoot,      B::RightUpperLeg, B::RightLowerLeg, B::RightFoot};
    return std::all_of(std::begin(kRequired), std::end(kRequired),
                       [this](B bone) { return GetBone(bone) != nullptr; });
}

void Avatar::DescribeSettings(engine::SettingsVisitor& settings) {
    settings("humanBones", humanBones, "Which object is which humanoid bone.");
}

}  // namespace animation
