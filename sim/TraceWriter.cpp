#include "sim/TraceWriter.h"

#include <iterator>

#include <fmt/format.h>

#include "sim/FloatText.h"

namespace sim {

namespace {

void AppendField(std::string& out, float value) {
    out += ',';
    AppendFloat(out, value);
}

void AppendVector(std::string& out, engine::Vector3 value) {
    AppendField(out, value.x);
    AppendField(out, value.y);
    AppendField(out, value.z);
}

void AppendRow(std::string& out, float time, int frame, const TraceSample& sample) {
    AppendFloat(out, time);
    fmt::format_to(std::back_inserter(out), ",{}", frame);
    AppendVector(out, sample.rootPosition);
    AppendVector(out, sample.rootVelocity);
    AppendField(out, sample.feetHeight);
    out += sample.grounded ? ",1" : ",0";
    AppendField(out, sample.motionHeight);
    AppendField(out, sample.yaw);
    AppendField(out, sample.pitch);
    AppendField(out, sample.roll);
    AppendVector(out, sample.headPosition);
    AppendVector(out, sample.leftHandPosition);
    AppendVector(out, sample.rightHandPosition);
    AppendField(out, sample.bodyHeight);
    AppendField(out, sample.bodyYaw);
    AppendField(out, sample.drag);
    AppendVector(out, sample.moveDirection);
    AppendVector(out, sample.inputDirection);
    out += '\n';
}

}  // namespace

TraceWriter::TraceWriter(std::ostream& out) : out_(out) {
    row_.reserve(512);
    Emit(Header());
}

std::string_view TraceWriter::Header() {
    return "time,frame,root_x,root_y,root_z,velocity_x,velocity_y,velocity_z,feet_y,grounded,"
           "motion_height,yaw,pitch,roll,head_x,head_y,head_z,left_x,left_y,left_z,right_x,"
           "right_y,right_z,body_height,body_yaw,drag,move_x,move_y,move_z,input_x,input_y,"
           "input_z\n";
}

std::string TraceWriter::Row(float time, int frame, const TraceSample& sample) {
    std::string row;
    AppendRow(row, time, frame, sample);
    return row;
}

void TraceWriter::WriteRow(float time, int frame, const TraceSample& sample) {
    row_.clear();
    AppendRow(row_, time, frame, sample);
    Emit(row_);
}

void TraceWriter::Emit(std::string_view bytes) {
    out_.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    hash_.Update(bytes);
}

}  // namespace sim
