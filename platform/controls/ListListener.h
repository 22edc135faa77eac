// Told about clicks on the lines of a list and about the line under the pointer.
#pragma once

namespace Sexy {

class ListListener {
public:
    virtual ~ListListener() = default;
    // A line was pressed; clicks is 1 for a single click, 2 for a double click. The list does not
    // select the line by itself: the listener calls SetSelect when it wants it selected.
    virtual void ListClicked(int /*id*/, int /*line*/, int /*clicks*/) {}
    // The highlighted line (under the pointer) changed; -1 is none.
    virtual void ListHighlightChanged(int /*id*/, int /*old_line*/, int /*new_line*/) {}
};

} // namespace Sexy
