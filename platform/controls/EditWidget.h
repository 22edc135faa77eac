// A one-line text field with a caret, a selection and an EditListener.
//
// Keys: every key press is first offered to the listener's AllowKey; Left, Right, Home, End (with
// Shift to select), Delete and Backspace act on the key press. Characters: Enter (13) reports the
// text through EditWidgetText; other characters below 32 and 127 are ignored; 32-126 are inserted,
// and 128-255 too when the application allows extended characters. mMaxChars above 0 limits the
// length. The text is 8-bit, in the code page of the game's texts.
#pragma once
#include <string>

#include "platform/widgets/Widget.h"

namespace Sexy {

class EditListener;
class Font;

class EditWidget : public Widget {
public:
    enum {
        COLOR_BKG = 0,          // white
        COLOR_OUTLINE = 1,      // black
        COLOR_TEXT = 2,         // black; also the caret
        COLOR_HILITE = 3,       // dark blue; behind selected text
        COLOR_HILITE_TEXT = 4,  // white
        NUM_COLORS = 5
    };

    // The listener may be null; it is not owned.
    EditWidget(int id, EditListener* listener);

    // Fonts are not owned. A width-check font with mWidthCheckWidth above 0 refuses characters that
    // would make the text wider than that in the width-check font.
    void SetFont(Font* font, Font* width_check_font = nullptr);
    // Replaces the text; the caret goes to its end, or to its start. No selection remains.
    void SetText(const std::string& text, bool cursor_to_end = true);
    // Selects the whole text with the caret at its end, so that typing replaces it.
    void SelectAll();
    const std::string& GetText() const { return mString; }

    void Update() override;
    void Draw(Graphics* g) override;
    void GotFocus() override;
    void LostFocus() override;
    void KeyDown(int key_code) override;
    void KeyUp(int key_code) override;
    void KeyChar(char c) override;
    void MouseEnter() override;
    void MouseLeave() override;
    void MouseDown(int x, int y, int button, int clicks) override;
    void MouseDrag(int x, int y) override;
    bool WantsFocus() const override { return true; }

    int mId;
    EditListener* mEditListener;
    std::string mString;
    Font* mFont = nullptr;
    Font* mWidthCheckFont = nullptr;
    int mWidthCheckWidth = 0;
    int mMaxChars = 0;          // 0 or less: no limit
    int mBlinkDelay = 40;       // update steps per caret phase; 0 or less: the caret does not blink
    int mCursorPos = 0;         // caret, 0 to the length of mString
    int mSelectAnchor = 0;      // the other end of the selection; equal to mCursorPos when none

private:
    // Brings caret and anchor back into the text (mString is public and may have been replaced).
    void ClampPositions();
    void MoveCursor(int pos, bool select);
    void DeleteSelection();
    bool HasSelection() const { return mSelectAnchor != mCursorPos; }
    bool AllowsExtendedChars() const;
    int TextWidth(int count) const;       // pixels of the first `count` characters
    int PositionAt(int x) const;          // the caret position nearest to widget x
    void KeepCaretVisible();
    void RestartBlink();

    bool mShowCaret = false;
    int mBlinkCounter = 0;
    int mScrollX = 0;                     // pixels of text scrolled out on the left
    bool mShiftDown = false;
};

} // namespace Sexy
