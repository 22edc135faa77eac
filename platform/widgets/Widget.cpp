// The base widget: geometry, flags and colours, the notifications' empty defaults and the drawing
// helpers that every concrete widget shares (opacity, stretched images, the screen rectangle).
#include "platform/widgets/Widget.h"

#include <algorithm>

#include "platform/graphics/Graphics.h"
#include "platform/graphics/Image.h"
#include "platform/graphics/MemoryImage.h"
#include "platform/app/SexyAppBase.h"
#include "platform/widgets/WidgetManager.h"

namespace Sexy {

Widget::~Widget() {
    // The parent's RemoveWidget also detaches the widget from its manager. The derived parts are
    // already destroyed here, so RemovedFromManager reaches Widget's empty version; a subclass
    // that needs the call must be removed before it is deleted.
    if (mParent != nullptr)
        mParent->RemoveWidget(this);
}

void Widget::Resize(int x, int y, int width, int height) {
    if (x == mX && y == mY && width == mWidth && height == mHeight)
        return;
    // Taken before the fields change: the manager checks the old and the new rectangle against the
    // pointer.
    Rect old_rect = GetRect();
    mX = x;
    mY = y;
    mWidth = width;
    mHeight = height;
    MarkDirty();
    if (mWidgetManager != nullptr)
        mWidgetManager->WidgetMoved(this, old_rect);
}

void Widget::SetVisible(bool visible) {
    if (mVisible == visible)
        return;
    mVisible = visible;
    MarkDirty();
    // Hiding or showing a widget can change what lies under a pointer that has not moved.
    if (mWidgetManager != nullptr)
        mWidgetManager->UpdateMouseOver();
}

void Widget::SetDisabled(bool disabled) {
    if (mDisabled == disabled)
        return;
    mDisabled = disabled;
    MarkDirty();
    if (mWidgetManager != nullptr)
        mWidgetManager->UpdateMouseOver();
}

void Widget::SetColor(int index, const Color& color) {
    if (index < 0)
        return;
    // Setting index 3 on an empty vector makes four entries, with 0 to 2 black.
    if (size_t(index) >= mColors.size())
        mColors.resize(size_t(index) + 1, Color::Black);
    mColors[size_t(index)] = color;
    MarkDirty();
}

// The reference may point into mColors, so it holds only until SetColor makes that vector grow.
const Color& Widget::GetColor(int index) const {
    if (index < 0 || size_t(index) >= mColors.size())
        return Color::Black;
    return mColors[size_t(index)];
}

bool Widget::Contains(int x, int y) const { return GetRect().Contains(x, y); }

void Widget::AddedToManager(WidgetManager* /*manager*/) { MarkDirty(); }
void Widget::RemovedFromManager(WidgetManager* /*manager*/) {}
void Widget::Update() {}
void Widget::UpdateF(float /*frames*/) {}
void Widget::Draw(Graphics* /*g*/) {}
void Widget::GotFocus() {}
void Widget::LostFocus() {}
void Widget::KeyChar(char /*c*/) {}
void Widget::KeyDown(int /*key_code*/) {}
void Widget::KeyUp(int /*key_code*/) {}
void Widget::MouseEnter() {}
void Widget::MouseLeave() {}
void Widget::MouseMove(int /*x*/, int /*y*/) {}
void Widget::MouseDrag(int /*x*/, int /*y*/) {}
void Widget::MouseDown(int /*x*/, int /*y*/, int /*button*/, int /*clicks*/) {}
void Widget::MouseUp(int /*x*/, int /*y*/, int /*button*/, int /*clicks*/) {}
void Widget::MouseWheel(int /*delta*/) {}

SexyAppBase* Widget::GetApp() const { return mWidgetManager != nullptr ? mWidgetManager->mApp : nullptr; }

Color Widget::Faded(const Color& color, double factor) const {
    // Opacity and factor are clamped as one product: at opacity 0.5 a factor of 3 gives 1.5, cut
    // to 1, and the colour keeps its full alpha. With factor 1, alpha 201 becomes 100.5 and rounds
    // to 101.
    double alpha = std::clamp(color.mAlpha, 0, 255) * std::clamp(mOpacity * factor, 0.0, 1.0);
    return Color(color.mRed, color.mGreen, color.mBlue, int(alpha + 0.5));
}

void Widget::DrawImageFaded(Graphics* g, Image* image, const Rect& dest, const Rect& src, double alpha,
                            int draw_mode) const {
    // mOpacity is not applied here; a caller that wants it must include it in `alpha`.
    alpha = std::clamp(alpha, 0.0, 1.0);
    if (image == nullptr || alpha <= 0.0 || dest.IsEmpty() || src.IsEmpty())
        return;
    // Saved so that the mode and colour set here do not carry over into the caller's later
    // drawing.
    g->PushState();
    g->SetDrawMode(draw_mode);
    g->SetColorizeImages(true);
    g->SetColor(Color(255, 255, 255, int(alpha * 255 + 0.5)));
    g->DrawImage(image, dest, src);
    g->PopState();
}

Rect Widget::ScreenRect(const Graphics* g) const {
    int width = 0, height = 0;
    if (const SexyAppBase* app = GetApp()) {
        width = app->mWidth;
        height = app->mHeight;
    } else if (const MemoryImage* dest = g->GetDestImage()) {
        width = dest->GetWidth();
        height = dest->GetHeight();
    }
    // With g's origin at (40, 30) in the destination, the window's corner is at (-40, -30) as seen
    // from g.
    return Rect(-g->GetTransX(), -g->GetTransY(), width, height);
}

} // namespace Sexy
