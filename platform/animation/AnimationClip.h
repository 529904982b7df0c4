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
        settings("name", name);
        settings("length", length);
        settings("loop", loop);
        settings("events", events);
        settings("rootMotion", rootMotion);
    }

    std::string name;
    float length = 1.0f;  // seconds
    bool loop = false;
    std::vector<AnimationEvent> events;
    engine::Vector3 rootMotion{0.0f};
};

}  // namespace animation
