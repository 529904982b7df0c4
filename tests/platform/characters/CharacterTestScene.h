#pragma once
// A scene with characters for the framework's tests: frames are stepped at a fixed delta, and a
// character is set up (units swapped, settings changed) before it is created, as a loaded scene
// would be.

#include <functional>

#include "tovra/platform/characters/Character.h"
#include "tovra/platform/characters/UnitMotionController.h"
#include "tovra/platform/engine/Scene.h"

namespace characters_test {

class CharacterTestScene {
public:
    explicit CharacterTestScene(float frameDelta = 0.02f) : frameDelta_(frameDelta) {}

    characters::Character& AddCharacter(
        const std::function<void(characters::Character&)>& setup = {},
        const char* name = "Character") {
        engine::GameObject& object = scene.CreateObject(name);
        auto batch = scene.BatchCreation();
        auto& character = object.AddComponent<characters::Character>();
        if (setup) {
            setup(character);
        }
        return character;
    }

    void Step(int frames = 1) {
        for (int i = 0; i < frames; ++i) {
            scene.Step(frameDelta_);
        }
    }

    static characters::UnitMotionController& MotionOf(characters::Character& character) {
        return static_cast<characters::UnitMotionController&>(*character.Motion());
    }

    engine::Scene scene;

private:
    float frameDelta_;
};

}  // namespace characters_test
