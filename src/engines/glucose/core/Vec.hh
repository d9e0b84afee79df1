// No include guard (see engine.hh). Growable vector and the out-of-memory
// exception of one engine namespace.
#include <algorithm>
#include <climits>
#include <cstdint>
#include <cstdlib>
#include <new>
#include <utility>

namespace GLUCOSE_NS {

// Thrown by value when a vector or the clause arena cannot grow. It is a kind
// of std::bad_alloc, so the program's out-of-memory exit also takes it.
class OutOfMemoryException : public std::bad_alloc {};

// Growable array owning its storage. Elements are moved bitwise when the block
// is reallocated, so it may hold nested vectors.
template <class T>
class vec {
public:
    T*  data;
    int sz;
    int cap;

    vec() : data(nullptr), sz(0), cap(0) {}
    explicit vec(int size) : data(nullptr), sz(0), cap(0) { growTo(size); }
    vec(int size, const T& pad) : data(nullptr), sz(0), cap(0) { growTo(size, pad); }
    ~vec() { clear(true); }
    vec(const vec&) = delete;
    vec& operator=(const vec&) = delete;

    operator T*() { return data; }

    int size() const { return sz; }
    void shrink(int nelems) {
        for (int i = 0; i < nelems; i++) { sz--; data[sz].~T(); }
    }
    // Drops the last k elements of a vector of trivially destructible values.
    void shrink_(int nelems) { sz -= nelems; }
    int capacity() const { return cap; }
    void capacity(int min_cap);
    void growTo(int size);
    void growTo(int size, const T& pad);
    void clear(bool dealloc = false);

    void push() {
        if (sz == cap) capacity(sz + 1);
        new (&data[sz]) T();
        sz++;
    }
    void push(const T& elem) {
        if (sz == cap) {
            T copy(elem);  // elem may live in this vector's block
            capacity(sz + 1);
            new (&data[sz]) T(copy);
        } else {
            new (&data[sz]) T(elem);
        }
        sz++;
    }
    // Appends without a capacity check; the caller reserved room.
    void push_(const T& elem) { data[sz++] = elem; }
    void pop() { sz--; data[sz].~T(); }

    const T& last() const { return data[sz - 1]; }
    T& last() { return data[sz - 1]; }

    const T& operator[](int index) const { return data[index]; }
    T& operator[](int index) { return data[index]; }

    void copyTo(vec<T>& copy) const {
        copy.clear();
        copy.growTo(sz);
        for (int i = 0; i < sz; i++) copy[i] = data[i];
    }
    void moveTo(vec<T>& dest) {
        dest.clear(true);
        dest.data = data;
        dest.sz = sz;
        dest.cap = cap;
        data = nullptr;
        sz = 0;
        cap = 0;
    }
};

template <class T>
void vec<T>::capacity(int min_cap) {
    if (cap >= min_cap) return;
    // Computed in 64 bits: min_cap - cap + 1 overflows int near INT_MAX.
    int64_t add = std::max(((int64_t)min_cap - cap + 1) & ~(int64_t)1, (int64_t)(((cap >> 1) + 2) & ~1));
    if (add > (int64_t)INT_MAX - cap) throw OutOfMemoryException();
    void* p = std::realloc(static_cast<void*>(data), static_cast<size_t>(cap + add) * sizeof(T));
    if (p == nullptr) throw OutOfMemoryException();
    data = static_cast<T*>(p);
    cap += (int)add;
}

template <class T>
void vec<T>::growTo(int size, const T& pad) {
    if (sz >= size) return;
    capacity(size);
    for (int i = sz; i < size; i++) new (&data[i]) T(pad);
    sz = size;
}

template <class T>
void vec<T>::growTo(int size) {
    if (sz >= size) return;
    capacity(size);
    for (int i = sz; i < size; i++) new (&data[i]) T();
    sz = size;
}

template <class T>
void vec<T>::clear(bool dealloc) {
    if (data != nullptr) {
        for (int i = 0; i < sz; i++) data[i].~T();
        sz = 0;
        if (dealloc) {
            std::free(static_cast<void*>(data));
            data = nullptr;
            cap = 0;
        }
    }
}

}  // namespace GLUCOSE_NS
