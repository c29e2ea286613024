#pragma once
// The grown-up gate's question: a sum of two two-digit numbers written out in words, with three
// answers in digits. Reading the words is what keeps a small child out; the sum keeps a guess to
// one chance in three.

#include <array>
#include <string>

namespace pl {
class Random;
}

namespace pellora {

struct GateQuestion {
    int first = 0;                 // 11..49
    int second = 0;                // 11..49
    std::string text;              // "What is thirty-four plus twenty-seven?"
    std::array<int, 3> answers{};  // three different sums, one of them right
    int right = 0;                 // the index of the right one in `answers`
};

// A new question from `random`.
GateQuestion makeGateQuestion(pl::Random& random);
// An English number word for 0..99 ("seven", "forty", "twenty-three").
std::string numberInWords(int n);

}  // namespace pellora
