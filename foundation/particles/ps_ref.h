// A holder's note of a particle system that the particle manager made: its address and the serial
// the manager gave it. The manager may free the system at any update, and the next system made
// may take the freed address; it never takes the serial, so the manager tells a note of a freed
// system from one of a held system by the two together (particle_manager::contains).
#pragma once
#include <cstdint>

class particle_system;

class ps_ref {
public:
    ps_ref() = default;
    // Notes a system that is held at this moment (one just made); null gives the empty note.
    explicit ps_ref(particle_system* system);
    // The note of that address and serial as they stand.
    ps_ref(particle_system* system, uint32_t serial) : m_system(system), m_serial(serial) {}

    // The noted address: to be used only after particle_manager::contains said it is held.
    particle_system* get() const { return m_system; }
    uint32_t serial() const { return m_serial; }
    explicit operator bool() const { return m_system != nullptr; }

private:
    particle_system* m_system = nullptr;
    uint32_t m_serial = 0;
};
