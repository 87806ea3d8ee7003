#pragma once
// The C++20 coroutine library under one name, `rg::coro`: <coroutine> where the standard
// library has it, else the <experimental/coroutine> of older libc++ (emscripten's), which
// the compiler serves with the same machinery under -std=c++20.
#if __has_include(<coroutine>)
#include <coroutine>
namespace rg {
namespace coro = std;
}  // namespace rg
#else
// clang 14 calls it deprecated at every coroutine; it is the only one there is, and the
// browser build turns that warning off (cmake/Web.cmake).
#include <experimental/coroutine>
namespace rg {
namespace coro = std::experimental;
}  // namespace rg
#endif
