#pragma once

// Counts the heap allocations made between the two calls (the engine's test program
// replaces operator new for this).
namespace alloc_test {

void StartCounting();
long StopCounting();

// Allocations made by f.
template <typename F>
long AllocationsIn(F&& f) {
    StartCounting();
    f();
    return StopCounting();
}

}  // namespace alloc_test
