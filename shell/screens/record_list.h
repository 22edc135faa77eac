// The game's doubly linked lists of plain records (floating messages, map flashes, map birds, the
// overlay's lines): a header {head, tail, count} and cells {next, previous, the record, the owning
// list}. Adding appends a copy of a record at the tail; erasing unlinks and frees one cell and
// returns the next; clearing frees every cell. The list never looks into a record: whatever a
// record owns (a message's text) is freed by the list's owner before the cell goes.
#pragma once
#include <cstdint>

template <class T>
class record_list {
public:
    struct cell {
        cell* next = nullptr;
        cell* previous = nullptr;
        T record{};
        record_list* list = nullptr;
    };

    record_list() = default;
    ~record_list() { clear(); }
    record_list(const record_list&) = delete;
    record_list& operator=(const record_list&) = delete;

    // Appends a new cell holding a copy of `record` and returns it.
    cell* push_back(const T& record) {
        cell* c = new cell{nullptr, m_tail, record, this};
        if (m_tail)
            m_tail->next = c;
        else
            m_head = c;
        m_tail = c;
        ++m_count;
        return c;
    }
    // Unlinks and frees a cell of this list; returns the cell that followed it. Null or a cell of
    // another list is left alone (null is returned).
    cell* erase(cell* c) {
        if (!c || c->list != this)
            return nullptr;
        cell* following = c->next;
        (c->previous ? c->previous->next : m_head) = c->next;
        (c->next ? c->next->previous : m_tail) = c->previous;
        delete c;
        --m_count;
        return following;
    }
    // Frees every cell.
    void clear() {
        while (m_head)
            erase(m_head);
    }

    cell* head() const { return m_head; }
    cell* tail() const { return m_tail; }
    int32_t count() const { return m_count; }

private:
    cell* m_head = nullptr;
    cell* m_tail = nullptr;
    int32_t m_count = 0;
};
