// What the sanitizers are told in every program of the sanitizer build (the
// game, setup, the fuzz driver, the soak, the pack tool and every test
// program): the leaks that system libraries make on their own
// (sanitizer/lsan.supp), so that a run of any of them that ends with a leak
// report shows a leak of ours, and one of ours is reported. Linked into each
// program itself: a program that lacks it ends with 1 at every exit.
#include <stdlib.h>

#include "lsan_suppressions.h"

extern "C" const char* __lsan_default_suppressions() { return kLsanSuppressions; }

// GTK's accessibility bridge, loaded at every GTK start, leaks two of its
// strings (and a D-Bus read buffer): their kept stacks end in GLib's
// allocator, where a string of ours leaked through GLib ends too, so no
// entry of the list could excuse them alone. The sanitizer build's programs
// start GTK without the bridge, as GTK does wherever NO_AT_BRIDGE=1 (a value
// set outside wins); the release build's keep it.
namespace {
[[gnu::constructor]] void StartGtkWithoutTheAccessibilityBridge() { setenv("NO_AT_BRIDGE", "1", 0); }
}  // namespace
// The leak checker guesses the size of a thread's dynamic TLS block from the
// 16 bytes before it whenever the block starts 16 bytes into a page (where
// an old C library kept a header). Here such a block comes from the
// sanitizer's own heap, whose chunk header then reads as a block at a small
// address, and the leak check at exit crashed scanning it ("Tracer caught
// signal 11"). Without the guess the blocks are still scanned: the dynamic
// loader allocates them, and what it allocates counts as reachable.
extern "C" const char* __asan_default_options() { return "intercept_tls_get_addr=0"; }
