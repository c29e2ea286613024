#pragma once
// Creature indices: positions in SelectPlanePlacer.animals. Entries 0 to 47 are the fish (fish
// grid button k is entry k); from 48 on come the other animals (animal grid button k is entry
// 48 + k).

namespace pellora {

inline constexpr int kFishCount = 48;

// True for a fish's creature index.
constexpr bool isFishIndex(int creature) {
    return creature < kFishCount;
}

}  // namespace pellora
