#pragma once
// One problem found in a file the simulator reads (scene, recording): the file, the JSON
// pointer of the offending value, or a line and column for text that is not JSON, and a plain
// sentence saying what was expected and what was found. Written as the scene loader writes its
// own, so that `check` prints both kinds alike.

#include <string>
#include <vector>

namespace scenefile {
struct LoadError;
}

namespace sim {

struct FileError {
    std::string file;
    // "/devices/head/poses/3/time"; empty for the whole document or a syntax error.
    std::string pointer;
    std::string message;
    // 1-based; set for problems found while parsing the text (with a pointer too when there
    // is a value to name, such as a duplicate key).
    int line = 0;
    int column = 0;

    // "tour.json: /devices/head/poses/3/time: expected ...", "tour.json:12:5: ..." or
    // "tour.json:12:5: /duration: ...".
    std::string ToString() const;

    // The scene-file layer's own form of the same.
    static FileError From(const scenefile::LoadError& error);
};

using FileErrors = std::vector<FileError>;

}  // namespace sim
