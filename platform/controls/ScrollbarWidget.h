// A vertical scroll bar: an arrow button at each end (child widgets, so that the interface can
// fade them with the bar) and a thumb between them. Its position runs from 0 to
// (maximum - page size) in the owner's units; the player moves it with the arrows, a click on the
// track (a page), a drag of the thumb or the wheel, and each move tells the ScrollListener.
// Setting the position from code tells nobody.
#pragma once
#include <memory>

#include "platform/controls/ButtonListener.h"
#include "platform/widgets/Widget.h"

namespace Sexy {

class ButtonWidget;
class ScrollListener;

class ScrollbarWidget : public Widget, public ButtonListener {
public:
    enum {
        COLOR_TRACK = 0,         // 232 grey
        COLOR_OUTLINE = 1,       // 96 grey: track, thumb and arrow buttons
        COLOR_THUMB = 2,         // 200 grey: thumb and arrow buttons
        COLOR_THUMB_HILITE = 3,  // 255 white: a pressed arrow or thumb
        COLOR_ARROW = 4,         // black
        NUM_COLORS = 5
    };

    // The listener may be null; it is not owned. The two arrow buttons are owned children.
    ScrollbarWidget(int id, ScrollListener* listener);
    ~ScrollbarWidget() override;

    // With `hide` set the bar draws nothing and takes no input while there is nothing to scroll.
    void HideWhenNothingToScroll(bool hide);
    // Places the bar and lays out its arrows (square, at both ends) and track.
    void ResizeScrollbar(int x, int y, int width, int height);
    void Resize(int x, int y, int width, int height) override;
    using Widget::Resize;

    void SetMaxValue(double max_value);
    void SetPageSize(double page_size);
    void SetValue(double value);          // kept within 0 and (maximum - page size); tells nobody
    double GetValue() const { return mValue; }
    bool NothingToScroll() const { return mMaxValue <= mPageSize; }
    bool IsHidden() const { return mInvisIfNoScroll && NothingToScroll(); }

    bool Contains(int x, int y) const override;
    void Draw(Graphics* g) override;
    void MouseDown(int x, int y, int button, int clicks) override;
    void MouseDrag(int x, int y) override;
    void MouseUp(int x, int y, int button, int clicks) override;
    void MouseWheel(int delta) override;
    void ButtonPress(int id) override;    // from the arrows: one unit up or down

    int mId;
    ScrollListener* mScrollListener;
    ButtonWidget* mUpButton;
    ButtonWidget* mDownButton;
    double mValue = 0.0;
    double mMaxValue = 0.0;
    double mPageSize = 0.0;
    bool mInvisIfNoScroll = false;

private:
    int ArrowSize() const;
    void ThumbSpan(int& top, int& length) const;   // in widget pixels
    void MoveBy(double delta);                      // by the player: tells the listener
    void SyncHidden();

    std::unique_ptr<ButtonWidget> mUpOwned;
    std::unique_ptr<ButtonWidget> mDownOwned;
    bool mDragging = false;
    int mGrabY = 0;
};

} // namespace Sexy
