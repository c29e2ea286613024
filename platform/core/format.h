#pragma once
// Text forms of numbers and vectors as the app's log lines show them.

#include <string>

#include "platform/math/quat.h"

namespace pl {

// Up to 7 significant digits, no trailing zeros: 0.1666667, 15, -0.08, 1E+10 style for huge.
std::string toText(float v);
std::string toText(double v);
inline std::string toText(int v) {
    return std::to_string(v);
}
// "True" or "False".
inline std::string toText(bool v) {
    return v ? "True" : "False";
}
// "(1.00, 2.50, -3.00)": two decimals per component.
std::string toText(Vec3 v);
std::string toText(Vec2 v);
std::string toText(Quat q);

// Parses a whole decimal integer (optional sign, no other characters); false otherwise.
bool parseInt(std::string_view text, int& out);
// Parses a decimal float; false when the text is not a number.
bool parseFloat(std::string_view text, float& out);

}  // namespace pl
