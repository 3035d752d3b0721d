#pragma once

// Counts the program's heap allocations, so a benchmark can report how many its hot path makes.
// It replaces the global operator new: include it from exactly one source file of a program
// (each benchmark is a program of one file).

#include <atomic>
#include <cstdlib>
#include <new>

namespace bench {

inline std::atomic<long long> g_allocations{0};

inline long long Allocations() { return g_allocations.load(std::memory_order_relaxed); }

} // namespace bench

// Kept out of line so the compiler does not pair malloc with delete.
[[gnu::noinline]] void* operator new(std::size_t size) {
    bench::g_allocations.fetch_add(1, std::memory_order_relaxed);
    if (void* p = std::malloc(size ? size : 1)) return p;
    throw std::bad_alloc();
}
[[gnu::noinline]] void operator delete(void* p) noexcept { std::free(p); }
[[gnu::noinline]] void operator delete(void* p, std::size_t) noexcept { std::free(p); }
