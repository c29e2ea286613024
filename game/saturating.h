#pragma once
// Sums of points that stop at the ends of the int range: a stored total near the top (written by
// an old version or by hand) must neither wrap round to a negative number nor overflow.

#include <limits>

namespace pellora {

inline int saturatingAdd(int a, int b) {
    const long long sum = static_cast<long long>(a) + b;
    if (sum > std::numeric_limits<int>::max()) return std::numeric_limits<int>::max();
    if (sum < std::numeric_limits<int>::min()) return std::numeric_limits<int>::min();
    return static_cast<int>(sum);
}

}  // namespace pellora
