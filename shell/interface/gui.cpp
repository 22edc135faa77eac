// The interface object: construction, its life in the widget manager and the teardown of groups.
#include "shell/interface/gui.h"

#include <cassert>

#include "foundation/core/g_string.h"
#include "platform/controls/ListWidget.h"
#include "platform/controls/ScrollbarWidget.h"
#include "platform/widgets/WidgetManager.h"
#include "shell/app/app_gui_host.h"
#include "shell/interface/gui_host.h"

// Sets up the interface object, loads its groups when it joins a widget manager and tears them
// down when it leaves or is destroyed. Both teardown paths drain m_groups through remove_group,
// which hands each widget entry to destroy_entry; a null manager there skips the RemoveWidget
// calls. Resources go back through m_app, so the host must stay usable until the destructor's body
// ends.
gui::gui(gui_host* host, gui_listener* game, const char* file_name)
    : m_app(host), m_file_name(new g_string(file_name)), m_game(game) {
    // The interface is a container in name only: an empty rectangle that no input can hit.
    mMouseVisible = false;
}

gui::gui(Sexy::app* application, gui_listener* game, const char* file_name)
    : gui(static_cast<gui_host*>(nullptr), game, file_name) {
    assert(application);
    // The delegated constructor left m_app null. The member m_own_host outlives the destructor's
    // body, which still calls through m_app.
    m_own_host = std::make_unique<app_gui_host>(application);
    m_app = m_own_host.get();
}

gui::~gui() {
    // Emptied by RemovedFromManager when the interface was in a manager; otherwise the widgets are
    // freed here, each taking itself out of whatever holds it.
    while (m_groups.size() > 0)
        remove_group(0, nullptr);
    m_ids.clear();
    delete m_file_name;
    m_app->remove_ps(m_mouse_ps);
    m_mouse_ps = ps_ref();
    m_app->release_resource(m_mouse_ps_template);
    m_mouse_ps_template = nullptr;
}

void gui::AddedToManager(Sexy::WidgetManager* manager) {
    Sexy::Widget::AddedToManager(manager);
    load(manager, m_file_name->c_str());
}

void gui::RemovedFromManager(Sexy::WidgetManager* manager) {
    Sexy::Widget::RemovedFromManager(manager);
    // Slot 0 is refilled by each removal, so the index stays 0. Leaving and hiding come first
    // because they need the group's entries.
    while (m_groups.size() > 0) {
        set_group_disabled(0, true);
        set_group_visible(0, false);
        remove_group(0, manager);
    }
}

void gui::remove_group(int g, Sexy::WidgetManager* manager) {
    gui_group* group = group_at(g);
    if (!group)
        return;
    delete group->name;
    if (group->entries) {
        // Ends because destroy_entry erases the cell it is given, which advances first().
        while (group->entries->first())
            destroy_entry(group->entries->first(), manager);
        delete group->entries;
    }
    if (group->particle_systems) {
        for (int i = 0; i < group->particle_systems->size(); ++i) {
            gui_ps* ps = (*group->particle_systems)[i];
            if (ps_runs(ps)) {
                // A kept system would otherwise stay in the particle manager for good.
                if (ps->auto_kill_pars)
                    m_app->set_ps_kept(ps->system.get(), false);
                m_app->stop_ps(ps->system.get(), false);
            }
            m_app->release_resource(ps->templ);
            delete ps;
        }
        delete group->particle_systems;
    }
    if (group->sounds) {
        for (int i = 0; i < group->sounds->size(); ++i)
            delete (*group->sounds)[i];
        delete group->sounds;
    }
    delete group->track;
    delete group->remembered_track;

    // The last group fills the gap, so numbers are not stable: removing 0 from A, B, C, D leaves
    // D, B, C.
    const int last = m_groups.size() - 1;
    if (g != last)
        m_groups[g] = m_groups[last];
    m_groups.resize(last);
}

void gui::destroy_entry(gui_entry* entry, Sexy::WidgetManager* manager) {
    // The bar goes before its list, and the list's pointer to it is cleared so that it never
    // refers to a freed widget.
    if (entry->type == gui_list && entry->scrollbar) {
        if (manager)
            manager->RemoveWidget(entry->scrollbar);
        delete entry->scrollbar;
        entry->scrollbar = nullptr;
        if (entry->widget)
            static_cast<Sexy::ListWidget*>(entry->widget)->mScrollbar = nullptr;
    }
    // An entry whose id is registered to another entry must not remove that registration.
    const auto registered = m_ids.find(entry->id);
    if (registered != m_ids.end() && registered->second == entry)
        m_ids.erase(registered);
    if (entry->widget) {
        if (manager)
            manager->RemoveWidget(entry->widget);
        delete entry->widget;
        entry->widget = nullptr;
    }
    m_app->release_resource(entry->font);
    entry->font = nullptr;
    release_images(entry);
    for (g_string*& name : entry->image_names) {
        delete name;
        name = nullptr;
    }
    // Frees the entry itself, so this has to be the last step.
    entry->owner->erase(entry);
}

// Null slots are passed to the host as well; every slot is null afterwards.
void gui::release_images(gui_entry* entry) {
    for (resource_entry*& image : entry->images) {
        m_app->release_resource(image);
        image = nullptr;
    }
}

// The pointer refers to a slot of m_groups; don't keep it across remove_group, which may move
// another group there.
gui_group* gui::group_at(int g) {
    return g >= 0 && g < m_groups.size() ? &m_groups[g] : nullptr;
}

const gui_group* gui::group_at(int g) const {
    return g >= 0 && g < m_groups.size() ? &m_groups[g] : nullptr;
}

const gui_group* gui::get_group_info(int g) const {
    return group_at(g);
}
