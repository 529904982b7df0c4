#pragma once
// Number text for the simulator's outputs: a float's shortest text that reads back to the same
// float, so outputs are exact and identical from run to run. JSON has no NaN or infinity; they
// are written as null there.

#include <string>

#include "tovra/platform/engine/Maths.h"

namespace sim {

// The longest such text: a sign, 16 digits of a whole number below 10^16, and room to spare.
constexpr int kFloatTextMaximum = 24;
// Writes the text at `out`; returns where it ends.
char* WriteFloat(char* out, float value);
void AppendFloat(std::string& out, float value);
void AppendJsonFloat(std::string& out, float value);
// [x,y,z] with JSON floats.
void AppendJsonVector(std::string& out, engine::Vector3 value);
// A JSON string literal with quotes and escapes.
void AppendJsonString(std::string& out, std::string_view text);

std::string FloatText(float value);

// `value` with `decimals` digits after the point (0 to 3), rounded from its exact binary value
// to the nearest, ties to even: fmt's "{:.2f}" and printf's "%.2f", without their cost.
void AppendFixed(std::string& out, double value, int decimals);

}  // namespace sim
