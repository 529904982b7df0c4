#pragma once
// bones.csv (tovra-sim run --bones): every humanoid bone of the player's model after every
// frame, one row a bone: time, frame, bone (its humanoid name), world position (m) and world
// rotation as a unit quaternion (x, y, z, w), floats in shortest round-trip text.

#include <ostream>
#include <string>
#include <vector>

#include "sim/TraceSource.h"

namespace sim {

class BoneTraceWriter {
public:
    explicit BoneTraceWriter(std::ostream& out);

    void WriteFrame(float time, int frame, const std::vector<BonePose>& bones);

    static std::string_view Header();

private:
    std::ostream& out_;
    std::string rows_;
};

}  // namespace sim
