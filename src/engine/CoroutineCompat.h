#pragma once

// The desktop toolchain ships <coroutine>; the web toolchain's libc++ 14 still keeps the
// coroutine support under <experimental/coroutine>. Game code uses engine::coro only.
#if __has_include(<coroutine>) && !defined(HEXWEST_EXPERIMENTAL_COROUTINES)
#include <coroutine>
namespace engine::coro {
using std::coroutine_handle;
using std::suspend_always;
using std::suspend_never;
}  // namespace engine::coro
#else
#include <experimental/coroutine>
namespace engine::coro {
using std::experimental::coroutine_handle;
using std::experimental::suspend_always;
using std::experimental::suspend_never;
}  // namespace engine::coro
#endif
