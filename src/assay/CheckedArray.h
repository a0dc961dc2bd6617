#pragma once
// Fixed-capacity arrays with the record's own index ranges. Every access is
// checked: an index outside the declared range is the out-of-bounds failure
// (code 9), never a stray read or write. Nothing here ever allocates.
#include <array>
#include <cstddef>

#include "assay/Failure.h"

namespace valorin {

inline void CheckIndex(long long i, long long lo, long long hi)
{
    if (i < lo || i > hi)
        throw Failure(OutOfBounds);
}

// One index, lo..hi.
template <class T, int Lo, int Hi>
class Array1 {
public:
    static constexpr int lo = Lo, hi = Hi;
    T& operator()(long long i) { CheckIndex(i, Lo, Hi); return v_[static_cast<std::size_t>(i - Lo)]; }
    const T& operator()(long long i) const { CheckIndex(i, Lo, Hi); return v_[static_cast<std::size_t>(i - Lo)]; }
    void fill(const T& x) { v_.fill(x); }
    std::array<T, Hi - Lo + 1>& raw() { return v_; }
    const std::array<T, Hi - Lo + 1>& raw() const { return v_; }

private:
    std::array<T, Hi - Lo + 1> v_{};
};

// Two indexes (a: A0..A1, b: B0..B1); the first varies fastest in memory.
template <class T, int A0, int A1, int B0, int B1>
class Array2 {
public:
    static constexpr int na = A1 - A0 + 1, nb = B1 - B0 + 1;
    T& operator()(long long a, long long b) { return v_[at(a, b)]; }
    const T& operator()(long long a, long long b) const { return v_[at(a, b)]; }
    void fill(const T& x) { v_.fill(x); }
    // All elements in storage order.
    std::array<T, static_cast<std::size_t>(na) * nb>& raw() { return v_; }
    const std::array<T, static_cast<std::size_t>(na) * nb>& raw() const { return v_; }
    // Position of element (a, b) in raw(), for indexes known to be in range.
    static constexpr std::size_t Offset(long long a, long long b)
    {
        return static_cast<std::size_t>((a - A0) + na * (b - B0));
    }

private:
    static std::size_t at(long long a, long long b)
    {
        CheckIndex(a, A0, A1);
        CheckIndex(b, B0, B1);
        return Offset(a, b);
    }
    std::array<T, static_cast<std::size_t>(na) * nb> v_{};
};

// Storage orders of a three-index array.
enum class Order3 {
    ABC, // the first index varies fastest, then the second, then the third
    CAB, // the third varies fastest, then the first, then the second
};

// Three indexes with their ranges checked. In the ABC order (the default)
// this is the element order of the .vld response array; arrays that no file
// holds may be laid out for the passes that use them.
template <class T, int A0, int A1, int B0, int B1, int C0, int C1, Order3 O = Order3::ABC>
class Array3 {
public:
    static constexpr int na = A1 - A0 + 1, nb = B1 - B0 + 1, nc = C1 - C0 + 1;
    static constexpr std::size_t size = static_cast<std::size_t>(na) * nb * nc;
    T& operator()(long long a, long long b, long long c) { return v_[at(a, b, c)]; }
    const T& operator()(long long a, long long b, long long c) const { return v_[at(a, b, c)]; }
    void fill(const T& x) { v_.fill(x); }
    // All elements in storage order.
    std::array<T, size>& raw() { return v_; }
    const std::array<T, size>& raw() const { return v_; }
    // Position of element (a, b, c) in raw(), for indexes known to be in range.
    static constexpr std::size_t Offset(long long a, long long b, long long c)
    {
        if constexpr (O == Order3::ABC)
            return static_cast<std::size_t>((a - A0) + na * ((b - B0) + static_cast<long long>(nb) * (c - C0)));
        else
            return static_cast<std::size_t>((c - C0) + nc * ((a - A0) + static_cast<long long>(na) * (b - B0)));
    }

private:
    static std::size_t at(long long a, long long b, long long c)
    {
        CheckIndex(a, A0, A1);
        CheckIndex(b, B0, B1);
        CheckIndex(c, C0, C1);
        return Offset(a, b, c);
    }
    std::array<T, size> v_{};
};

} // namespace valorin
