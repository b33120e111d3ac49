// Mesa's software driver leaks a few allocations when it is unloaded at the
// end of the GL context, which the leak checker of sanitizer builds reports
// as ours. Keeping shared libraries loaded leaves that memory reachable, so
// the leak check still covers everything the engine itself allocates.
extern "C" int dlclose(void* /*handle*/) {
    return 0;
}
