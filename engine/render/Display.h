#pragma once
// Where a frame is drawn: a window on the desktop, a surface in memory when headless. The
// render system brackets each frame's drawing with BeginFrame and EndFrame.
#include "engine/render/Painter.h"

namespace keldra::engine {

class Display {
public:
    virtual ~Display() = default;
    virtual Painter& GetPainter() = 0;
    // Prepares the target for a frame (a window follows its current size here).
    virtual void BeginFrame() {}
    // Shows the frame (a window presents; a surface simply holds it).
    virtual void EndFrame() {}
};

}  // namespace keldra::engine
