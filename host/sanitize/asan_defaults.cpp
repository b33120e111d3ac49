// Linked into the program in sanitizer builds only. GCC 12's address
// sanitizer guesses the bounds of a library's dynamic TLS block from the 16
// bytes before it whenever the block starts 16 bytes into a page; a block the
// allocator happened to put there gets nonsense bounds, and the leak check at
// exit crashes reading them ("Tracer caught signal 11"), in runs that differ
// only in where the heap put that block. Such blocks are heap chunks that the
// thread's TLS vector points to, so the leak check still sees what they hold
// when the runtime does not track them itself.
extern "C" const char* __asan_default_options() {
    return "intercept_tls_get_addr=0";
}
