/*
 * Formats bone poses as CSV rows in one reused buffer and hands each frame to the stream in a
 * single write; the header row goes out on construction, so it comes before the frames.
 */
#include "sim/BoneTraceWriter.h"

#include <iterator>

#include <fmt/format.h>

#include "sim/FloatText.h"

namespace sim {

// The stream is held by reference and must outlive the writer.
BoneTraceWriter::BoneTraceWriter(std::ostream& out) : out_(out) {
    rows_.reserve(8192);
    out_ << Header();
}

std::string_view BoneTraceWriter::Header() {
    return "time,frame,bone,x,y,z,qx,qy,qz,qw\n";
}

void BoneTraceWriter::WriteFrame(float time, int frame, const std::vector<BonePose>& bones) {
    rows_.clear();
    for (const BonePose& bone : bones) {
        AppendFloat(rows_, time);
        fmt::format_to(std::back_inserter(rows_), ",{},{}", frame, bone.bone);
        for (float value : {bone.position.x, bone.position.y, bone.position.z, bone.rotation.x,
                            bone.rotation.y, bone.rotation.z, bone.rotation.w}) {
            rows_ += ',';
            AppendFloat(rows_, value);
        }
        rows_ += '\n';
    }
    out_.write(rows_.data(), static_cast<std::streamsize>(rows_.size()));
}

}  // namespace sim
