// PreparedFrame: the pixels of the first frame, made ready on a thread of their own at launch.
//
// A new process pays for every page of memory the first time it writes to it, and a frame of the
// screen (640 by 1136 pixels at scale 2, some 2.9 MB) costs a first frame as much as all of its
// drawing. prepareInBackground() makes a cleared frame-sized cairo surface on a thread while the
// launch goes on and the start-up waits for the server, writing to each of its pages there; the
// renderer's first frame of that size takes it (take) instead of making its own. Once a process:
// later calls do nothing, and a surface taken is never prepared again.
#pragma once

typedef struct _cairo_surface cairo_surface_t;

namespace kit {

class PreparedFrame {
public:
    // Starts preparing a surface of the screen's size at its scale. Call it on the main thread,
    // early (the application's launch does).
    static void prepareInBackground();
    // The prepared surface (a new reference, ARGB32, cleared to transparent) when one was
    // prepared at `pixelWidth` by `pixelHeight` and not taken yet, waiting for it when it is
    // still being made; null otherwise. Main thread only.
    static cairo_surface_t* take(int pixelWidth, int pixelHeight);
};

}  // namespace kit
