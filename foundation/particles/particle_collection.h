// A few particle effects that start together at one point and stop together: the effects of a
// play-field object (a quest letter, a bonus). The collection holds one reference of each
// template it was given and remembers, per template, the instance that runs until stopped, so
// that starting again while it still runs starts no second copy. Effects of limited duration
// start anew on every start and end on their own.
//
// Instances belong to the particle manager; the collection asks it whether an instance still
// exists before it touches one. Main thread only.
#pragma once
#include "foundation/core/g_array.h"
#include "foundation/particles/ps_ref.h"

class particle_system;
struct resource_entry;

namespace Sexy {
class app;
}

class particle_collection {
public:
    explicit particle_collection(Sexy::app* app);   // app: never null
    // Stops the endless effects with their particles and gives every template back.
    ~particle_collection();
    particle_collection(const particle_collection&) = delete;
    particle_collection& operator=(const particle_collection&) = delete;

    // Adds the particle-system resource of that name; a name the registry does not hold as a
    // particle system is logged and adds nothing. Null adds nothing.
    void add(const char* name);
    // Starts every template at (x, y) plus its own offset, except an endless one whose last
    // instance still runs.
    void start(float x, float y);
    // Stops the running instances of the endless templates; with kill their particles vanish at
    // once, else they live out their lives.
    void stop(bool kill);

    int get_size() const { return m_templates.size(); }   // templates added
    // The note of the running instance of template i when it is endless, else the empty note.
    ps_ref get_instance(int i) const { return i >= 0 && i < m_instances.size() ? m_instances[i] : ps_ref(); }

private:
    // Template i while the registry still holds it; null once it is gone (the registry was
    // deleted first), so that a freed entry is never read.
    resource_entry* live_template(int i) const;

    Sexy::app* m_app;
    g_array<resource_entry*> m_templates;
    g_array<ps_ref> m_instances;   // parallel to m_templates
};
