#pragma once
// Counts the bytes that each thread asks the C library's allocator for (operator
// new comes through it too), so that a test can tell what a call allocated even
// when the call freed it again before it returned: the heap in use afterwards
// shows only what stayed. This test program's own malloc, calloc, realloc and
// aligned forms count and hand on to the C library's. Under AddressSanitizer,
// which brings its own allocator, nothing is counted.
#include <cstddef>

namespace testsupport {

// Whether this build counts allocations (glibc, no AddressSanitizer).
bool AllocationsCounted();

// The bytes this thread has been handed by the allocator so far; what it freed is
// not taken off.
std::size_t BytesAllocatedByThisThread();

}  // namespace testsupport
