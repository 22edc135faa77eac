// The loading screen: the full-window widget the player sees from the first resource groups until
// the game widget exists. It plays a splash of up to three full-screen images, then shows how far
// the resource group being precached ("root/game") has loaded: a background, an overlay that fades
// out as loading proceeds, an animated disk with a ring of gems that light up one after another,
// and a line of text. Near the end the gems fade out, the disk animation plays once, an artifact
// image shrinks onto the finished disk, and the screen reports itself ready.
//
// Everything comes from "content/title.xml" (image slots 0 to 9, the label, the disk and gem ring,
// the splash times); the images and the font are found in the resource registry and held until
// the screen is destroyed. Times are hundredths of a second of real time counted from the screen's
// construction (the tick count's advance since then, / 10), so that neither the counter's wrap nor
// a long uptime disturbs them. Every phase advances inside Draw, so the screen moves on only
// while it is drawn. Keys and clicks do nothing.
//
// The application creates it on its first loading pass, loads nothing while is_splash() holds,
// then one resource per pass, and removes it once the group is complete and is_ready() holds.
// The screen always reaches ready: a title file that is invalid or has no usable disk makes it
// report ready once loading and the closing ramp are done, with an error line at construction.
#pragma once
#include <cstdint>

#include "foundation/core/g_array.h"
#include "platform/controls/ButtonListener.h"
#include "platform/widgets/Widget.h"

class g_string;
class xml_config;
struct resource_entry;

namespace Sexy {

class app;
class Image;

class load_screen : public Widget, public ButtonListener {
public:
    // The roles of the image slots of the title file.
    enum slot {
        slot_reference = 0,      // never drawn; its height places the label
        slot_background = 1,
        slot_disk = 2,           // animation cels
        slot_gem = 3,
        slot_second_splash = 4,
        slot_finished_disk = 5,
        slot_artifact = 6,
        slot_overlay = 7,        // fades out as loading proceeds
        slot_first_splash = 8,
        slot_third_splash = 9,
        slot_count = 10,
    };
    // The most gems the progress ring holds, one a degree.
    static constexpr int max_gems_qty = 360;
    // Positions of the file are held within this many pixels of the screen's origin.
    static constexpr int max_offset = 1 << 16;

    // Reads the title file (`config_path`) and starts the splash. The application is not owned
    // and must outlive the screen; its resource and text registries must exist.
    load_screen(app* application, const char* config_path);
    // Gives every image and the font back to the registry.
    ~load_screen() override;
    load_screen(const load_screen&) = delete;
    load_screen& operator=(const load_screen&) = delete;

    // Draws the current phase and advances it (splash, progress, closing, disk, artifact, ready).
    void Draw(Graphics* g) override;
    // The loading screen takes no input.
    void KeyChar(char c) override;
    void MouseUp(int x, int y, int button, int clicks) override;

    // True until the splash has run out; nothing is to be loaded meanwhile.
    bool is_splash() const { return m_splash; }
    // True once the closing sequence has ended; it never turns false again.
    bool is_ready() const { return m_ready; }

    // The screen's clock: hundredths of a second since the screen was made.
    uint32_t now() const;

private:
    void read_config(const xml_config& config);
    // The value of `key`, raised to `minimum` with an error line when it is smaller.
    static int read_at_least(const xml_config& config, const char* key, int minimum);
    // The slot's entry when the slot was read, its name was found and it holds an image; else null.
    resource_entry* slot_entry(int index) const;
    Image* slot_image(int index) const;
    // The time handed to the disk's animation: the screen's clock, whose small values keep the
    // float precise.
    static float anim_time(uint32_t stamp) { return float(stamp); }

    void draw_splash_background(Graphics* g, uint32_t stamp);
    void draw_progress(Graphics* g, uint32_t stamp);
    void draw_disk_and_gems(Graphics* g, uint32_t stamp, float progress, float closing);
    void draw_artifact(Graphics* g, uint32_t stamp);
    void draw_label(Graphics* g);
    void draw_splash_overlay(Graphics* g, uint32_t stamp);
    // The disk's animation runs once backward from `stamp`; its own mode is remembered first.
    void force_disk_once(uint32_t stamp);
    // The disk has played (or there is none to play): the artifact's shrink starts at `stamp`.
    void finish_disk(uint32_t stamp);

    app* m_app;
    g_array<resource_entry*> m_images;    // one per slot read, null for a name not found
    int32_t m_ref_height = 0;
    g_string* m_text = nullptr;           // the label, owned; null without a valid title file
    int32_t m_text_r = 255, m_text_g = 255, m_text_b = 255;
    resource_entry* m_text_font = nullptr;
    int32_t m_pbar_sx = 0, m_pbar_sy = 0;
    int32_t m_disk_x = 0, m_disk_y = 0;
    int32_t m_disk_mode = -1;             // the disk animation's own mode once it was forced; -1 before
    bool m_ready = false;
    int32_t m_gems_fade_out_time = 1;
    // The last draw with the progress below 0.99; until there is one, long enough ago for the
    // closing ramp to be complete.
    uint32_t m_close_start = 0x80000000u;
    float m_gems_radius = 0.0f;
    int32_t m_gems_qty = 1;
    bool m_disk_done = false;
    int32_t m_arti_down_scale_time = 1;
    uint32_t m_arti_start = 0;            // when the disk animation finished
    int32_t m_arti_down_scale_size = 0;
    int32_t m_label_r = 255, m_label_g = 255, m_label_b = 255;
    bool m_splash = true;
    int32_t m_splash_show_time = 0;
    uint32_t m_splash_start = 0;          // the splash time counts from here
    int32_t m_splash_fade_in = 1, m_splash_fade_out = 1;
    uint32_t m_created_tick = 0;          // the tick count (ms) at construction: the clock's origin
};

} // namespace Sexy
