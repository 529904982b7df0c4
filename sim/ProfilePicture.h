#pragma once
// Height over time: the feet and the head of the player, with landings and jumps marked.

#include <string>
#include <vector>

#include "sim/Drawing.h"
#include "sim/EventLog.h"
#include "sim/TraceHistory.h"

namespace sim {

class ProfilePicture {
public:
    static Drawing Build(const std::vector<HistoryPoint>& points, const std::vector<Event>& events,
                         double durationSeconds, const std::string& title);
};

}  // namespace sim
