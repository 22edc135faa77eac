// One kind of ghost of the ghost configuration file: the two particle systems of its body, how
// fast it drifts and how much faster it runs when frightened, how many random cells its wander
// paths try, and the three effects of its death. Held by the ghost manager, which owns the name
// and gives the resources back when it is freed.
#pragma once

class g_string;
struct resource_entry;

struct ghost_type {
    g_string* name = nullptr;              // owned
    resource_entry* base_ps = nullptr;
    resource_entry* sec_ps = nullptr;
    float speed = 0.0f;                    // fraction of a path per 10-ms update step
    float fear_speed_mul = 0.0f;           // while frightened, fleeing or hunting
    int spline_points = 0;
    resource_entry* kill_ps_0 = nullptr;
    resource_entry* kill_ps_1 = nullptr;
    resource_entry* kill_ps_2 = nullptr;
};
