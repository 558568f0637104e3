#include "tests/model/allocation_count.h"

#include <cerrno>
#include <cstdlib>

#if defined(__GLIBC__)
#include <malloc.h>
#endif

#if defined(__SANITIZE_ADDRESS__)
#define VESTREL_OWN_ALLOCATOR 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define VESTREL_OWN_ALLOCATOR 1
#endif
#endif

#if defined(__GLIBC__) && !defined(VESTREL_OWN_ALLOCATOR)
#define VESTREL_COUNT_ALLOCATIONS 1
#endif

namespace {

// Static TLS of the program itself: reading it never allocates, so the
// allocator's own entry points may touch it.
constinit thread_local std::size_t allocated __attribute__((tls_model("initial-exec"))) = 0;

}  // namespace

namespace testsupport {

bool AllocationsCounted() {
#if defined(VESTREL_COUNT_ALLOCATIONS)
  return true;
#else
  return false;
#endif
}

std::size_t BytesAllocatedByThisThread() { return allocated; }

}  // namespace testsupport

#if defined(VESTREL_COUNT_ALLOCATIONS)
// glibc lets a program replace its allocator by defining these functions; each
// here counts and hands on to glibc's own, so free, malloc_usable_size and the
// heap's statistics stay glibc's.
extern "C" {
void* __libc_malloc(std::size_t size) noexcept;
void* __libc_calloc(std::size_t count, std::size_t size) noexcept;
void* __libc_realloc(void* block, std::size_t size) noexcept;
void* __libc_memalign(std::size_t alignment, std::size_t size) noexcept;
void* __libc_valloc(std::size_t size) noexcept;
void* __libc_pvalloc(std::size_t size) noexcept;

void* malloc(std::size_t size) noexcept {
  allocated += size;
  return __libc_malloc(size);
}

void* calloc(std::size_t count, std::size_t size) noexcept {
  allocated += count * size;
  return __libc_calloc(count, size);
}

void* realloc(void* block, std::size_t size) noexcept {
  allocated += size;
  return __libc_realloc(block, size);
}

void* memalign(std::size_t alignment, std::size_t size) noexcept {
  allocated += size;
  return __libc_memalign(alignment, size);
}

void* aligned_alloc(std::size_t alignment, std::size_t size) noexcept {
  allocated += size;
  return __libc_memalign(alignment, size);
}

int posix_memalign(void** block, std::size_t alignment, std::size_t size) noexcept {
  if (alignment == 0 || alignment % sizeof(void*) != 0 || (alignment & (alignment - 1)) != 0) return EINVAL;
  allocated += size;
  void* made = __libc_memalign(alignment, size);
  if (made == nullptr && size != 0) return ENOMEM;
  *block = made;
  return 0;
}

void* valloc(std::size_t size) noexcept {
  allocated += size;
  return __libc_valloc(size);
}

void* pvalloc(std::size_t size) noexcept {
  allocated += size;
  return __libc_pvalloc(size);
}
}  // extern "C"
#endif
