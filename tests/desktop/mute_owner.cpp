// A clipboard owner that never answers, for the desktop tests: it takes the
// CLIPBOARD selection and then lets every request wait. It prints "ready"
// once it owns the clipboard, then "asked <target>" for each request.
#include <X11/Xlib.h>

#include <cstdio>

int main() {
    Display* d = XOpenDisplay(nullptr);
    if (!d) return 1;
    const Window owner = XCreateSimpleWindow(d, DefaultRootWindow(d), 0, 0, 1, 1, 0, 0, 0);
    const Atom clipboard = XInternAtom(d, "CLIPBOARD", False);
    XSetSelectionOwner(d, clipboard, owner, CurrentTime);
    if (XGetSelectionOwner(d, clipboard) != owner) return 1;
    std::puts("ready");
    std::fflush(stdout);
    for (;;) {
        XEvent e;
        XNextEvent(d, &e);
        if (e.type != SelectionRequest) continue;
        char* target = XGetAtomName(d, e.xselectionrequest.target);
        std::printf("asked %s\n", target ? target : "?");
        std::fflush(stdout);
        if (target) XFree(target);
    }
}
