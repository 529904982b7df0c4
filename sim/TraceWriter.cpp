#include "sim/TraceWriter.h"

#include <cstring>

#include <fmt/compile.h>
#include <fmt/format.h>

#include "sim/FloatText.h"

namespace sim {

namespace {

// A row's text is written straight into a buffer of this size: 31 floats and a frame number,
// each with its comma, never come near it (a float's text is copied with its whole room).
constexpr std::size_t kRowMaximum = 32 * (kFloatTextMaximum + 1) + 2;

// Writes a row's fields into its buffer. Most numbers of a row are those of the row before to
// the bit (a player standing still, no input, level pitch and roll): their text is copied from
// the column's last one instead of being found again.
class RowText {
public:
    RowText(char* out, TraceWriter::ColumnText* columns, std::size_t count)
        : out_(out), column_(columns), end_(columns + count) {}

    void Time(float time) { out_ = WriteFloat(out_, time); }
    void Frame(int frame) {
        *out_++ = ',';
        out_ = fmt::format_to(out_, FMT_COMPILE("{}"), frame);
    }
    void Flag(bool value) {
        *out_++ = ',';
        *out_++ = value ? '1' : '0';
    }
    void Field(float value) {
        *out_++ = ',';
        if (column_ == end_) {  // a column more than the rows keep
            out_ = WriteFloat(out_, value);
            return;
        }
        TraceWriter::ColumnText& column = *column_++;
        std::uint32_t bits;
        std::memcpy(&bits, &value, sizeof bits);
        if (column.length < 0 || bits != column.bits) {
            column.bits = bits;
            column.length = static_cast<int>(WriteFloat(column.text, value) - column.text);
        }
        // The whole room, so that the copy has one size; the row's buffer has it to spare.
        std::memcpy(out_, column.text, sizeof column.text);
        out_ += column.length;
    }
    void Vector(engine::Vector3 value) {
        Field(value.x);
        Field(value.y);
        Field(value.z);
    }
    char* End() {
        *out_++ = '\n';
        return out_;
    }

private:
    char* out_;
    TraceWriter::ColumnText* column_;
    TraceWriter::ColumnText* end_;
};

// The row's text at `out`, with `columns` the last text of each float column after the time;
// returns where it ends.
template <std::size_t kCount>
char* WriteRowText(char* out, std::array<TraceWriter::ColumnText, kCount>& columns, float time,
                   int frame, const TraceSample& sample) {
    RowText row(out, columns.data(), kCount);
    row.Time(time);
    row.Frame(frame);
    row.Vector(sample.rootPosition);
    row.Vector(sample.rootVelocity);
    row.Field(sample.feetHeight);
    row.Flag(sample.grounded);
    row.Field(sample.motionHeight);
    row.Field(sample.yaw);
    row.Field(sample.pitch);
    row.Field(sample.roll);
    row.Vector(sample.headPosition);
    row.Vector(sample.leftHandPosition);
    row.Vector(sample.rightHandPosition);
    row.Field(sample.bodyHeight);
    row.Field(sample.bodyYaw);
    row.Field(sample.drag);
    row.Vector(sample.moveDirection);
    row.Vector(sample.inputDirection);
    return row.End();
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
    Columns columns;
    return std::string(text, WriteRowText(text, columns, time, frame, sample));
}

void TraceWriter::WriteRow(float time, int frame, const TraceSample& sample) {
    char text[kRowMaximum];
    Emit(std::string_view(
        text, static_cast<std::size_t>(WriteRowText(text, columns_, time, frame, sample) - text)));
}

void TraceWriter::Emit(std::string_view bytes) {
    out_.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    hash_.Update(bytes);
}

}  // namespace sim
