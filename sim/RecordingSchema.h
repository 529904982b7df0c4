#pragma once
// The JSON Schema (draft-07) of recording files (sim/RECORDING.md): devices with their poses,
// buttons, axes and connections, and the timed actions, with the units an action puts into a
// slot checked against the same type definitions as scene files. Built from the tables the
// recording loader reads names from and from the type catalogue.

#include <nlohmann/json.hpp>

namespace scenefile {
class TypeCatalogue;
}

namespace sim {

class RecordingSchema {
public:
    static nlohmann::ordered_json Build(const scenefile::TypeCatalogue& catalogue);
};

}  // namespace sim
