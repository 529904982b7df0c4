#pragma once
// "Did you mean ...?" for names a file or a command line gets wrong: the known name nearest to
// an unknown one (by edits, letter case aside), when it is near enough to be what was meant.
// Used by the scene loader, the recording loader and the simulator's commands.

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace scenefile {

class NearestName {
public:
    // The candidate nearest to `wanted`, when a few edits (about one in four letters, at most
    // three) turn one into the other; the first of equally near ones.
    static std::optional<std::string> Find(std::string_view wanted,
                                           const std::vector<std::string>& candidates);

    // "; did you mean \"m_Speed\"?" to end a message with, or nothing.
    static std::string Suggestion(std::string_view wanted,
                                  const std::vector<std::string>& candidates);
};

}  // namespace scenefile
