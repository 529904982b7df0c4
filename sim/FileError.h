#pragma once
// One problem found in a file the simulator reads (scene, recording): the file, the JSON
// pointer of the offending value, or a line and column for text that is not JSON, and a plain
// sentence saying what was expected and what was found. Written as the scene loader writes its
// own, so that `check` prints both kinds alike.

#include <string>
#include <vector>

namespace sim {

struct FileError {
    std::string file;
    // "/devices/head/poses/3/time"; empty for the whole document or a parse error.
    std::string pointer;
    std::string message;
    // 1-based; set for parse errors only.
    int line = 0;
    int column = 0;

    // "tour.json: /devices/head/poses/3/time: expected ..." or "tour.json:12:5: ...".
    std::string ToString() const;
};

using FileErrors = std::vector<FileError>;

}  // namespace sim
