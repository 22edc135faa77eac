// The hand-over from loading to the game widget.
#include "foundation/core/log_file.h"
#include "platform/widgets/WidgetManager.h"
#include "shell/app/app.h"
#include "shell/game/game.h"

namespace Sexy {

void app::start_game() {
    // Cleared ahead of the checks, so that later passes of LoadResourcesInMainThread() return at
    // once even when a game already exists or there is no widget manager to hold one.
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
