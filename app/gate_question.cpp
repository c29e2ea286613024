/*
 * Builds a sum question whose three answers differ from each other. All draws come from the given
 * random source, so their order decides which question a seed yields.
 */
#include "app/gate_question.h"

#include <algorithm>
#include <cassert>

#include "platform/core/random.h"

namespace pellora {

std::string numberInWords(int n) {
    assert(n >= 0 && n < 100 && "numberInWords: 0..99");
    static const char* const kOnes[] = {"zero",    "one",     "two",       "three",    "four",
                                        "five",    "six",     "seven",     "eight",    "nine",
                                        "ten",     "eleven",  "twelve",    "thirteen", "fourteen",
                                        "fifteen", "sixteen", "seventeen", "eighteen", "nineteen"};
    static const char* const kTens[] = {"",      "",      "twenty",  "thirty", "forty",
                                        "fifty", "sixty", "seventy", "eighty", "ninety"};
    // Numbers below 20 have words of their own; above that 40 gives "forty" and 23 gives
    // "twenty-three".
    if (n < 20) return kOnes[n];
    std::string words = kTens[n / 10];
    if (n % 10 != 0) words += std::string("-") + kOnes[n % 10];
    return words;
}

GateQuestion makeGateQuestion(pl::Random& random) {
    GateQuestion q;
    // The upper bound is excluded, so each number is at most 49 and the sum lies in 22..98.
    q.first = random.range(11, 50);
    q.second = random.range(11, 50);
    const int sum = q.first + q.second;
    q.text = "What is " + numberInWords(q.first) + " plus " + numberInWords(q.second) + "?";

    // Wrong answers a careless sum would give: ten off, or one or two off.
    const int near[] = {sum - 10, sum + 10, sum - 1, sum + 1, sum - 2, sum + 2};
    int wrong[2];
    wrong[0] = near[random.range(0, 6)];
    // The six candidates all differ, so drawing again until the values differ gives two distinct
    // wrong answers.
    do {
        wrong[1] = near[random.range(0, 6)];
    } while (wrong[1] == wrong[0]);
    q.right = random.range(0, 3);
    // Steps through the wrong answers as the slots fill: sum 61, right 1 and wrong {51, 62} give
    // 51, 61, 62.
    int w = 0;
    for (int i = 0; i < 3; ++i)
        q.answers[static_cast<std::size_t>(i)] = i == q.right ? sum : wrong[w++];
    return q;
}

}  // namespace pellora
