/*
 * Keeps a scroll position between 0 and maximum minus page size and turns arrow presses, track
 * clicks, thumb drags and the wheel into changes of it. The input handlers go through MoveBy,
 * which clamps by way of SetValue and tells the listener if the position really moved, while the
 * setters call SetValue directly and stay silent. ThumbSpan derives the thumb's pixels for drawing
 * and for hit testing alike, so what is seen and what is grabbed agree.
 */
#include "platform/controls/ScrollbarWidget.h"

#include <algorithm>
#include <cmath>

#include "platform/controls/ButtonWidget.h"
#include "platform/graphics/Graphics.h"
#include "platform/controls/ScrollListener.h"

namespace Sexy {

namespace {

constexpr int kUpId = 0;
constexpr int kDownId = 1;
constexpr int kMinThumb = 8;

// An arrow button of a scroll bar, drawn in the bar's colours with its own opacity.
class ArrowButton : public ButtonWidget {
public:
    ArrowButton(int id, ScrollbarWidget* bar) : ButtonWidget(id, bar), mBar(bar) {}

    void Draw(Graphics* g) override {
        if (mWidth <= 0 || mHeight <= 0)
            return;
        bool pressed = mIsDown && mIsOver;
        g->SetColor(Faded(mBar->GetColor(pressed ? ScrollbarWidget::COLOR_THUMB_HILITE : ScrollbarWidget::COLOR_THUMB)));
        g->FillRect(0, 0, mWidth, mHeight);
        g->SetColor(Faded(mBar->GetColor(ScrollbarWidget::COLOR_OUTLINE)));
        g->DrawRect(0, 0, mWidth, mHeight);
        // A triangle of rows, pointing up for the first button and down for the second.
        int half = std::max(1, std::min(mWidth, mHeight) / 4);
        int cx = mWidth / 2, top = (mHeight - half) / 2;
        g->SetColor(Faded(mBar->GetColor(ScrollbarWidget::COLOR_ARROW)));
        for (int row = 0; row < half; ++row) {
            // Pixels on either side of the centre one. On a 16 by 16 button half is 4, so the up
            // arrow's rows are 1, 3, 5 and 7 pixels wide and the down arrow's run the other way.
            int spread = mId == kUpId ? row : half - 1 - row;
            g->FillRect(cx - spread, top + row, 2 * spread + 1, 1);
        }
    }

private:
    ScrollbarWidget* mBar;
};

} // namespace

ScrollbarWidget::ScrollbarWidget(int id, ScrollListener* listener)
    : mId(id), mScrollListener(listener), mUpOwned(std::make_unique<ArrowButton>(kUpId, this)),
      mDownOwned(std::make_unique<ArrowButton>(kDownId, this)) {
    // Set in the body, since these raw pointers are declared before their owners and members
    // initialise in declaration order.
    mUpButton = mUpOwned.get();
    mDownButton = mDownOwned.get();
    mColors = {Color(232, 232, 232), Color(96, 96, 96), Color(200, 200, 200), Color(255, 255, 255), Color(0, 0, 0)};
    AddWidget(mUpButton);
    AddWidget(mDownButton);
}

ScrollbarWidget::~ScrollbarWidget() {
    // Out before they are destroyed, while this is still a whole scroll bar.
    RemoveWidget(mUpButton);
    RemoveWidget(mDownButton);
}

void ScrollbarWidget::HideWhenNothingToScroll(bool hide) {
    if (hide != mInvisIfNoScroll)
        MarkDirty();
    mInvisIfNoScroll = hide;
    SyncHidden();
}

void ScrollbarWidget::ResizeScrollbar(int x, int y, int width, int height) { Resize(x, y, width, height); }

void ScrollbarWidget::Resize(int x, int y, int width, int height) {
    Widget::Resize(x, y, width, height);
    int arrow = ArrowSize();
    mUpButton->Resize(0, 0, width, arrow);
    mDownButton->Resize(0, height - arrow, width, arrow);
}

// Half the height is the limit, so the arrows do not overlap on a short bar: 16 wide and 20 high
// gives two arrows of 10 and no track.
int ScrollbarWidget::ArrowSize() const { return std::max(0, std::min(mWidth, mHeight / 2)); }

void ScrollbarWidget::SetMaxValue(double max_value) {
    max_value = std::max(0.0, max_value);
    if (max_value == mMaxValue)
        return;
    mMaxValue = max_value;
    MarkDirty();
    // A smaller maximum can leave the position too far down: with page 10, going from 50 to 20
    // pulls a position of 30 back to 10.
    SetValue(mValue);
    SyncHidden();
}

void ScrollbarWidget::SetPageSize(double page_size) {
    page_size = std::max(0.0, page_size);
    if (page_size == mPageSize)
        return;
    mPageSize = page_size;
    MarkDirty();
    SetValue(mValue);
    SyncHidden();
}

void ScrollbarWidget::SetValue(double value) {
    double clamped = std::clamp(value, 0.0, std::max(0.0, mMaxValue - mPageSize));
    if (clamped != mValue) {
        mValue = clamped;
        MarkDirty();
    }
}

void ScrollbarWidget::SyncHidden() {
    // SetVisible marks dirty and looks at the hover only when the state really changes.
    mUpButton->SetVisible(!IsHidden());
    mDownButton->SetVisible(!IsHidden());
}

void ScrollbarWidget::ThumbSpan(int& top, int& length) const {
    int arrow = ArrowSize();
    int track = std::max(0, mHeight - 2 * arrow);
    double range = mMaxValue - mPageSize;
    if (range <= 0.0) {
        top = arrow;
        length = track;
        return;
    }
    // A bar of 16 by 200 with maximum 50, page 10 and position 10 has a track of 168, a thumb of
    // 33 and its top at 16 + 34 = 50. The maximum is above 0 here because the range is, and the
    // inner min keeps clamp's lower bound from passing its upper one on a track under 8 pixels.
    length = std::clamp(int(track * mPageSize / mMaxValue), std::min(track, kMinThumb), track);
    top = arrow + int(std::lround((track - length) * mValue / range));
}

void ScrollbarWidget::MoveBy(double delta) {
    double before = mValue;
    SetValue(mValue + delta);
    // The new position is stored before the call, so a listener that reads GetValue sees it. A
    // push against either end changes nothing and is not reported.
    if (mValue != before && mScrollListener != nullptr)
        mScrollListener->ScrollPosition(mId, mValue);
}

bool ScrollbarWidget::Contains(int x, int y) const { return !IsHidden() && Widget::Contains(x, y); }

void ScrollbarWidget::Draw(Graphics* g) {
    if (IsHidden() || mWidth <= 0 || mHeight <= 0)
        return;
    g->SetColor(Faded(GetColor(COLOR_TRACK)));
    g->FillRect(0, 0, mWidth, mHeight);
    g->SetColor(Faded(GetColor(COLOR_OUTLINE)));
    g->DrawRect(0, 0, mWidth, mHeight);
    if (NothingToScroll())
        return;
    int top = 0, length = 0;
    ThumbSpan(top, length);
    g->SetColor(Faded(GetColor(mDragging ? COLOR_THUMB_HILITE : COLOR_THUMB)));
    g->FillRect(0, top, mWidth, length);
    g->SetColor(Faded(GetColor(COLOR_OUTLINE)));
    g->DrawRect(0, top, mWidth, length);
}

void ScrollbarWidget::MouseDown(int /*x*/, int y, int button, int /*clicks*/) {
    if (button != 0 || NothingToScroll())
        return;
    int top = 0, length = 0;
    ThumbSpan(top, length);
    if (y < top) {
        MoveBy(-mPageSize);
    } else if (y >= top + length) {
        MoveBy(mPageSize);
    } else {
        mDragging = true;
        mGrabY = y - top;
        MarkDirty();
    }
}

void ScrollbarWidget::MouseDrag(int /*x*/, int y) {
    if (!mDragging)
        return;
    int top = 0, length = 0;
    ThumbSpan(top, length);
    int free_track = std::max(0, mHeight - 2 * ArrowSize()) - length;
    if (free_track <= 0)
        return;
    // The inverse of ThumbSpan: with 135 free pixels and a range of 40, a thumb top 27 pixels
    // below the up arrow gives 8. The result may be a fraction or overshoot the ends; MoveBy
    // clamps it.
    double target = double(y - mGrabY - ArrowSize()) / free_track * (mMaxValue - mPageSize);
    MoveBy(target - mValue);
}

void ScrollbarWidget::MouseUp(int /*x*/, int /*y*/, int button, int /*clicks*/) {
    if (button == 0 && mDragging) {
        mDragging = false;
        MarkDirty();
    }
}

// A positive delta moves towards 0, that is, up.
void ScrollbarWidget::MouseWheel(int delta) { MoveBy(-delta); }

void ScrollbarWidget::ButtonPress(int id) { MoveBy(id == kUpId ? -1.0 : 1.0); }

} // namespace Sexy
