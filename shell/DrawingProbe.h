#pragma once
// Which way the window draws. A display whose OpenGL is itself a software
// rasterizer (a virtual display, a machine without a GPU driver) draws faster
// and far lighter with SDL's own software renderer: the rasterizer and its
// compiler add some 90 MB to the process before the first picture.
#include <string>

namespace shell {

enum class Drawing { Auto, Gl, Software };

// True when `glRenderer` (the GL_RENDERER text) names a software rasterizer.
bool isSoftwareGl(const std::string& glRenderer);

// The display's GL_RENDERER text, asked for in a child process so that the GL
// library is never loaded into this one; "" when there is no GL or the child
// fails or takes over `timeoutMs`. Call before any thread starts.
std::string probeGlRenderer(int timeoutMs = 5000);

// Auto becomes Gl or Software (one log line when it picks software), asking
// the display for at most `probeWaitMs`; others stay.
Drawing resolveDrawing(Drawing d, int probeWaitMs = 5000);

}  // namespace shell
