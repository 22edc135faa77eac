/*
 * Swaps the picture names in the interface's entries for the menu and hint buttons with names from
 * the level file, and later puts the old ones back. apply copies each old name into m_saved before
 * overwriting it, restore writes the copies back, and m_applied makes restore do nothing unless an
 * apply went through.
 */
#include "fields/play_button_override.h"

#include <string>

#include "foundation/core/g_string.h"
#include "foundation/xml/xml_config.h"
#include "shell/interface/gui.h"
#include "shell/interface/gui_entry.h"

namespace {

// The index into this array also picks the key prefix below and the row of m_saved, so the three
// must keep the same order.
const int button_ids[2] = {play_button_override::menu_button_id, play_button_override::hint_button_id};
const char* const image_keys[2] = {"root/gui_override/m_go_btn_menu_image_name_",
                                   "root/gui_override/m_go_btn_hint_image_name_"};

// Hidden and shown again, so that the button loads the pictures it names now.
void reload(gui* ui, int id) {
    ui->set_widget_visible(id, false);
    ui->set_widget_visible(id, true);
}

} // namespace

// Frees the copies but does not touch the buttons; restore has to run before this if they are to
// get their pictures back.
play_button_override::~play_button_override() {
    for (auto& images : m_saved)
        for (g_string*& name : images) {
            delete name;
            name = nullptr;
        }
}

bool play_button_override::apply(gui* ui, const xml_config* level) {
    if (!level || level->get_int("root/gui_override/m_gui_override") == 0)
        return false;
    // The answer is about the level, so it stays true without an interface to change.
    if (!ui)
        return true;
    for (int b = 0; b < 2; ++b) {
        gui_entry* entry = ui->get_widget_entry(button_ids[b]);
        if (!entry)
            continue;
        for (int i = 0; i < 3; ++i) {
            delete m_saved[b][i];
            m_saved[b][i] = new g_string(entry->image_names[i] ? entry->image_names[i]->c_str() : "");
            const char* name = level->get_string((image_keys[b] + std::to_string(i)).c_str());
            if (!entry->image_names[i])
                entry->image_names[i] = new g_string(name);
            else
                *entry->image_names[i] = name ? name : "";
        }
        reload(ui, button_ids[b]);
    }
    m_applied = true;
    return true;
}

void play_button_override::restore(gui* ui) {
    if (!ui || !m_applied)
        return;
    for (int b = 0; b < 2; ++b) {
        gui_entry* entry = ui->get_widget_entry(button_ids[b]);
        if (!entry)
            continue;
        // The text is assigned into the entry's own string, so m_saved keeps ownership of its
        // copies.
        for (int i = 0; i < 3; ++i)
            if (m_saved[b][i] && entry->image_names[i])
                *entry->image_names[i] = m_saved[b][i]->c_str();
        reload(ui, button_ids[b]);
    }
    m_applied = false;
}
