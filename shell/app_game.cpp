// The hand-over from loading to the game widget.
#include "foundation/log_file.h"
#include "platform/WidgetManager.h"
#include "shell/app.h"
#include "shell/game.h"

namespace Sexy {

void app::start_game() {
    // Cleared before the test below, so the loading hook returns early from now on, even when the
    // game already exists or no widget manager can take it.
    m_loading = 0;
    if (m_game || !mWidgetManager)
        return;
    log_message(0, "app::LoadResourcesInMainThread() creating game class...\n");
    m_game = new game(this, game::settings_file);
    m_game->Resize(0, 0, mWidth, mHeight);
    mWidgetManager->AddWidget(m_game);
    mWidgetManager->SetFocus(m_game);
    apply_cursors();
}

} // namespace Sexy
