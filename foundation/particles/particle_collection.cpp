/*
 * Starts and stops a group of particle effects as one. Each name that is added becomes a registry
 * entry, and a parallel list holds the note of the instance last started from it, so an index
 * means the same effect in both lists. The registry and the particle manager are asked for through
 * the application on each use and may be null.
 */
#include "foundation/particles/particle_collection.h"

#include <cassert>

#include "foundation/core/g_string.h"
#include "foundation/core/log_file.h"
#include "foundation/particles/particle_manager.h"
#include "foundation/particles/particle_system.h"
#include "foundation/resources/resource_entry.h"
#include "foundation/resources/resource_registry.h"
#include "shell/app/app.h"

particle_collection::particle_collection(Sexy::app* app) : m_app(app) {
    assert(app);
}

particle_collection::~particle_collection() {
    // Must come before the releases: stop reads each template's duration to tell which instances
    // are endless.
    stop(true);
    resource_registry* registry = m_app->get_resource_registry();
    for (int i = 0; i < m_templates.size(); ++i) {
        if (registry)
            registry->release(m_templates[i]);
        m_templates[i] = nullptr;
    }
}

void particle_collection::add(const char* name) {
    if (!name)
        return;
    resource_registry* registry = m_app->get_resource_registry();
    resource_entry* entry = registry ? registry->find(name) : nullptr;
    // Only a particle-system entry can start effects; another resource of the name is given back.
    if (entry && entry->m_type != resource_particles) {
        registry->release(entry);
        entry = nullptr;
    }
    if (!entry) {
        g_string line("Can't find particle collection ps: ");
        line << name << "\n";
        log_message(2, line.c_str());
        return;
    }
    // Both lists grow together, which keeps the indices matched. A name added twice gets two
    // slots, each released on its own.
    m_templates.push_back(entry);
    m_instances.push_back(ps_ref());
}

void particle_collection::start(float x, float y) {
    particle_manager* manager = m_app->get_particle_manager();
    if (!manager)
        return;
    for (int i = 0; i < m_templates.size(); ++i)
        if (resource_entry* entry = live_template(i); entry && !manager->contains(m_instances[i]))
            m_instances[i] = ps_ref(m_app->start_particle_effect(entry, x, y, false));
}

resource_entry* particle_collection::live_template(int i) const {
    const resource_registry* registry = m_app->get_resource_registry();
    return registry && registry->holds(m_templates[i]) ? m_templates[i] : nullptr;
}

void particle_collection::stop(bool kill) {
    particle_manager* manager = m_app->get_particle_manager();
    if (!manager)
        return;
    for (int i = 0; i < m_instances.size(); ++i) {
        const resource_entry* entry = live_template(i);
        const particle_system* reference = entry ? entry->get_particle_system() : nullptr;
        // Limited effects are left to run out: a duration of 2.0 is skipped here, -1.0 goes on to
        // be stopped. The manager is asked first, so the duration is read only while it holds the
        // template's system.
        if (!reference || !manager->contains(entry->m_reference) || reference->get_duration() >= 0.0f)
            continue;
        if (manager->contains(m_instances[i]))
            m_instances[i].get()->stop(kill);
        // Cleared even without kill: a stopped system stays in the manager until its last particle
        // dies, and a kept note would make start skip this effect until then.
        m_instances[i] = ps_ref();
    }
}
