/*
 * Keeps a list of text lines and shows a window of them that starts at mTopLine. The wheel, the
 * scrollbar, SetSelect and Resize all scroll through ScrollTo, which limits the top line and
 * passes the state on to the bar. Pointer positions become line numbers in GetLineAt; moves change
 * the highlight and presses are reported to the listener, while the selection changes through
 * SetSelect. Adding lines shifts the stored indexes so that they stay on the same text.
 */
#include "platform/controls/ListWidget.h"

#include <algorithm>
#include <cstdint>

#include "platform/graphics/Font.h"
#include "platform/graphics/Graphics.h"
#include "platform/controls/ListListener.h"
#include "platform/controls/ScrollbarWidget.h"

namespace Sexy {

namespace {

constexpr int kInset = 2;   // pixels between the frame and the lines

} // namespace

ListWidget::ListWidget(int id, Font* font, ListListener* listener) : mId(id), mFont(font), mListListener(listener) {
    mColors = {Color(255, 255, 255), Color(0, 0, 0),   Color(0, 0, 0),
               Color(224, 224, 224), Color(0, 0, 128), Color(255, 255, 255)};
}

// The fallback of 1 keeps the divisions by this height valid without a font.
int ListWidget::LineHeight() const { return mFont != nullptr && mFont->GetHeight() > 0 ? mFont->GetHeight() : 1; }

// Counts whole lines only: a height of 100 with lines of 15 leaves 96 pixels and gives 6.
int ListWidget::VisibleLines() const { return std::max(0, (mHeight - 2 * kInset) / LineHeight()); }

const std::string& ListWidget::GetLine(int line) const {
    static const std::string none;
    return line >= 0 && line < GetLineCount() ? mLines[size_t(line)] : none;
}

int ListWidget::GetLineAt(int y) const {
    if (y < kInset)
        return -1;
    int line = mTopLine + (y - kInset) / LineHeight();
    // Points below the last whole visible line count as no line, even if a further line exists
    // there.
    return line < GetLineCount() && line < mTopLine + VisibleLines() ? line : -1;
}

int ListWidget::AddLine(const std::string& line, bool sorted) {
    auto at = mLines.end();
    if (sorted)
        at = std::upper_bound(mLines.begin(), mLines.end(), line);
    int index = int(at - mLines.begin());
    mLines.insert(at, line);
    // An index of -1 is below every insert position and so stays none.
    if (mSelectIdx >= index)
        ++mSelectIdx;
    if (mHiliteIdx >= index)
        ++mHiliteIdx;
    SyncScrollbar();
    MarkDirty();
    return index;
}

void ListWidget::RemoveAll() {
    mLines.clear();
    mSelectIdx = -1;
    mHiliteIdx = -1;
    mTopLine = 0;
    SyncScrollbar();
    MarkDirty();
}

void ListWidget::SetSelect(int line) {
    mSelectIdx = line >= 0 && line < GetLineCount() ? line : -1;
    if (mSelectIdx >= 0) {
        if (mSelectIdx < mTopLine)
            ScrollTo(mSelectIdx);
        else if (mSelectIdx >= mTopLine + VisibleLines())
            ScrollTo(mSelectIdx - VisibleLines() + 1);
    }
    MarkDirty();
}

void ListWidget::ScrollTo(int top_line) {
    top_line = std::clamp(top_line, 0, std::max(0, GetLineCount() - VisibleLines()));
    if (top_line != mTopLine) {
        mTopLine = top_line;
        MarkDirty();
    }
    // The bar is updated even when the top line stays, because the line count or page size may
    // have changed.
    SyncScrollbar();
}

void ListWidget::SyncScrollbar() {
    if (mScrollbar == nullptr)
        return;
    // The range and page size go first, so that the value is set against the current limits.
    mScrollbar->SetMaxValue(GetLineCount());
    mScrollbar->SetPageSize(VisibleLines());
    mScrollbar->SetValue(mTopLine);
}

void ListWidget::Resize(int x, int y, int width, int height) {
    Widget::Resize(x, y, width, height);
    // A taller list has a lower last top line: with 20 lines and room growing from 6 to 10, a top
    // line of 14 becomes 10.
    ScrollTo(mTopLine);
}

void ListWidget::Update() {
    // The owner sets mScrollbar directly, so the bar is brought up to date here too.
    SyncScrollbar();
}

void ListWidget::SetHilite(int line) {
    if (line == mHiliteIdx)
        return;
    int old = mHiliteIdx;
    // Stored before the call, so a listener that reads the highlight finds the new line.
    mHiliteIdx = line;
    MarkDirty();
    if (mListListener != nullptr)
        mListListener->ListHighlightChanged(mId, old, line);
}

void ListWidget::MouseMove(int /*x*/, int y) { SetHilite(GetLineAt(y)); }

void ListWidget::MouseLeave() { SetHilite(-1); }

void ListWidget::MouseDown(int /*x*/, int y, int button, int clicks) {
    int line = GetLineAt(y);
    if (button == 0 && line >= 0 && mListListener != nullptr)
        mListListener->ListClicked(mId, line, clicks);
}

// Any wheel delta, however large, scrolls to an end at most.
void ListWidget::MouseWheel(int delta) {
    // The subtraction is done in 64 bits because it could overflow an int. A positive delta
    // scrolls towards the start.
    ScrollTo(int(std::clamp<int64_t>(int64_t(mTopLine) - delta, INT32_MIN, INT32_MAX)));
}

void ListWidget::ScrollPosition(int /*id*/, double position) { ScrollTo(int(position + 0.5)); }

void ListWidget::Draw(Graphics* g) {
    if (mWidth <= 0 || mHeight <= 0)
        return;
    g->SetColor(Faded(GetColor(COLOR_BKG)));
    g->FillRect(0, 0, mWidth, mHeight);
    if (mDrawOutline) {
        g->SetColor(Faded(GetColor(COLOR_OUTLINE)));
        g->DrawRect(0, 0, mWidth, mHeight);
    }
    if (mFont == nullptr)
        return;
    g->PushState();
    g->SetClipRect(g->GetClipRect().Intersection(Rect(kInset, kInset, mWidth - 2 * kInset, mHeight - 2 * kInset)));
    int last = std::min(GetLineCount(), mTopLine + VisibleLines());
    for (int line = mTopLine; line < last; ++line) {
        int top = kInset + (line - mTopLine) * LineHeight();
        int text_color = COLOR_TEXT;
        // The selection wins over the highlight when both fall on one line, in the bar and in the
        // text colour.
        if (line == mSelectIdx || line == mHiliteIdx) {
            g->SetColor(Faded(GetColor(line == mSelectIdx ? COLOR_SELECT : COLOR_HILITE)));
            g->FillRect(kInset, top, mWidth - 2 * kInset, LineHeight());
            if (line == mSelectIdx)
                text_color = COLOR_SELECT_TEXT;
        }
        g->SetColor(Faded(GetColor(text_color)));
        mFont->DrawString(g, kInset + 2, top + mFont->GetAscent(), mLines[size_t(line)]);
    }
    g->PopState();
}

} // namespace Sexy
