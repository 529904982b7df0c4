#include "sim/TraceWriter.h"

#include <fmt/compile.h>
#include <fmt/format.h>

#include "sim/FloatText.h"

namespace sim {

namespace {

// A row's text is written straight into a buffer of this size: 31 floats and a frame number,
// each with its comma, never come near it.
constexpr std::size_t kRowMaximum = 32 * (kFloatTextMaximum + 1) + 2;

char* WriteField(char* out, float value) {
    *out++ = ',';
    return WriteFloat(out, value);
}

char* WriteVector(char* out, engine::Vector3 value) {
    out = WriteField(out, value.x);
    out = WriteField(out, value.y);
    return WriteField(out, value.z);
}

char* WriteFrame(char* out, int frame) {
    *out++ = ',';
    return fmt::format_to(out, FMT_COMPILE("{}"), frame);
}

// The row's text at `out`; returns where it ends.
char* WriteRowText(char* out, float time, int frame, const TraceSample& sample) {
    out = WriteFloat(out, time);
    out = WriteFrame(out, frame);
    out = WriteVector(out, sample.rootPosition);
    out = WriteVector(out, sample.rootVelocity);
    out = WriteField(out, sample.feetHeight);
    *out++ = ',';
    *out++ = sample.grounded ? '1' : '0';
    out = WriteField(out, sample.motionHeight);
    out = WriteField(out, sample.yaw);
    out = WriteField(out, sample.pitch);
    out = WriteField(out, sample.roll);
    out = WriteVector(out, sample.headPosition);
    out = WriteVector(out, sample.leftHandPosition);
    out = WriteVector(out, sample.rightHandPosition);
    out = WriteField(out, sample.bodyHeight);
    out = WriteField(out, sample.bodyYaw);
    out = WriteField(out, sample.drag);
    out = WriteVector(out, sample.moveDirection);
    out = WriteVector(out, sample.inputDirection);
    *out++ = '\n';
    return out;
}

}  // namespace

TraceWriter::TraceWriter(std::ostream& out) : out_(out) {
    Emit(Header());
}

std::string_view TraceWriter::Header() {
    return "time,frame,root_x,root_y,root_z,velocity_x,velocity_y,velocity_z,feet_y,grounded,"
           "motion_height,yaw,pitch,roll,head_x,head_y,head_z,left_x,left_y,left_z,right_x,"
           "right_y,right_z,body_height,body_yaw,drag,move_x,move_y,move_z,input_x,input_y,"
           "input_z\n";
}

std::string TraceWriter::Row(float time, int frame, const TraceSample& sample) {
    char text[kRowMaximum];
    return std::string(text, WriteRowText(text, time, frame, sample));
}

void TraceWriter::WriteRow(float time, int frame, const TraceSample& sample) {
    char text[kRowMaximum];
    Emit(std::string_view(
        text, static_cast<std::size_t>(WriteRowText(text, time, frame, sample) - text)));
}

void TraceWriter::Emit(std::string_view bytes) {
    out_.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    hash_.Update(bytes);
}

}  // namespace sim
