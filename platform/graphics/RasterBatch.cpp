/*
 * Collects draw calls and plays them back, either one by one or split into bands of rows. Add
 * files the index of each call under the bands its rows reach. Draw hands out the bands as jobs,
 * each of which runs its calls through a raster limited to its own rows. Indices rise within a
 * band, which keeps the drawing order.
 */
#include "platform/graphics/RasterBatch.h"

#include "platform/graphics/Graphics.h"
#include "platform/graphics/RasterWorkers.h"

namespace Sexy {

RasterBatch::Scope::Scope(Graphics& g, RasterBatch& batch)
    : mGraphics(g), mBatch(g.GetBatch() ? nullptr : &batch) {
    if (mBatch)
        g.SetBatch(mBatch);
}

RasterBatch::Scope::~Scope() {
    if (!mBatch)
        return;
    mGraphics.SetBatch(nullptr);
    mBatch->Draw();
}

void RasterBatch::Add(const Raster& raster, const RasterOp& op) {
    int top = 0, bottom = 0;
    op.Rows(raster, top, bottom);
    if (top >= bottom)
        return;
    op.PrepareSource(raster);
    // Once the batch is large enough to be shared out, the workers wake while it fills, so that
    // they are awake when it is drawn.
    const int index = int(mCalls.size());
    if (index + 1 == kFewCalls)
        RasterWorkers::Get().Wake();
    mCalls.push_back({raster, op});
    // `bottom` is exclusive: rows 30 to 64 give last = 63 / 32 = 1, so bands 0 and 1 get the call.
    const int last = (bottom - 1) / kBandRows;
    if (int(mBands.size()) <= last)
        mBands.resize(size_t(last) + 1);
    for (int band = top / kBandRows; band <= last; ++band)
        mBands[size_t(band)].push_back(index);
}

void RasterBatch::DrawBand(int band) const {
    for (int index : mBands[size_t(band)]) {
        // A copy, since other threads may be limiting the same call to their own bands.
        Raster raster = mCalls[size_t(index)].raster;
        raster.LimitRows(band * kBandRows, (band + 1) * kBandRows);
        mCalls[size_t(index)].op.Run(raster);
    }
}

void RasterBatch::Draw() {
    if (int(mCalls.size()) < kFewCalls || RasterWorkers::Get().GetThreads() == 1) {
        for (Call& call : mCalls)
            call.op.Run(call.raster);
    } else {
        RasterWorkers::Get().Run(int(mBands.size()), [this](int band) { DrawBand(band); });
    }
    mCalls.clear();
    for (std::vector<int>& band : mBands)
        band.clear();
}

} // namespace Sexy
