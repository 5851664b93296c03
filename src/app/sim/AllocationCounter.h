#pragma once

namespace sim {

// Heap allocations made by the simulator so far (its operator new counts them), so that
// --stats can say how many a frame makes.
long AllocationCount();

}  // namespace sim
