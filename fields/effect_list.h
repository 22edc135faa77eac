// The list a field keeps for each kind of short-lived screen effect: a doubly linked list of nodes
// made with new and freed by the list, oldest first. Each node knows the list that owns it, so a
// node can be unlinked wherever it was found, and erasing yields the node after it, so a walk can
// retire nodes as it goes:
//
//     for (auto* n = list.first(); n;)
//         n = done(n->payload) ? list.erase(n) : n->next;
//
// The payloads are plain records (field_effects.h); the list never looks into them.
#pragma once

template <class T>
class effect_list {
public:
    struct node {
        node* next = nullptr;
        node* previous = nullptr;
        T payload;
        effect_list* owner = nullptr;
    };

    effect_list() = default;
    ~effect_list() { clear(); }
    effect_list(const effect_list&) = delete;
    effect_list& operator=(const effect_list&) = delete;

    // Links a new node holding a copy of the payload after the last one and returns it.
    node* push_back(const T& payload) {
        node* n = new node{nullptr, m_last, payload, this};
        if (m_last)
            m_last->next = n;
        else
            m_first = n;
        m_last = n;
        ++m_count;
        return n;
    }

    // Unlinks and frees a node of this list and returns the node that followed it. Null, or a
    // node of another list, is left alone and gives null.
    node* erase(node* n) {
        if (!n || n->owner != this)
            return nullptr;
        node* following = n->next;
        (n->previous ? n->previous->next : m_first) = following;
        (following ? following->previous : m_last) = n->previous;
        delete n;
        --m_count;
        return following;
    }

    // Frees every node.
    void clear() {
        while (m_first)
            erase(m_first);
    }

    node* first() const { return m_first; }
    node* last() const { return m_last; }
    int size() const { return m_count; }
    bool empty() const { return m_count == 0; }

private:
    node* m_first = nullptr;
    node* m_last = nullptr;
    int m_count = 0;
};
