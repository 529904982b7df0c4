#include "tovra/platform/animation/PoseStream.h"

#include <algorithm>
#include <cstring>

#include "tovra/platform/engine/Scene.h"

namespace animation {

namespace {

// Bit for bit, in two words: a call to memcmp would cost more than the comparing.
static_assert(sizeof(engine::Quaternion) == 2 * sizeof(std::uint64_t));
bool SameBits(const engine::Quaternion& a, const engine::Quaternion& b) {
    std::uint64_t first[2];
    std::uint64_t second[2];
    std::memcpy(first, &a, sizeof first);
    std::memcpy(second, &b, sizeof second);
    return first[0] == second[0] && first[1] == second[1];
}

// Equal part by part, as glm's == has it (a NaN never, 0 and -0 alike), four parts at once:
// Begin compares a bone's pose with what was written and what it started from, every bone
// every frame, and part by part that was a compare and a branch for each of 14 floats.
typedef float Lanes __attribute__((vector_size(16)));
typedef std::int32_t LaneMask __attribute__((vector_size(16)));

Lanes Load(const engine::Vector3& v) {
    return Lanes{v.x, v.y, v.z, 0.0f};
}

Lanes Load(const engine::Quaternion& q) {
    static_assert(sizeof(engine::Quaternion) == sizeof(Lanes));
    Lanes lanes;
    std::memcpy(&lanes, &q, sizeof lanes);
    return lanes;
}

bool AllEqual(Lanes a, Lanes b) {
    const LaneMask equal = a == b;
    std::uint64_t halves[2];
    std::memcpy(halves, &equal, sizeof halves);
    return (halves[0] & halves[1]) == ~std::uint64_t(0);
}

template <class Value>
bool Same(const Value& a, const Value& b) {
    return AllEqual(Load(a), Load(b));
}

}  // namespace

// The slot is looked at where Begin and End are; the index, seldom needed, out of line.
inline PoseStream::Entry* PoseStream::Find(const engine::Transform& bone, Slot* slot) {
    if (slot != nullptr && slot->entry < entries_.size() &&
        entries_[slot->entry].bone.Get() == &bone) [[likely]] {
        return &entries_[slot->entry];
    }
    return LookUp(bone, slot);
}

PoseStream::Entry* PoseStream::LookUp(const engine::Transform& bone, Slot* slot) {
    auto found = index_.find(&bone);
    if (found == index_.end()) {
        return nullptr;
    }
    Entry& entry = entries_[found->second];
    // A bone destroyed this frame keeps its entry until the frame ends, but is no longer it.
    if (entry.bone.Get() != &bone) {
        return nullptr;
    }
    if (slot != nullptr) {
        slot->entry = found->second;
    }
    return &entry;
}

bool PoseStream::Begin(engine::Transform& bone, Slot* slot, Handover* handover) {
    if (handover != nullptr) {
        handover->owed = false;
    }
    Entry* entry = Find(bone, slot);
    if (entry == nullptr) {
        index_[&bone] = entries_.size();
        if (slot != nullptr) {
            slot->entry = entries_.size();
        }
        entries_.emplace_back();
        entry = &entries_.back();
        entry->bone.Reset(&bone);
    } else if (entry->frame == frame_) {
        return false;  // an earlier writer of this frame began it
    }
    // Writing a pose that is already there would still mark the bone moved.
    const bool basePositionWritten = Same(entry->writtenPosition, entry->basePosition);
    bool changedByPass = !basePositionWritten || !Same(entry->writtenRotation, entry->baseRotation);
    if (entry->written && changedByPass && Same(bone.LocalPosition(), entry->writtenPosition) &&
        Same(bone.LocalRotation(), entry->writtenRotation)) {
        if (basePositionWritten) {
            // IK turns bones, it seldom moves them.
            if (handover != nullptr) {
                handover->owed = true;
                handover->given = entry->baseRotation;
                // As SetLocalRotation would hold it. Compared bit for bit: a zero's sign
                // matters to the result.
                if (!SameBits(entry->handedRotation, entry->baseRotation)) {
                    entry->handedRotation = entry->baseRotation;
                    entry->handedNormalised = glm::normalize(entry->baseRotation);
                }
                handover->held = entry->handedNormalised;
                entry->basePosition = bone.LocalPosition();
                entry->baseRotation = handover->held;
                entry->frame = frame_;
                entry->written = false;
                return true;
            }
            bone.SetLocalRotation(entry->baseRotation);
        } else {
            bone.SetLocalPositionAndRotation(entry->basePosition, entry->baseRotation);
        }
    }
    entry->basePosition = bone.LocalPosition();
    entry->baseRotation = bone.LocalRotation();
    entry->frame = frame_;
    entry->written = false;
    return true;
}

void PoseStream::EndLookedUp(engine::Transform& bone, Slot* slot) {
    if (Entry* entry = LookUp(bone, slot)) {
        Record(*entry, bone);
    }
}

void PoseStream::EndOfFrame() {
    ++frame_;
    // Bones go only with their objects, and every object destroyed changes the scene's
    // hierarchy version: while it stays, every entry's bone is still there, and the entries of
    // a scene of many players are not all looked at again.
    const std::uint64_t hierarchy = GetScene().HierarchyVersion();
    if (hierarchy == hierarchyLooked_) {
        return;
    }
    hierarchyLooked_ = hierarchy;
    if (std::erase_if(entries_, [](const Entry& entry) { return entry.bone.Get() == nullptr; }) ==
        0) {
        return;
    }
    index_.clear();
    for (std::size_t i = 0; i < entries_.size(); ++i) {
        index_[entries_[i].bone.Get()] = i;
    }
}

}  // namespace animation
