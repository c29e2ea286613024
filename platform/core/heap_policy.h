#pragma once
// How the process's heap gives memory back. glibc serves a block of 128 kB or more with a
// mapping of its own, but after the first such block is freed it raises that bound to the
// block's size, so later pictures, photos and sound buffers come from the shared heap, whose
// freed pages stay resident behind any small block above them: resident memory then climbs by
// a photo's worth and stays. Fixing the bound keeps every large block a mapping of its own,
// returned to the system the moment it is freed.
//
// Called once at the start of a program (the player, the soak), before the engine is made.

namespace pl {

void returnLargeBlocksToTheSystem();

}  // namespace pl
