/*
 * Keeps the chain's ends, neighbour links and count in step as records join and leave; all
 * freeing, even at destruction, goes through remove.
 */
#include "shell/profiles/user_list.h"

#include "shell/profiles/user_profile.h"

user_list::~user_list() {
    clear();
}

void user_list::add(user_profile* u) {
    if (!u)
        return;
    u->list = this;
    u->next = nullptr;
    u->previous = tail;
    if (tail)
        tail->next = u;
    else
        head = u;
    tail = u;
    ++count;
}

user_profile* user_list::remove(user_profile* u) {
    if (!u || u->list != this)
        return nullptr;
    // Read before the delete, because u's links go with it.
    user_profile* following = u->next;
    if (u->previous)
        u->previous->next = u->next;
    else
        head = u->next;
    if (u->next)
        u->next->previous = u->previous;
    else
        tail = u->previous;
    --count;
    delete u;
    return following;
}

void user_list::clear() {
    // Each remove moves head to the next record, so the loop ends at null.
    while (head)
        remove(head);
}

user_profile* user_list::at(int i) const {
    if (i < 0 || i >= count)
        return nullptr;
    user_profile* u = head;
    // For i = 2 this follows next twice from head.
    while (i-- > 0)
        u = u->next;
    return u;
}

int user_list::index_of(const user_profile* u) const {
    int i = 0;
    for (const user_profile* p = head; p; p = p->next, ++i) {
        if (p == u)
            return i;
    }
    return -1;
}
