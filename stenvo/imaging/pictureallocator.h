#pragma once

#include <cstddef>
#include <cstdlib>
#include <new>

#if defined(__linux__)
#include <sys/mman.h>
#endif

namespace stenvo {

// Storage of picture pixels. A sheet scan takes megabytes that are written once right
// after they are allocated; on Linux such blocks are asked for in huge pages, which
// spares the system a page fault for every 4 KB of them (a large part of the time a
// short command spends on a scan).
template<typename T>
struct PictureAllocator
{
    using value_type = T;

    PictureAllocator() = default;
    template<typename U>
    PictureAllocator(const PictureAllocator<U> &)
    {
    }

    T *allocate(std::size_t n)
    {
        if (n > static_cast<std::size_t>(-1) / sizeof(T))
            throw std::bad_alloc();
        std::size_t bytes = n * sizeof(T);
        void *p = nullptr;
        if (bytes >= kLarge) {
            bytes = (bytes + kHugePage - 1) / kHugePage * kHugePage;
            p = std::aligned_alloc(kHugePage, bytes);
#if defined(__linux__) && defined(MADV_HUGEPAGE)
            if (p)
                madvise(p, bytes, MADV_HUGEPAGE);
#endif
        } else {
            p = std::malloc(bytes ? bytes : 1);
        }
        if (!p)
            throw std::bad_alloc();
        return static_cast<T *>(p);
    }

    void deallocate(T *p, std::size_t) noexcept
    {
        std::free(p);
    }

    template<typename U>
    bool operator==(const PictureAllocator<U> &) const noexcept
    {
        return true;
    }

private:
    static constexpr std::size_t kHugePage = std::size_t(2) << 20;
    static constexpr std::size_t kLarge = std::size_t(4) << 20;
};

} // namespace stenvo
