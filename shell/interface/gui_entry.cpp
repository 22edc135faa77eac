// The list of an interface group's widget entries.
#include "shell/interface/gui_entry.h"

// Keeps heap copies of entries in a doubly linked list. Appending overwrites the links and owner
// copied from the source; erase checks that owner before unlinking, and clear erases the head
// until none is left.
gui_entry* gui_entry_list::push_back(const gui_entry& entry) {
    gui_entry* cell = new gui_entry(entry);
    cell->next = nullptr;
    cell->previous = m_last;
    cell->owner = this;
    if (m_last)
        m_last->next = cell;
    else
        m_first = cell;
    m_last = cell;
    ++m_count;
    return cell;
}

gui_entry* gui_entry_list::erase(gui_entry* cell) {
    if (!cell || cell->owner != this)
        return nullptr;
    // Read before the cell is freed; null means the tail is going.
    gui_entry* following = cell->next;
    if (cell->previous)
        cell->previous->next = following;
    else
        m_first = following;
    if (following)
        following->previous = cell->previous;
    else
        m_last = cell->previous;
    --m_count;
    delete cell;
    return following;
}

void gui_entry_list::clear() {
    while (m_first)
        erase(m_first);
}
