// A list of text lines, one font height apart, with a highlighted line under the pointer and a
// selected line. A click tells the ListListener (with the click count) but selects nothing: the
// listener calls SetSelect. The list drives its scroll bar (mScrollbar, set by its owner) in
// whole lines and is that bar's ScrollListener.
#pragma once
#include <string>
#include <vector>

#include "platform/controls/ScrollListener.h"
#include "platform/widgets/Widget.h"

namespace Sexy {

class Font;
class ListListener;
class ScrollbarWidget;

class ListWidget : public Widget, public ScrollListener {
public:
    enum {
        COLOR_BKG = 0,           // white
        COLOR_OUTLINE = 1,       // black; drawn with mDrawOutline
        COLOR_TEXT = 2,          // black
        COLOR_HILITE = 3,        // light grey; behind the line under the pointer
        COLOR_SELECT = 4,        // dark blue; behind the selected line
        COLOR_SELECT_TEXT = 5,   // white
        NUM_COLORS = 6
    };

    // Font and listener are not owned; either may be null.
    ListWidget(int id, Font* font, ListListener* listener);

    // Appends the line, or with `sorted` inserts it before the first line that compares greater
    // (byte order); the selection stays on its line. Returns the new line's index.
    int AddLine(const std::string& line, bool sorted);
    void RemoveAll();                     // no lines, no selection, scrolled to the top
    // Selects a line and scrolls it into view; an index outside the lines selects none (-1).
    void SetSelect(int line);
    int GetLineCount() const { return int(mLines.size()); }
    const std::string& GetLine(int line) const;   // empty for an index outside the lines
    int GetLineAt(int y) const;           // the line at widget y, or -1

    void Resize(int x, int y, int width, int height) override;
    using Widget::Resize;
    void Update() override;
    void Draw(Graphics* g) override;
    void MouseMove(int x, int y) override;
    void MouseLeave() override;
    void MouseDown(int x, int y, int button, int clicks) override;
    void MouseWheel(int delta) override;
    void ScrollPosition(int id, double position) override;

    int mId;
    Font* mFont;
    ListListener* mListListener;
    std::vector<std::string> mLines;
    int mSelectIdx = -1;
    int mHiliteIdx = -1;
    bool mDrawOutline = false;
    ScrollbarWidget* mScrollbar = nullptr;   // not owned
    int mTopLine = 0;                    // first line shown

private:
    int LineHeight() const;
    int VisibleLines() const;
    void ScrollTo(int top_line);
    void SyncScrollbar();
    void SetHilite(int line);
};

} // namespace Sexy
