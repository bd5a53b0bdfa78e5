// Linked into the renderer and its tests in an AddressSanitizer build only. libvorbis leaks
// the set-up it allocates for a damaged Ogg stream; LeakSanitizer would turn that into the exit
// status of our programs, so it is told to let that one module's leaks be.
extern "C" const char* __lsan_default_suppressions() { return "leak:libvorbis.so\n"; }
