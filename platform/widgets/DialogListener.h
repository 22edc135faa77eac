// Told when a dialog button is pressed; the application is one, nothing in the game calls it.
#pragma once

namespace Sexy {

class DialogListener {
public:
    virtual ~DialogListener() = default;
    virtual void DialogButtonDepress(int /*dialog_id*/, int /*button_id*/) {}
};

} // namespace Sexy
