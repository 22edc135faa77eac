/*
 * Keeps resource entries in cells linked both ways, with head, tail and count updated together on
 * each add and remove. Lookups walk from the head, so the oldest match wins.
 */
#include "foundation/resources/resource_list.h"

#include <cassert>

#include "foundation/core/g_string.h"

resource_entry* resource_list::add(const resource_entry& entry) {
    resource_cell* cell = new resource_cell;
    // A memberwise copy: the raw pointers in the entry are shared with the caller's record, not
    // duplicated. Whoever removes the cell must have freed what they point to.
    cell->entry = entry;
    cell->list = this;
    cell->previous = m_tail;
    if (m_tail)
        m_tail->next = cell;
    else
        m_head = cell;
    m_tail = cell;
    ++m_count;
    return &cell->entry;
}

resource_cell* resource_list::remove(resource_cell* cell) {
    assert(cell && cell->list == this);
    resource_cell* next = cell->next;
    if (cell->previous)
        cell->previous->next = next;
    else
        m_head = next;
    if (next)
        next->previous = cell->previous;
    else
        m_tail = cell->previous;
    --m_count;
    delete cell;
    return next;
}

void resource_list::clear() {
    // remove moves m_head on to the next cell, which ends the loop.
    while (m_head)
        remove(m_head);
}

resource_cell* resource_list::find_name(const char* name) const {
    if (!name)
        return nullptr;
    for (resource_cell* cell = m_head; cell; cell = cell->next)
        if (cell->entry.m_name && *cell->entry.m_name == name)
            return cell;
    return nullptr;
}

resource_cell* resource_list::find_entry(const resource_entry* entry) const {
    for (resource_cell* cell = m_head; cell; cell = cell->next)
        if (&cell->entry == entry)
            return cell;
    return nullptr;
}
