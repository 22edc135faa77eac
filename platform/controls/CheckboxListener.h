// Told when a check box is switched, by a click or by SetChecked with notification.
#pragma once

namespace Sexy {

class CheckboxListener {
public:
    virtual ~CheckboxListener() = default;
    // The box already holds `checked` when this is called; the listener may call SetChecked again.
    virtual void CheckboxChecked(int /*id*/, bool /*checked*/) {}
};

} // namespace Sexy
