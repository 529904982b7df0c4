#pragma once
// The scene `tovra-sim new` writes: a floor, the interaction manager and the standard player rig
// (the playground's, made by the same parts), plus the parts asked for, as a scene file with
// comments that say what each object is for and how to go on.

#include <string>
#include <string_view>
#include <vector>

namespace playground {

struct NewScenePart {
    std::string_view name;  // as `--with` names it
    std::string_view what;
};

class NewScene {
public:
    // Every part `--with` takes, in the order they are built.
    static const std::vector<NewScenePart>& Parts();

    // The scene file's text with the named parts; false with the reason in `error` (an
    // unknown part, with the nearest known name).
    static bool Write(const std::vector<std::string>& parts, std::string& text, std::string& error);
};

}  // namespace playground
