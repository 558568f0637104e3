// Sanitizer defaults for this test program, whose file commands import DXF files:
// the DXF library frees the name of an entity kind it does not know (ENDBLK and
// SEQEND, which every block and POLYLINE end with) with delete where it was made
// with new[]. Harmless with the C library's allocator, but AddressSanitizer stops
// at it whenever such a model is destroyed. ASAN_OPTIONS from the environment
// still overrides this.
extern "C" const char* __asan_default_options();

extern "C" __attribute__((used)) const char* __asan_default_options() {
  return "alloc_dealloc_mismatch=0";
}
