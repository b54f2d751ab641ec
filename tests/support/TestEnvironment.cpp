// The environment of every test program, built in so that it holds however the
// program is started (through CTest or by hand): sanitizer options, leak
// suppressions for foreign libraries, and the software renderer's settings.

#include <cstdlib>

namespace {

// Set before main, so before any GL context exists. Values already in the
// environment win.
// - MESA_GL_VERSION_OVERRIDE=2.1 makes any use of newer OpenGL fail.
// - LP_NUM_THREADS=0 lets llvmpipe render on the calling thread: its worker
//   threads, one per core, would otherwise multiply under parallel test runs,
//   and LeakSanitizer's exit-time scan can fault on them while they wind down.
// - MESA_SHADER_CACHE_DISABLE=true keeps Mesa from starting the thread that
//   writes its shader cache to disk. Mesa ends that thread only in an atexit
//   handler, just before LeakSanitizer's scan, which can fault on it likewise
//   (see TestMain.cpp); tests gain nothing from the cache anyway.
const bool environmentSet = [] {
    setenv("MESA_GL_VERSION_OVERRIDE", "2.1", 0);
    setenv("LP_NUM_THREADS", "0", 0);
    setenv("MESA_SHADER_CACHE_DISABLE", "true", 0);
    return true;
}();

} // namespace

extern "C" {

// intercept_tls_get_addr=0: LeakSanitizer otherwise records every dynamic TLS
// block that __tls_get_addr hands out and scans them all at exit. For the
// modules the software renderer loads, such a record can hold a range that is
// no memory at all (seen: "DTLS 15 at 0x1364-0x1800002466"), and the scan then
// faults reading it ("Tracer caught signal 11") after every test has passed.
// Our own code is linked statically: its thread-locals are static TLS, which
// is still scanned. Dynamic TLS belongs to libraries loaded at run time (Mesa),
// whose leak reports are suppressed below anyway.
__attribute__((visibility("default"), used)) const char* __asan_default_options() {
    return "detect_leaks=1:halt_on_error=1:abort_on_error=0:strict_string_checks=1:intercept_tls_get_addr=0";
}

__attribute__((visibility("default"), used)) const char* __ubsan_default_options() {
    return "print_stacktrace=1:halt_on_error=1";
}

// Mesa, GLib and GStreamer keep caches until exit by design. Only those
// libraries are named here: a leak in our own code is always reported.
__attribute__((visibility("default"), used)) const char* __lsan_default_suppressions() {
    return "leak:libGLX_mesa.so\n"
           "leak:libgallium\n"
           "leak:swrast_dri.so\n"
           "leak:libLLVM\n"
           "leak:libglapi.so\n"
           "leak:libEGL_mesa.so\n"
           "leak:libglib-2.0.so\n"
           "leak:libgobject-2.0.so\n"
           "leak:libgstreamer-1.0.so\n"
           "leak:libgstbase-1.0.so\n"
           "leak:libgstvideo-1.0.so\n"
           "leak:libgstapp-1.0.so\n"
           "leak:libgstaudio-1.0.so\n"
           "leak:libgstpbutils-1.0.so\n";
}

} // extern "C"
