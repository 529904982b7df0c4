#pragma once
// The top view of a run (x to the right, z up the page): colliders and walls, debug lines,
// the player's path, teleport jumps, interactions, start and end, a grid and a scale bar.

#include <vector>

#include "sim/DebugLineRecorder.h"
#include "sim/Drawing.h"
#include "sim/EventLog.h"
#include "sim/MapShape.h"
#include "sim/TraceHistory.h"

namespace sim {

struct MapInputs {
    const std::vector<HistoryPoint>* path = nullptr;
    const std::vector<MapShape>* shapes = nullptr;
    const std::vector<DebugLine>* debugLines = nullptr;
    const std::vector<Event>* events = nullptr;
    std::string title;
};

class MapPicture {
public:
    static Drawing Build(const MapInputs& inputs);
};

// 1, 2 or 5 times a power of ten, the nearest at or above `rough`: grid and tick spacing.
double NiceStep(double rough);

}  // namespace sim
