/*
 * Frees what a record owns; delete ignores the fields still null.
 */
#include "shell/profiles/user_profile.h"

user_profile::~user_profile() {
    delete name;
    delete next_level;
    delete arti_enable;
    delete arti_level;
    delete completed_level;
    delete bonus_disabled;
    delete bonus_disabled_last;
}
