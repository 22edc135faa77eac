// The list of player profiles: doubly linked through the records' own links, new records at the
// tail. The list owns its records; each record points back at the list that holds it.
#pragma once
#include <cstdint>

struct user_profile;

class user_list {
public:
    user_list() = default;
    ~user_list();                              // frees every record
    user_list(const user_list&) = delete;
    user_list& operator=(const user_list&) = delete;

    // Links the record (allocated with new, now owned by the list) at the tail.
    void add(user_profile* u);
    // Unlinks and frees u with everything it owns; returns the record that followed it. Null and
    // a record of another list do nothing and give null.
    user_profile* remove(user_profile* u);
    // Frees every record; head, tail and count become empty.
    void clear();

    // The record at position i (0 = head), or null when i is out of range.
    user_profile* at(int i) const;
    // Position of u in the list, or -1 when it is not linked here.
    int index_of(const user_profile* u) const;

    user_profile* head = nullptr;
    user_profile* tail = nullptr;
    int32_t count = 0;
};
