// Told about an edit widget's keys and its confirmed text, with the widget's id.
#pragma once
#include <string>

namespace Sexy {

class EditListener {
public:
    virtual ~EditListener() = default;
    // Enter was typed; `text` is a copy of the widget's string, so the listener may change the widget.
    virtual void EditWidgetText(int /*id*/, const std::string& /*text*/) {}
    // Asked on every key press before the widget acts on it; false makes the widget ignore the key.
    virtual bool AllowKey(int /*id*/, int /*key_code*/) { return true; }
};

} // namespace Sexy
