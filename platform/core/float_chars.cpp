/*
 * Parses floating-point text under the std::from_chars contract, for float and double. On an older
 * libc++, scanNumber measures how much of the text is a valid number, then parse hands just that
 * prefix to strtod and maps the outcome to from_chars error codes. Elsewhere the overloads forward
 * to the standard function.
 */
#include "platform/core/float_chars.h"

#include <cerrno>
#include <cmath>
#include <cstdlib>
#include <string>

namespace pl {

#if defined(_LIBCPP_VERSION) && _LIBCPP_VERSION < 170000
namespace {

// The longest prefix of [first, last) that std::from_chars's general format accepts: an
// optional '-', digits with one optional '.', an optional exponent; or inf / infinity / nan.
const char* scanNumber(const char* first, const char* last) {
    const char* p = first;
    if (p != last && *p == '-') ++p;
    auto lower = [](char c) { return static_cast<char>(c | 0x20); };
    auto word = [&](const char* w) {
        const char* q = p;
        for (; *w; ++w, ++q)
            if (q == last || lower(*q) != *w) return static_cast<const char*>(nullptr);
        return q;
    };
    // The longer word goes first: testing inf first would stop after three letters of infinity.
    if (const char* q = word("infinity")) return q;
    if (const char* q = word("inf")) return q;
    if (const char* q = word("nan")) return q;
    int digits = 0;
    while (p != last && *p >= '0' && *p <= '9')
        ++p, ++digits;
    if (p != last && *p == '.') {
        ++p;
        while (p != last && *p >= '0' && *p <= '9')
            ++p, ++digits;
    }
    // A lone '-' or '.' has no digits; returning first makes parse report invalid_argument.
    if (digits == 0) return first;
    if (p != last && (*p == 'e' || *p == 'E')) {
        const char* e = p + 1;
        if (e != last && (*e == '+' || *e == '-')) ++e;
        const char* d = e;
        while (e != last && *e >= '0' && *e <= '9')
            ++e;
        // The exponent counts only if it has digits: 2e+ is read as 2, with e+ left over.
        if (e != d) p = e;
    }
    return p;
}

template <typename T>
std::from_chars_result parse(const char* first, const char* last, T& value) {
    // The scan keeps strtod from taking more than from_chars would: 0x10 gives 0 and stops at the
    // x.
    const char* end = scanNumber(first, last);
    if (end == first) return {first, std::errc::invalid_argument};
    const std::string text(first, end);  // strtod needs a terminated string
    errno = 0;
    char* stop = nullptr;
    const double d = std::strtod(text.c_str(), &stop);
    // strtod may set ERANGE on underflow too, so isinf singles out overflow; a written inf does
    // not set it and is accepted.
    const bool overflowDouble = errno == ERANGE && std::isinf(d);
    // 1e39 fits a double but not a float. On failure value stays untouched.
    const bool overflowFloat = sizeof(T) < sizeof(double) && std::isfinite(d) &&
                               std::fabs(d) > 3.4028234663852886e38;
    if (overflowDouble || overflowFloat) return {end, std::errc::result_out_of_range};
    value = static_cast<T>(d);
    return {first + (stop - text.c_str()), std::errc()};
}

}  // namespace

std::from_chars_result floatFromChars(const char* first, const char* last, double& value) {
    return parse(first, last, value);
}
std::from_chars_result floatFromChars(const char* first, const char* last, float& value) {
    return parse(first, last, value);
}
#else
std::from_chars_result floatFromChars(const char* first, const char* last, double& value) {
    return std::from_chars(first, last, value);
}
std::from_chars_result floatFromChars(const char* first, const char* last, float& value) {
    return std::from_chars(first, last, value);
}
#endif

}  // namespace pl
