#pragma once
// trace.csv: a header line, then one row a frame (time, frame, the player's root position and
// velocity, feet height, grounded, motion height, yaw/pitch/roll, head and hand positions),
// floats in shortest round-trip text, grounded as 1 or 0. Hashes the bytes as it writes them,
// for the summary's trace_sha256.

#include <array>
#include <cstdint>
#include <ostream>
#include <string>

#include "sim/FloatText.h"
#include "sim/Sha256.h"
#include "sim/TraceSource.h"

namespace sim {

class TraceWriter {
public:
    explicit TraceWriter(std::ostream& out);

    void WriteRow(float time, int frame, const TraceSample& sample);

    std::string Sha256Hex() { return hash_.HexDigest(); }

    static std::string_view Header();
    static std::string Row(float time, int frame, const TraceSample& sample);

    // A float column's last number and its text.
    struct ColumnText {
        std::uint32_t bits = 0;
        // -1 until the column has a number.
        int length = -1;
        char text[kFloatTextMaximum];
    };

    // Every float column after the time.
    static constexpr std::size_t kFloatColumns = 29;
    using Columns = std::array<ColumnText, kFloatColumns>;

private:
    void Emit(std::string_view bytes);

    std::ostream& out_;
    Sha256 hash_;
    Columns columns_;
};

}  // namespace sim
