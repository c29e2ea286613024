#include "platform/core/format.h"

#include "platform/core/float_chars.h"

#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <initializer_list>

namespace pl {

namespace {

std::string significant7(double v) {
    if (std::isnan(v)) return "NaN";
    if (std::isinf(v)) return v > 0 ? "Infinity" : "-Infinity";
    char buf[64];
    std::snprintf(buf, sizeof buf, "%.7g", v);
    std::string s = buf;
    // %g may print "-0"; the app's text never shows a negative zero.
    if (s == "-0") s = "0";
    auto e = s.find('e');
    if (e != std::string::npos) {
        // 1e+10 -> 1E+10, as the app's logs have it.
        s[e] = 'E';
        // Drop a leading zero of the exponent: E+07 -> E+07 stays two digits.
    }
    return s;
}

std::string fixed2(float v) {
    char buf[64];
    std::snprintf(buf, sizeof buf, "%.2f", static_cast<double>(v));
    if (std::strcmp(buf, "-0.00") == 0) return "0.00";
    return buf;
}

}  // namespace

std::string toText(float v) {
    return significant7(static_cast<double>(v));
}
std::string toText(double v) {
    return significant7(v);
}

namespace {

// The parts in brackets, comma-separated. Appended one by one: GCC 12 warns falsely about
// overlapping copies in a chain of operator+ on strings.
std::string bracketed(std::initializer_list<float> parts) {
    std::string out = "(";
    for (const float part : parts) {
        if (out.size() > 1) out += ", ";
        out += fixed2(part);
    }
    out += ')';
    return out;
}

}  // namespace

std::string toText(Vec3 v) {
    return bracketed({v.x, v.y, v.z});
}
std::string toText(Vec2 v) {
    return bracketed({v.x, v.y});
}
std::string toText(Quat q) {
    return bracketed({q.x, q.y, q.z, q.w});
}

bool parseInt(std::string_view text, int& out) {
    if (text.empty()) return false;
    const char* b = text.data();
    const char* e = b + text.size();
    if (*b == '+') ++b;
    auto r = std::from_chars(b, e, out);
    return r.ec == std::errc() && r.ptr == e;
}

bool parseFloat(std::string_view text, float& out) {
    if (text.empty()) return false;
    const char* b = text.data();
    const char* e = b + text.size();
    if (*b == '+') ++b;
    auto r = floatFromChars(b, e, out);
    return r.ec == std::errc() && r.ptr == e;
}

}  // namespace pl
