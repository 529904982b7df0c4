#include "tovra/platform/animation/PoseStream.h"

#include <algorithm>

namespace animation {

PoseStream::Entry* PoseStream::Find(const engine::Transform& bone) {
    for (Entry& entry : entries_) {
        if (entry.bone.Get() == &bone) {
            return &entry;
        }
    }
    return nullptr;
}

void PoseStream::Begin(engine::Transform& bone) {
    Entry* entry = Find(bone);
    if (entry == nullptr) {
        entries_.emplace_back();
        entry = &entries_.back();
        entry->bone.Reset(&bone);
    } else if (entry->frame == frame_) {
        return;  // an earlier writer of this frame began it
    }
    // Writing a pose that is already there would still mark the bone moved.
    bool changedByPass = entry->writtenPosition != entry->basePosition ||
                         entry->writtenRotation != entry->baseRotation;
    if (entry->written && changedByPass && bone.LocalPosition() == entry->writtenPosition &&
        bone.LocalRotation() == entry->writtenRotation) {
        bone.SetLocalPositionAndRotation(entry->basePosition, entry->baseRotation);
    }
    entry->basePosition = bone.LocalPosition();
    entry->baseRotation = bone.LocalRotation();
    entry->frame = frame_;
    entry->written = false;
}

void PoseStream::End(engine::Transform& bone) {
    if (Entry* entry = Find(bone)) {
        entry->writtenPosition = bone.LocalPosition();
        entry->writtenRotation = bone.LocalRotation();
        entry->written = true;
    }
}

void PoseStream::EndOfFrame() {
    ++frame_;
    std::erase_if(entries_, [](const Entry& entry) { return entry.bone.Get() == nullptr; });
}

}  // namespace animation
