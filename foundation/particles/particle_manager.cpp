/*
 * Owns the playing systems in a fixed array whose first m_count slots are filled. Both ways of
 * creating one end in add, which starts the system and numbers it; a holder's note pairs that
 * number with the address, and contains and remove compare both. Removing a single system moves
 * the last one into its slot, so slot numbers and draw order do not last.
 */
#include "foundation/particles/particle_manager.h"

#include "foundation/particles/particle_system.h"
#include "platform/graphics/Graphics.h"

particle_manager::particle_manager(float update_rate) : m_update_rate(update_rate) {}

particle_manager::~particle_manager() { remove_all(); }

particle_system* particle_manager::create(const char* file_name, float x, float y) {
    // Tested before anything is allocated; add relies on it and stores into the next slot without
    // a check of its own.
    if (m_count >= max_systems)
        return nullptr;
    return add(new particle_system(file_name, m_update_rate), x, y);
}

particle_system* particle_manager::create_from_template(const particle_system* source, float x, float y) {
    if (!source || m_count >= max_systems)
        return nullptr;
    return add(new particle_system(*source), x, y);
}

particle_system* particle_manager::add(particle_system* system, float x, float y) {
    system->start(x, y);
    system->set_offset(m_offset.x, m_offset.y);
    // 0 is the empty note's; a run makes far fewer than 2^32 systems.
    system->m_serial = ++m_last_serial != 0 ? m_last_serial : ++m_last_serial;
    m_systems[m_count++] = system;
    return system;
}

// If a system with serial 5 is freed and a new one with serial 9 gets its address, a note holding
// 5 matches the address but not the serial, and the answer is false.
bool particle_manager::contains(const ps_ref& system) const {
    // The serial is read only from a held system, never through a freed address.
    for (int i = 0; i < m_count; ++i)
        if (m_systems[i] == system.get())
            return m_systems[i]->m_serial == system.serial();
    return false;
}

void particle_manager::remove(const ps_ref& system) {
    for (int i = 0; i < m_count; ++i)
        if (m_systems[i] == system.get()) {
            if (m_systems[i]->m_serial == system.serial())
                destroy_at(i);
            // An address occurs once in the list, so a differing serial ends the search too.
            return;
        }
}

void particle_manager::remove_all() {
    for (int i = 0; i < m_count; ++i) {
        delete m_systems[i];
        m_systems[i] = nullptr;
    }
    m_count = 0;
}

void particle_manager::destroy_at(int i) {
    delete m_systems[i];
    // With 5 held, destroying slot 1 moves slot 4 into it and leaves 4. When i is the last slot it
    // is copied onto itself, and the next line clears it.
    m_systems[i] = m_systems[--m_count];
    m_systems[m_count] = nullptr;
}

void particle_manager::update_timing(int timing, float dt) {
    // The index advances only when nothing was freed: destroy_at puts the former last system in
    // slot i, and stepping past it would cost that system this update.
    for (int i = 0; i < m_count;) {
        particle_system* system = m_systems[i];
        if (system->m_upd_timing == timing) {
            system->update_fixed(dt);
            if (system->m_emitter_age == particle_system::age_stopped && system->get_live_count() == 0 &&
                !system->m_keep) {
                destroy_at(i);
                continue;
            }
        }
        ++i;
    }
}

void particle_manager::draw_layer(int layer, Sexy::Graphics* g) {
    if (!g)
        return;
    // Thousands of small draws over the whole screen: kept and drawn together, band by band on
    // several threads, unless the caller already keeps its draws in a batch of its own.
    Sexy::RasterBatch::Scope batched(*g, m_batch);
    for (int i = 0; i < m_count; ++i)
        if (m_systems[i]->m_render_layer == layer && !m_systems[i]->m_custom_render)
            m_systems[i]->draw(g);
}

void particle_manager::set_offset(float x, float y) {
    // Remembered as well as passed on, since add gives it to systems made later.
    m_offset = {x, y};
    for (int i = 0; i < m_count; ++i)
        m_systems[i]->set_offset(x, y);
}

int particle_manager::get_kept_qty() const {
    int kept = 0;
    for (int i = 0; i < m_count; ++i)
        kept += m_systems[i]->m_keep ? 1 : 0;
    return kept;
}
