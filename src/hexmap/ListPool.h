#pragma once

#include <memory>
#include <vector>

namespace game {

// Emptied lists kept for reuse, one stack per element type, so that rebuilding a mesh
// allocates no list once the pools are warm. The pools are never trimmed.
template <typename T>
class ListPool {
public:
    using List = std::vector<T>;

    // The most recently returned list, or a new one.
    static std::unique_ptr<List> Get() {
        auto& stack = Stack();
        if (stack.empty()) return std::make_unique<List>();
        std::unique_ptr<List> list = std::move(stack.back());
        stack.pop_back();
        return list;
    }

    static void Add(std::unique_ptr<List> list) {
        if (!list) return;
        list->clear();
        Stack().push_back(std::move(list));
    }

    static size_t pooled() { return Stack().size(); }

private:
    static std::vector<std::unique_ptr<List>>& Stack() {
        static std::vector<std::unique_ptr<List>> stack;
        return stack;
    }
};

}  // namespace game
