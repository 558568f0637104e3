// Sanitizer defaults for this test program, for a fault inside the DXF library
// that our code cannot reach: it frees the name of an entity kind it does not know
// (SEQEND and ENDBLK among them, which every POLYLINE and block end with) with
// delete where it was made with new[]. Harmless with the C library's allocator,
// but AddressSanitizer stops at it whenever such a model is destroyed. Leaks are
// all reported: the reader hands the library only copies it reads through without
// failing, so none of the library's leaks on a failed read can happen.
// ASAN_OPTIONS from the environment still overrides this.
extern "C" const char* __asan_default_options();

extern "C" __attribute__((used)) const char* __asan_default_options() {
  return "alloc_dealloc_mismatch=0";
}
