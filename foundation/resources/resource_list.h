// The registry's list of resource entries: a doubly linked list whose cells each hold one entry,
// copied in when the cell is made. The entry inside a cell is what holders of a resource keep, so
// a cell never moves while it is linked.
#pragma once
#include <cstdint>

#include "foundation/resources/resource_entry.h"

class resource_list;

struct resource_cell {
    resource_cell* next = nullptr;
    resource_cell* previous = nullptr;
    resource_entry entry;
    resource_list* list = nullptr;   // the list that owns the cell
};

class resource_list {
public:
    resource_list() = default;
    ~resource_list() { clear(); }
    resource_list(const resource_list&) = delete;
    resource_list& operator=(const resource_list&) = delete;

    // Appends a new cell holding a copy of `entry` and returns the entry inside it.
    resource_entry* add(const resource_entry& entry);
    // Unlinks and frees the cell; returns the cell that followed it.
    resource_cell* remove(resource_cell* cell);
    // Frees every cell without looking into the entries, and empties the list.
    void clear();

    // The first cell whose entry is named `name`; null when none (also for a null name).
    resource_cell* find_name(const char* name) const;
    // The cell holding `entry`, found by address alone, so a pointer to an entry that is gone
    // already is never read; null when no cell of this list holds it.
    resource_cell* find_entry(const resource_entry* entry) const;

    resource_cell* head() const { return m_head; }
    int32_t count() const { return m_count; }

private:
    resource_cell* m_head = nullptr;
    resource_cell* m_tail = nullptr;
    int32_t m_count = 0;
};
