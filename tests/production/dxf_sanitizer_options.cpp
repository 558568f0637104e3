// Sanitizer defaults for this test program, for faults inside the DXF library
// that our code cannot reach:
// - it frees the name of an entity kind it does not know (SEQEND among them) with
//   delete where it was made with new[]: harmless with the C library's allocator,
//   but AddressSanitizer stops at it whenever such a model is destroyed;
// - it loses memory while reading LWPOLYLINE entities and on the way out of a read
//   that fails.
// Leaks of what our own code allocates are still reported, and ASAN_OPTIONS and
// LSAN_OPTIONS from the environment still override these.
extern "C" const char* __asan_default_options();
extern "C" const char* __lsan_default_suppressions();

extern "C" __attribute__((used)) const char* __asan_default_options() {
  return "alloc_dealloc_mismatch=0";
}

extern "C" __attribute__((used)) const char* __lsan_default_suppressions() {
  return "leak:libdime.so\n";
}
