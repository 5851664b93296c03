#pragma once

namespace app {

// Heap allocations made by the program so far (its operator new counts them), so that the simulator's
// --stats and the desktop's --bench can say how many a frame makes.
long AllocationCount();

}  // namespace app
