// Draw calls kept in order and drawn together on several threads: the destination is cut into
// bands of rows, each band draws the calls that reach it, in their order, and each pixel ends as
// if the calls had been drawn one by one. A Graphics given a batch keeps its draw calls there until
// the batch is drawn; the images they draw must not change in between.
#pragma once
#include <vector>

#include "platform/graphics/Raster.h"
#include "platform/graphics/RasterOp.h"

namespace Sexy {

class Graphics;

class RasterBatch {
public:
    // Keeps the draws of a context in the batch while it lives and draws them when it ends;
    // leaves a context that already keeps its draws in a batch as it is.
    class Scope {
    public:
        Scope(Graphics& g, RasterBatch& batch);
        ~Scope();
        Scope(const Scope&) = delete;
        Scope& operator=(const Scope&) = delete;

    private:
        Graphics& mGraphics;
        RasterBatch* mBatch;   // null when the context had one already
    };

    static constexpr int kBandRows = 32;
    // Fewer calls than this are drawn on the calling thread alone: waking the workers costs more.
    static constexpr int kFewCalls = 16;

    // Keeps the call, to be drawn through `raster`, and works out what it reads of its image.
    void Add(const Raster& raster, const RasterOp& op);
    // Draws every call kept, in order, and empties the batch.
    void Draw();
    bool IsEmpty() const { return mCalls.empty(); }

private:
    struct Call {
        Raster raster;
        RasterOp op;
    };
    void DrawBand(int band) const;

    std::vector<Call> mCalls;
    std::vector<std::vector<int>> mBands;   // the calls that reach each band, in order
};

} // namespace Sexy
