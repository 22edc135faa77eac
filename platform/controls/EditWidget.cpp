/*
 * Edits a single line of 8-bit text held in mString, with mCursorPos and mSelectAnchor as the two
 * ends of the selection. Key presses and mouse presses turn into a target position for MoveCursor,
 * which limits it, moves or keeps the anchor, scrolls the caret into view and restarts the blink.
 * Typed characters arrive separately through KeyChar, which replaces the selection and then moves
 * the caret the same way. String and positions are public, so they are clamped again before they
 * are used as indexes.
 */
#include "platform/controls/EditWidget.h"

#include <algorithm>
#include <cstdlib>

#include "platform/controls/EditListener.h"
#include "platform/graphics/Font.h"
#include "platform/graphics/Graphics.h"
#include "platform/app/SexyAppBase.h"
#include "platform/widgets/WidgetManager.h"

namespace Sexy {

namespace {

// Windows virtual-key codes handled here.
constexpr int kKeyBackspace = 8;
constexpr int kKeyShift = 16;
constexpr int kKeyEnd = 35;
constexpr int kKeyHome = 36;
constexpr int kKeyLeft = 37;
constexpr int kKeyRight = 39;
constexpr int kKeyDelete = 46;
constexpr int kCharEnter = 13;

constexpr int kPadding = 3;   // pixels between the frame and the text

} // namespace

EditWidget::EditWidget(int id, EditListener* listener) : mId(id), mEditListener(listener) {
    // The order follows the COLOR_ slots: background, outline, text, highlight, highlighted text.
    mColors = {Color(255, 255, 255), Color(0, 0, 0), Color(0, 0, 0), Color(0, 0, 128), Color(255, 255, 255)};
}

void EditWidget::SetFont(Font* font, Font* width_check_font) {
    mFont = font;
    mWidthCheckFont = width_check_font;
    MarkDirty();
}

void EditWidget::SetText(const std::string& text, bool cursor_to_end) {
    mString = text;
    mCursorPos = cursor_to_end ? int(mString.size()) : 0;
    mSelectAnchor = mCursorPos;
    mScrollX = 0;
    KeepCaretVisible();
    RestartBlink();
}

bool EditWidget::AllowsExtendedChars() const {
    const SexyAppBase* app = GetApp();
    return app != nullptr && app->mAllowExtendedChars;
}

int EditWidget::TextWidth(int count) const {
    if (mFont == nullptr || count <= 0)
        return 0;
    return mFont->StringWidth(mString.substr(0, size_t(count)));
}

// Measures every prefix of the text, from empty to complete, and keeps the one whose right edge
// lies closest to x. On a tie the earlier position wins, so without a font, where every width is
// 0, the result is 0.
int EditWidget::PositionAt(int x) const {
    int best = 0, best_distance = -1;
    for (int i = 0; i <= int(mString.size()); ++i) {
        int distance = std::abs(kPadding - mScrollX + TextWidth(i) - x);
        if (best_distance < 0 || distance < best_distance) {
            best = i;
            best_distance = distance;
        }
    }
    return best;
}

// Scrolls no further than needed. With a width of 106 the room is 100: a caret at 130 gives a
// scroll of 30, and moving it back to 20 then gives 20. A caret already in view leaves the scroll
// alone.
void EditWidget::KeepCaretVisible() {
    int room = std::max(0, mWidth - 2 * kPadding);
    int caret = TextWidth(mCursorPos);
    if (caret - mScrollX > room)
        mScrollX = caret - room;
    if (caret < mScrollX)
        mScrollX = caret;
    mScrollX = std::max(0, mScrollX);
}

void EditWidget::RestartBlink() {
    // The caret starts in its visible phase, so it stays in sight while the user types or moves
    // it; without focus it is hidden.
    mShowCaret = mHasFocus;
    mBlinkCounter = 0;
    MarkDirty();
}

void EditWidget::ClampPositions() {
    int length = int(mString.size());
    mCursorPos = std::clamp(mCursorPos, 0, length);
    mSelectAnchor = std::clamp(mSelectAnchor, 0, length);
}

void EditWidget::MoveCursor(int pos, bool select) {
    ClampPositions();
    mCursorPos = std::clamp(pos, 0, int(mString.size()));
    // With select the anchor stays behind, and the text between it and the new caret becomes the
    // selection.
    if (!select)
        mSelectAnchor = mCursorPos;
    KeepCaretVisible();
    RestartBlink();
}

void EditWidget::SelectAll() {
    mSelectAnchor = 0;
    mCursorPos = int(mString.size());
    KeepCaretVisible();
    RestartBlink();
}

// Needs both positions inside the text, because erase throws when its start lies past the end.
// Without a selection it erases nothing.
void EditWidget::DeleteSelection() {
    int from = std::min(mCursorPos, mSelectAnchor), to = std::max(mCursorPos, mSelectAnchor);
    mString.erase(size_t(from), size_t(to - from));
    mCursorPos = mSelectAnchor = from;
}

void EditWidget::Update() {
    if (!mHasFocus || mBlinkDelay <= 0)
        return;
    // A delay of 40 flips the caret on every 40th step, so a full on and off cycle takes 80.
    if (++mBlinkCounter >= mBlinkDelay) {
        mBlinkCounter = 0;
        mShowCaret = !mShowCaret;
        MarkDirty();
    }
}

void EditWidget::GotFocus() { RestartBlink(); }

void EditWidget::LostFocus() {
    // Shift is forgotten here, since its release may go to another widget and would otherwise
    // leave later moves selecting.
    mShiftDown = false;
    RestartBlink();
}

void EditWidget::KeyDown(int key_code) {
    bool had_focus = mHasFocus;
    if (mEditListener != nullptr && !mEditListener->AllowKey(mId, key_code))
        return;
    // The listener may have sent the focus elsewhere (a cancel); the key is then not ours.
    if (had_focus && !mHasFocus)
        return;
    // Done after AllowKey, since the listener may have replaced the text during that call.
    ClampPositions();
    switch (key_code) {
    case kKeyShift: mShiftDown = true; break;
    case kKeyLeft: MoveCursor(mCursorPos - 1, mShiftDown); break;
    case kKeyRight: MoveCursor(mCursorPos + 1, mShiftDown); break;
    case kKeyHome: MoveCursor(0, mShiftDown); break;
    case kKeyEnd: MoveCursor(int(mString.size()), mShiftDown); break;
    case kKeyBackspace:
    case kKeyDelete:
        if (HasSelection())
            DeleteSelection();
        else if (key_code == kKeyBackspace && mCursorPos > 0)
            mString.erase(size_t(--mCursorPos), 1);
        else if (key_code == kKeyDelete && mCursorPos < int(mString.size()))
            mString.erase(size_t(mCursorPos), 1);
        // Moving to the present position drops the anchor, scrolls and redraws, which the erase
        // calls above do not do.
        MoveCursor(mCursorPos, false);
        break;
    default: break;
    }
}

void EditWidget::KeyUp(int key_code) {
    if (key_code == kKeyShift)
        mShiftDown = false;
}

void EditWidget::KeyChar(char c) {
    // Plain char may be signed; as unsigned, the codes 128 to 255 compare above 127 instead of
    // below 32.
    unsigned char code = static_cast<unsigned char>(c);
    if (code == kCharEnter) {
        // A copy: the listener may set a new text while it reads this one.
        std::string text = mString;
        if (mEditListener != nullptr)
            mEditListener->EditWidgetText(mId, text);
        return;
    }
    if (code < 32 || code == 127 || (code > 127 && !AllowsExtendedChars()))
        return;
    ClampPositions();
    // The selected characters are about to be replaced, so they do not count: with a limit of 10,
    // a text of 10 with 3 selected counts as 7 and the character is accepted.
    int selected = std::abs(mCursorPos - mSelectAnchor);
    if (mMaxChars > 0 && int(mString.size()) - selected >= mMaxChars)
        return;
    // The width can only be measured on the finished string, so the edit is made first and undone
    // if it is too wide. Caret and anchor are restored too, which brings back the selection that
    // DeleteSelection removed.
    std::string before = mString;
    int cursor = mCursorPos, anchor = mSelectAnchor;
    DeleteSelection();
    mString.insert(size_t(mCursorPos), 1, c);
    if (mWidthCheckFont != nullptr && mWidthCheckWidth > 0 && mWidthCheckFont->StringWidth(mString) > mWidthCheckWidth) {
        mString = before;
        mCursorPos = cursor;
        mSelectAnchor = anchor;
        return;
    }
    MoveCursor(mCursorPos + 1, false);
}

void EditWidget::MouseEnter() {
    if (mWidgetManager != nullptr)
        mWidgetManager->mCursorNum = 3;
}

void EditWidget::MouseLeave() {
    if (mWidgetManager != nullptr)
        mWidgetManager->mCursorNum = 0;
}

void EditWidget::MouseDown(int x, int /*y*/, int button, int /*clicks*/) {
    if (button == 0)
        MoveCursor(PositionAt(x), mShiftDown);
}

// The anchor remains where the press put it, so the selection grows and shrinks with the pointer.
void EditWidget::MouseDrag(int x, int /*y*/) { MoveCursor(PositionAt(x), true); }

void EditWidget::Draw(Graphics* g) {
    if (mWidth <= 0 || mHeight <= 0)
        return;
    g->SetColor(Faded(GetColor(COLOR_BKG)));
    g->FillRect(0, 0, mWidth, mHeight);
    g->SetColor(Faded(GetColor(COLOR_OUTLINE)));
    g->DrawRect(0, 0, mWidth, mHeight);
    if (mFont == nullptr)
        return;

    // The text, the font or the width may have changed since the last edit, so positions and
    // scroll are corrected before anything is measured.
    ClampPositions();
    KeepCaretVisible();
    g->PushState();
    g->SetClipRect(g->GetClipRect().Intersection(Rect(1, 1, mWidth - 2, mHeight - 2)));
    int x = kPadding - mScrollX;
    int top = (mHeight - mFont->GetHeight()) / 2;
    int baseline = top + mFont->GetAscent();
    g->SetColor(Faded(GetColor(COLOR_TEXT)));
    mFont->DrawString(g, x, baseline, mString);
    // The selected part is drawn a second time over its bar. Its start is the width of the text
    // before it, which puts it over the first drawing.
    if (HasSelection()) {
        int from = std::min(mCursorPos, mSelectAnchor), to = std::max(mCursorPos, mSelectAnchor);
        int x0 = x + TextWidth(from), x1 = x + TextWidth(to);
        g->SetColor(Faded(GetColor(COLOR_HILITE)));
        g->FillRect(x0, top, x1 - x0, mFont->GetHeight());
        g->SetColor(Faded(GetColor(COLOR_HILITE_TEXT)));
        mFont->DrawString(g, x0, baseline, mString.substr(size_t(from), size_t(to - from)));
    }
    if (mHasFocus && mShowCaret) {
        g->SetColor(Faded(GetColor(COLOR_TEXT)));
        g->FillRect(x + TextWidth(mCursorPos), top, 1, mFont->GetHeight());
    }
    g->PopState();
}

} // namespace Sexy
