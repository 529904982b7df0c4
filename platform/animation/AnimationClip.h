#pragma once
// An animation clip as the animator plays it: a length, looping, named events and the root
// motion the clip carries (the displacement of the model's root over one playback, in the
// animator's local space; zero for a clip without root motion).

#include <string>
#include <vector>

#include "tovra/platform/animation/AnimationEvent.h"

namespace animation {

class AnimationClip : public engine::Reflectable {
public:
    void DescribeSettings(engine::SettingsVisitor& settings) override {
        settings("name", name, "The name the animator plays it by.");
        settings("length", length, {"s", "Length of the clip."});
        settings("loop", loop, "Whether it starts again at its end.");
        settings("events", events, "Named operations called when playback passes their times.");
        settings("rootMotion", rootMotion, {"m", "How far the root moves over the whole clip."});
    }

    std::string name;
    float length = 1.0f;  // seconds
    bool loop = false;
    std::vector<AnimationEvent> events;
    engine::Vector3 rootMotion{0.0f};
};

}  // namespace animation
