/*
 * Converts text to an int in three stages: a check of the number's shape, a conversion to double
 * through floatFromChars, and a clamp in cutToInt. The shape check comes first, so the later
 * stages see only an unsigned decimal number that fills the whole text. When the conversion
 * reports a value out of range, the power of ten is worked out from the text to tell a huge number
 * from a tiny one.
 */
#include "platform/json/internal/json_number.h"

#include "platform/core/float_chars.h"

#include <charconv>
#include <climits>
#include <cmath>

namespace pl {
namespace {

bool isSpace(char c) {
    return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\f' || c == '\v';
}
bool isDigit(char c) {
    return c >= '0' && c <= '9';
}

// The power of ten of a number that from_chars found out of range: positive means it
// overflowed, otherwise it underflowed. `digits` is the validated unsigned number text.
long decimalMagnitude(std::string_view digits) {
    long exponent = 0;
    std::size_t e = digits.find_first_of("eE");
    if (e != std::string_view::npos) {
        std::string_view ex = digits.substr(e + 1);
        bool negative = !ex.empty() && ex[0] == '-';
        if (!ex.empty() && (ex[0] == '-' || ex[0] == '+')) ex.remove_prefix(1);
        for (char c : ex) {
            // At most 100000 enters this step, so the result stays near a million and fits even a
            // 32-bit long.
            exponent = exponent * 10 + (c - '0');
            if (exponent > 100000) break;  // far past any double's range either way
        }
        if (negative) exponent = -exponent;
        digits = digits.substr(0, e);
    }
    std::size_t point = digits.find('.');
    std::string_view whole = digits.substr(0, point);
    std::string_view fraction =
        point == std::string_view::npos ? std::string_view{} : digits.substr(point + 1);
    std::size_t firstWhole = whole.find_first_not_of('0');
    if (firstWhole != std::string_view::npos) {
        // Leading zeros do not count: 0012.5e3 gives 3 + 2 = 5, matching 0.125e5.
        return exponent + static_cast<long>(whole.size() - firstWhole);
    }
    std::size_t firstFraction = fraction.find_first_not_of('0');
    if (firstFraction == std::string_view::npos) return LONG_MIN;  // zero
    // Each zero right after the point lowers the power by one: 0.005e400 gives 400 - 2 = 398.
    return exponent - static_cast<long>(firstFraction);
}

}  // namespace

int cutToInt(double value) {
    if (std::isnan(value)) return 0;
    // The limits are tested before the cast because converting a double outside the int range is
    // undefined behaviour. Infinities are caught here too.
    if (value >= static_cast<double>(INT_MAX)) return INT_MAX;
    if (value <= static_cast<double>(INT_MIN)) return INT_MIN;
    return static_cast<int>(value);  // truncates toward zero
}

std::optional<int> numericTextToInt(std::string_view text) {
    while (!text.empty() && isSpace(text.front()))
        text.remove_prefix(1);
    while (!text.empty() && isSpace(text.back()))
        text.remove_suffix(1);

    bool negative = false;
    if (!text.empty() && (text[0] == '+' || text[0] == '-')) {
        // The sign comes off here and is applied again at the end. A second sign fails the digit
        // check, so "+-5" gives nullopt.
        negative = text[0] == '-';
        text.remove_prefix(1);
    }

    // digits [. digits] [e [sign] digits], with at least one digit before the exponent.
    std::size_t i = 0;
    std::size_t mantissaDigits = 0;
    while (i < text.size() && isDigit(text[i]))
        ++i, ++mantissaDigits;
    if (i < text.size() && text[i] == '.') {
        ++i;
        while (i < text.size() && isDigit(text[i]))
            ++i, ++mantissaDigits;
    }
    // Accepts "5." and ".5" but refuses a lone ".".
    if (mantissaDigits == 0) return std::nullopt;
    if (i < text.size() && (text[i] == 'e' || text[i] == 'E')) {
        ++i;
        if (i < text.size() && (text[i] == '+' || text[i] == '-')) ++i;
        std::size_t exponentDigits = 0;
        while (i < text.size() && isDigit(text[i]))
            ++i, ++exponentDigits;
        if (exponentDigits == 0) return std::nullopt;
    }
    if (i != text.size()) return std::nullopt;

    double value = 0;
    auto [end, ec] = floatFromChars(text.data(), text.data() + text.size(), value);
    if (ec == std::errc::result_out_of_range) {
        // At or below zero the value underflowed and cuts to 0; above it the number is huge and
        // clamps by its sign, so -1e999 gives INT_MIN.
        if (decimalMagnitude(text) <= 0) return 0;
        return negative ? INT_MIN : INT_MAX;
    }
    if (ec != std::errc() || end != text.data() + text.size()) return std::nullopt;
    return cutToInt(negative ? -value : value);
}

}  // namespace pl
