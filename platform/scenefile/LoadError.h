#pragma once
// One problem found while reading a scene or settings file: where (file, JSON pointer, or line
// and column for text that is not JSON) and a plain sentence saying what was expected and found.

#include <string>

namespace scenefile {

struct LoadError {
    std::string file;
    // JSON pointer of the offending value ("/objects/2/components/0/m_Speed"); empty for the
    // whole document or for a parse error.
    std::string pointer;
    std::string message;
    // Set for parse errors, where there is no value to point at; 1-based.
    int line = 0;
    int column = 0;

    // "scene.json: /objects/2/components/0/m_Speed: expected a number, got a string", or
    // "scene.json:12:5: ..." for a parse error.
    std::string ToString() const;
};

}  // namespace scenefile
