#pragma once
// The pose each driven bone starts the animation pass from. No clip writes bones here, so
// without this a blend weight below 1 would creep toward its goal frame after frame. Every
// writer of the animation pass (the animator's IK goals, rig constraints) calls Begin before it
// moves a bone and End after: the first Begin of a frame puts back the pose the bone had before
// the pass drove it, unless something else (a scene behaviour, a test) moved the bone since the
// pass left it; later writers in the same frame build on what the earlier ones wrote.

#include <cstdint>
#include <unordered_map>
#include <vector>

#include "tovra/platform/engine/Object.h"
#include "tovra/platform/engine/SceneSystem.h"
#include "tovra/platform/engine/Transform.h"

namespace animation {

class PoseStream : public engine::SceneSystem {
public:
    using SceneSystem::SceneSystem;

    // Where a writer last found a bone's entry: a writer that drives the same bones every frame
    // keeps one per bone, and the entry is found there without a lookup while it is still it.
    struct Slot {
        std::size_t entry = ~std::size_t(0);
    };

    // The turn a writer takes over from Begin instead of having it written first: a bone that
    // the writer turns anyway is then written once, with the same value.
    struct Handover {
        bool owed = false;
        // What Begin would have handed to SetLocalRotation, and what the bone then holds.
        engine::Quaternion given{1, 0, 0, 0};
        engine::Quaternion held{1, 0, 0, 0};
    };

    // True when this call began the bone's frame (no writer of this frame had before it). A
    // writer that began the bone so and then left it alone need not call End: the pose the bone
    // starts the next frame from is the same either way.
    //
    // With a handover, a pose put back that differs from the bone's only in its rotation is not
    // written: Begin sets handover->owed, and the writer must give the bone that rotation (or
    // write one of its own) before anything reads the bone.
    bool Begin(engine::Transform& bone, Slot* slot = nullptr, Handover* handover = nullptr);
    // Inline for an entry found through the slot, as every writer's is after its first frame.
    void End(engine::Transform& bone, Slot* slot = nullptr) {
        if (slot != nullptr && slot->entry < entries_.size() &&
            entries_[slot->entry].bone.Get() == &bone) [[likely]] {
            Record(entries_[slot->entry], bone);
            return;
        }
        EndLookedUp(bone, slot);
    }

    // Whether a writer began the bone this frame, looked up through its slot alone.
    bool BegunThisFrame(const engine::Transform& bone, const Slot& slot) const {
        return slot.entry < entries_.size() && entries_[slot.entry].frame == frame_ &&
               entries_[slot.entry].bone.Get() == &bone;
    }

    void EndOfFrame() override;

private:
    struct Entry {
        engine::Ref<engine::Transform> bone;
        engine::Vector3 basePosition{0.0f};
        engine::Quaternion baseRotation{1, 0, 0, 0};
        engine::Vector3 writtenPosition{0.0f};
        engine::Quaternion writtenRotation{1, 0, 0, 0};
        // The last base rotation handed over and what normalising it gave: a bone is handed the
        // same one frame after frame, and the solve that starts from it need not wait for it.
        engine::Quaternion handedRotation{1, 0, 0, 0};
        engine::Quaternion handedNormalised{1, 0, 0, 0};
        std::uint64_t frame = 0;
        bool written = false;
    };

    static void Record(Entry& entry, const engine::Transform& bone) {
        entry.writtenPosition = bone.LocalPosition();
        entry.writtenRotation = bone.LocalRotation();
        entry.written = true;
    }
    void EndLookedUp(engine::Transform& bone, Slot* slot);
    Entry* Find(const engine::Transform& bone, Slot* slot);
    [[gnu::noinline]] Entry* LookUp(const engine::Transform& bone, Slot* slot);

    std::vector<Entry> entries_;
    // Where each bone's entry is: every writer of every bone asks, every frame.
    std::unordered_map<const engine::Transform*, std::size_t> index_;
    std::uint64_t frame_ = 1;
    // The scene's hierarchy version when the entries were last looked through for bones gone.
    std::uint64_t hierarchyLooked_ = ~std::uint64_t(0);
};

}  // namespace animation
