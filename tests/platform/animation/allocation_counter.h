#pragma once
// Counts heap allocations made through operator new while counting is on. Linked only into the
// steady-state test program, which replaces the global operator new for it.

namespace pl::test {

void startCountingAllocations();
// Stops counting; returns the allocations made since the start.
long stopCountingAllocations();

}  // namespace pl::test
