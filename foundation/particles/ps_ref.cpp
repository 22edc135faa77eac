/*
 * Reads the serial from the system itself, which must still exist.
 */
#include "foundation/particles/ps_ref.h"

#include "foundation/particles/particle_system.h"

ps_ref::ps_ref(particle_system* system) : m_system(system), m_serial(system ? system->m_serial : 0) {}
