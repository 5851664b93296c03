#pragma once

#include <cstddef>
#include <memory>
#include <vector>

namespace engine {

// A growable array whose elements never move. Tween slots hold callbacks that may be running
// while they create more tweens, so growing the pool must not relocate the running callable.
// Elements are constructed when their chunk is allocated and are never destroyed before the
// array, so Add hands out fresh default-constructed elements.
template <typename T, size_t ChunkSize = 256>
class ChunkedArray {
public:
    size_t size() const { return size_; }
    size_t capacity() const { return chunks_.size() * ChunkSize; }

    T& operator[](size_t i) { return chunks_[i / ChunkSize][i % ChunkSize]; }
    const T& operator[](size_t i) const { return chunks_[i / ChunkSize][i % ChunkSize]; }

    // Index of a new element at the end.
    size_t Add() {
        if (size_ == capacity()) chunks_.push_back(std::make_unique<T[]>(ChunkSize));
        return size_++;
    }
    void Reserve(size_t n) {
        while (capacity() < n) chunks_.push_back(std::make_unique<T[]>(ChunkSize));
    }

private:
    std::vector<std::unique_ptr<T[]>> chunks_;
    size_t size_ = 0;
};

}  // namespace engine
