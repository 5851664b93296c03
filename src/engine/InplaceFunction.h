/*
 * Type-erases a callable into an inline buffer plus a pointer to a static table of functions, one
 * table per stored type. The converting constructor builds the callable in the buffer and picks
 * the table; calls, copies, moves and destruction then go through it. A null table pointer means
 * empty and is the sole sign of whether the buffer holds a live object, so the two must change
 * together.
 */
#pragma once

#include <cstddef>
#include <new>
#include <type_traits>
#include <utility>

namespace engine {

// A callable stored inside the object, never on the heap: tweens and routines keep
// their callbacks here so that starting one from a warm pool allocates nothing.
// Callables larger than Capacity are rejected at compile time.
template <typename Signature, std::size_t Capacity = 48>
class InplaceFunction;

template <typename R, typename... Args, std::size_t Capacity>
class InplaceFunction<R(Args...), Capacity> {
public:
    InplaceFunction() = default;
    InplaceFunction(std::nullptr_t) {}

    // Without the is_same test, a non-const InplaceFunction lvalue would match this template
    // better than the copy constructor.
    template <typename F, typename D = std::decay_t<F>,
              typename = std::enable_if_t<!std::is_same_v<D, InplaceFunction> && std::is_invocable_r_v<R, D&, Args...>>>
    InplaceFunction(F&& f) {
        static_assert(sizeof(D) <= Capacity, "callable too large for InplaceFunction");
        static_assert(alignof(D) <= alignof(std::max_align_t), "callable over-aligned");
        new (&storage_) D(std::forward<F>(f));
        ops_ = &OpsFor<D>::table;
    }

    InplaceFunction(const InplaceFunction& o) {
        if (o.ops_) {
            o.ops_->copy(&storage_, &o.storage_);
            ops_ = o.ops_;
        }
    }
    InplaceFunction(InplaceFunction&& o) noexcept {
        if (o.ops_) {
            o.ops_->move(&storage_, &o.storage_);
            ops_ = o.ops_;
            // A moved-from callable is still a live object, so it is destroyed here, which also
            // leaves the source empty.
            o.reset();
        }
    }
    InplaceFunction& operator=(const InplaceFunction& o) {
        if (this != &o) {
            reset();
            if (o.ops_) {
                o.ops_->copy(&storage_, &o.storage_);
                // Set only once the copy has succeeded: if it throws, the object stays empty and
                // its destructor leaves the raw buffer alone.
                ops_ = o.ops_;
            }
        }
        return *this;
    }
    InplaceFunction& operator=(InplaceFunction&& o) noexcept {
        if (this != &o) {
            reset();
            if (o.ops_) {
                o.ops_->move(&storage_, &o.storage_);
                ops_ = o.ops_;
                o.reset();
            }
        }
        return *this;
    }
    InplaceFunction& operator=(std::nullptr_t) {
        reset();
        return *this;
    }
    ~InplaceFunction() { reset(); }

    void reset() {
        if (ops_) {
            ops_->destroy(&storage_);
            ops_ = nullptr;
        }
    }
    explicit operator bool() const { return ops_ != nullptr; }
    // Needs a non-empty object, as ops_ is followed unchecked. The const_cast lets a const wrapper
    // run a callable that changes its own state, such as a mutable lambda.
    R operator()(Args... args) const { return ops_->call(const_cast<Storage*>(&storage_), std::forward<Args>(args)...); }

private:
    using Storage = std::aligned_storage_t<Capacity, alignof(std::max_align_t)>;
    struct Ops {
        R (*call)(void*, Args&&...);
        void (*copy)(void*, const void*);
        void (*move)(void*, void*);
        void (*destroy)(void*);
    };
    template <typename D>
    struct OpsFor {
        static R Call(void* p, Args&&... a) { return (*static_cast<D*>(p))(std::forward<Args>(a)...); }
        // The table takes this function's address for every stored type, so a move-only callable
        // does not compile, even if it is never copied.
        static void Copy(void* dst, const void* src) { new (dst) D(*static_cast<const D*>(src)); }
        static void Move(void* dst, void* src) { new (dst) D(std::move(*static_cast<D*>(src))); }
        static void Destroy(void* p) { static_cast<D*>(p)->~D(); }
        static constexpr Ops table{&Call, &Copy, &Move, &Destroy};
    };

    Storage storage_;
    const Ops* ops_ = nullptr;
};

}  // namespace engine
