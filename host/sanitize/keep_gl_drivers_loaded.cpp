// Linked into the program in sanitizer builds only. The GL driver leaks a
// few allocations of its own when it is unloaded at exit, which the leak
// checker would report as ours and turn into exit code 1. Keeping shared
// libraries loaded leaves that memory reachable, so a clean run exits 0 and
// a leak report always means a leak in the game.
extern "C" int dlclose(void* /*handle*/) {
    return 0;
}
