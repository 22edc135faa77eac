/*
 * Draws the loading screen from images and numbers named in an XML file, and moves it through its
 * phases as a side effect of drawing. The splash images come first, then the progress picture with
 * a disk and a ring of gems, then an artifact that shrinks to its final size, after which the
 * screen counts as ready. app::load_pass() marks the screen dirty on each pass, loads nothing
 * while the splash lasts and removes the screen once it is ready, so without Draw() calls loading
 * would not move on. The phases share one clock, and each keeps its own start stamp.
 */
#include "shell/app/load_screen.h"

#include <cmath>
#include <string>

#include "foundation/animation/anim.h"
#include "foundation/core/float_to_int.h"
#include "foundation/core/g_string.h"
#include "foundation/core/log_file.h"
#include "foundation/resources/resource_registry.h"
#include "foundation/resources/text_registry.h"
#include "foundation/xml/xml_config.h"
#include "platform/graphics/Graphics.h"
#include "platform/graphics/Image.h"
#include "platform/graphics/ImageFont.h"
#include "platform/app/win.h"
#include "shell/app/app.h"

namespace Sexy {

namespace {

// The progress and closing values at which the disk may play.
constexpr float closing_threshold = 0.99f;
// The shrink beyond which the screen is ready.
constexpr float ready_threshold = 0.999f;
constexpr float pi = 3.14159265358979f;

// A channel value truncated toward zero and clamped to 0..255; NaN gives 0.
int to_channel(float value) {
    const int channel = trunc_to_int(value);
    return channel < 0 ? 0 : channel > 255 ? 255 : channel;
}

// Both comparisons fail for NaN, which therefore gives 0.
float clamp01(float value) { return value > 1.0f ? 1.0f : value > 0.0f ? value : 0.0f; }

// The time from `from` to `to`, modulo 2^32, as a float.
float elapsed(uint32_t from, uint32_t to) { return float(uint32_t(to - from)); }

void log_error(const char* first, const char* name) {
    g_string line(first);
    line << (name ? name : "") << "\n";
    log_message(2, line.c_str());
}

} // namespace

// Time since construction in units of 10 ms, the unit of the times in the XML file: 2500 ms reads
// as 250. Subtracting before dividing keeps the result right when the tick counter wraps.
uint32_t load_screen::now() const { return (win::GetTickCount() - m_created_tick) / 10u; }

load_screen::load_screen(app* application, const char* config_path)
    : m_app(application), m_created_tick(win::GetTickCount()) {
    xml_config* config = new xml_config(config_path);
    if (config->is_valid()) {
        read_config(*config);
    } else {
        g_string line("Loading screen xml config: ");
        line << (config_path ? config_path : "") << " invalid!\n";
        log_message(2, line.c_str());
    }

    m_splash = true;
    // The splash begins with the fade-in already behind it.
    m_splash_start = now() - uint32_t(m_splash_fade_in);
    const uint32_t third = uint32_t(m_splash_show_time / 3);
    // A missing image gives up its third of the show time by moving the start back. With a show
    // time of 300 and a fade-in of 50, the splash then begins at 150 instead of 50, where the
    // second image is already opaque.
    if (!slot_entry(slot_first_splash))
        m_splash_start -= third;
    if (!slot_entry(slot_second_splash)) {
        // The first splash image, if any, takes the second one's place.
        if (m_images.size() > slot_first_splash) {
            // The entries are swapped and not copied, so that each stays in the list once and the
            // destructor releases it once.
            resource_entry* second = m_images[slot_second_splash];
            m_images[slot_second_splash] = m_images[slot_first_splash];
            m_images[slot_first_splash] = second;
        }
        m_splash_start -= third;
    }
    delete config;

    // Ready is reached through the disk playing out; without one the screen would wait for ever.
    const resource_entry* disk = slot_entry(slot_disk);
    if (!disk || !disk->m_anim)
        log_message(2, "Loading screen has no disk animation (image slot 2): it reports ready once loading is done\n");
}

void load_screen::read_config(const xml_config& config) {
    resource_registry* registry = m_app->get_resource_registry();
    int qty = config.get_int("root/img_qty");
    if (qty > slot_count) {
        // Slots beyond the ten have no role; a huge count would only fill the log.
        g_string line("Loading screen xml config: root/img_qty is ");
        line << qty << ", only " << int(slot_count) << " image slots are read\n";
        log_message(2, line.c_str());
        qty = slot_count;
    }
    for (int i = 0; i < qty; ++i) {
        g_string key("root/img_");
        key << i;
        const char* name = config.get_string(key.c_str());
        resource_entry* entry = registry ? registry->find(name) : nullptr;
        // A missing image is stored as null too, because the position in the list is the slot
        // number: without img_1, img_2 must still land in slot 2.
        m_images.push_back(entry);
        if (!entry)
            log_error("Can't find loading screen image: ", name);
    }
    if (Image* reference = slot_image(slot_reference))
        m_ref_height = reference->GetHeight();

    const text_registry* texts = m_app->get_text_registry();
    m_text = new g_string(texts ? texts->get_text(config.get_string("root/text")) : "");
    m_text_r = config.get_int("root/text_r");
    m_text_g = config.get_int("root/text_g");
    m_text_b = config.get_int("root/text_b");
    const char* font_name = config.get_string("root/text_font");
    m_text_font = registry ? registry->find(font_name) : nullptr;
    if (!m_text_font)
        log_error("Can't find loading screen font: ", font_name);

    // Positions far off any screen are held there, so that the sums of the drawing stay in range.
    m_pbar_sx = config.get_int_in("root/pbar_sx", -max_offset, max_offset);
    m_pbar_sy = config.get_int_in("root/pbar_sy", -max_offset, max_offset);
    m_disk_x = config.get_int_in("root/disk_x", -max_offset, max_offset);
    m_disk_y = config.get_int_in("root/disk_y", -max_offset, max_offset);
    m_gems_fade_out_time = read_at_least(config, "root/gems_fade_out_time", 1);
    m_gems_radius = config.get_float("root/gems_radius");
    m_gems_qty = read_at_least(config, "root/gems_qty", 1);
    if (m_gems_qty > max_gems_qty) {
        // The ring is drawn every frame: gems beyond one a degree only overlap and cost the frame.
        g_string line("Loading screen xml config: root/gems_qty is ");
        line << m_gems_qty << ", " << int(max_gems_qty) << " is used\n";
        log_message(2, line.c_str());
        m_gems_qty = max_gems_qty;
    }
    m_arti_down_scale_time = read_at_least(config, "root/arti_down_scale_time", 1);
    m_arti_down_scale_size = config.get_int("root/arti_down_scale_size");
    m_label_r = config.get_int("root/label_r");
    m_label_g = config.get_int("root/label_g");
    m_label_b = config.get_int("root/label_b");
    m_splash_show_time = config.get_int("root/splash_show_time");
    m_splash_fade_in = read_at_least(config, "root/splash_fade_in", 1);
    m_splash_fade_out = read_at_least(config, "root/splash_fade_out", 1);
    // "root/splash_time_click_allow" is part of the file, but keys and clicks do nothing here.
}

// The values read through here are divisors in the drawing code, which is why the minimum of 1
// matters; a smaller value is logged and replaced.
int load_screen::read_at_least(const xml_config& config, const char* key, int minimum) {
    const int value = config.get_int(key);
    if (value >= minimum)
        return value;
    g_string line("Loading screen xml config: ");
    line << key << " is " << value << ", " << minimum << " is used\n";
    log_message(2, line.c_str());
    return minimum;
}

// The registry is reached through the application, so the application must outlive the screen,
// whose deletion the platform defers.
load_screen::~load_screen() {
    resource_registry* registry = m_app->get_resource_registry();
    for (int i = 0; i < m_images.size(); ++i) {
        if (registry)
            registry->release(m_images[i]);
        m_images[i] = nullptr;
    }
    m_images.clear();
    if (registry)
        registry->release(m_text_font);
    m_text_font = nullptr;
    delete m_text;
    m_text = nullptr;
}

resource_entry* load_screen::slot_entry(int index) const {
    // Slots beyond those the file names are simply absent: no error line on every frame.
    if (index < 0 || index >= m_images.size())
        return nullptr;
    resource_entry* entry = m_images.data()[index];
    // An entry without an image counts as absent, so callers may use get_image() of a returned
    // entry without a check.
    return entry && entry->get_image() ? entry : nullptr;
}

Image* load_screen::slot_image(int index) const {
    const resource_entry* entry = slot_entry(index);
    return entry ? entry->get_image() : nullptr;
}

void load_screen::KeyChar(char) {}

void load_screen::MouseUp(int, int, int, int) {}

void load_screen::Draw(Graphics* g) {
    // One reading per draw, so that every part of a frame shows the same moment.
    const uint32_t stamp = now();
    const uint32_t t = stamp - m_splash_start;
    const uint32_t show_time = uint32_t(m_splash_show_time);
    // The progress picture is already drawn during the fade-out, so that the last splash image
    // fades over it and not over black. With a show time of 300 and a fade-out of 50, it appears
    // from 251 on. Past the end the unsigned subtraction wraps to a huge number, which is why t >
    // show_time is tested as well.
    if (show_time - t < uint32_t(m_splash_fade_out) || !m_splash || t > show_time)
        draw_progress(g, stamp);
    else
        draw_splash_background(g, stamp);
    if (m_splash)
        draw_splash_overlay(g, stamp);
}

void load_screen::force_disk_once(uint32_t stamp) {
    resource_entry* disk = slot_entry(slot_disk);
    if (!disk || !disk->m_anim)
        return;
    // The disk's own mode is saved only the first time; a later call would read back once_backward
    // and lose it. A negative m_disk_mode means that nothing is saved yet.
    if (m_disk_mode < 0)
        m_disk_mode = disk->m_anim->get_type();
    disk->m_anim->set_type(anim::once_backward);
    disk->m_anim->restart(anim_time(stamp));
}

void load_screen::draw_splash_background(Graphics* g, uint32_t stamp) {
    g->SetColor(Color(0, 0, 0, 255));
    g->FillRect(0, 0, mWidth, mHeight);
    // Restarting on each splash frame holds the disk at its beginning until the progress picture
    // takes over.
    force_disk_once(stamp);
}

void load_screen::draw_progress(Graphics* g, uint32_t stamp) {
    resource_registry* registry = m_app->get_resource_registry();
    const float progress = registry ? registry->get_progress() : 1.0f;
    // The start stamp follows the clock until loading is nearly complete, which keeps the closing
    // ramp at 0. It then rises to 1 over the fade-out time: 20 units into a fade-out of 50 give
    // 0.4.
    if (progress < closing_threshold)
        m_close_start = stamp;
    const float closing = clamp01(elapsed(m_close_start, stamp) / float(m_gems_fade_out_time));

    if (Image* background = slot_image(slot_background))
        g->DrawImage(background, mWidth / 2 - background->GetWidth() / 2, mHeight / 2 - background->GetHeight() / 2);
    if (Image* overlay = slot_image(slot_overlay)) {
        g->SetColorizeImages(true);
        // The overlay thins out as loading advances: a progress of 0.25 gives an alpha of 191.
        g->SetColor(Color(255, 255, 255, to_channel((1.0f - progress) * 255.0f)));
        g->DrawImage(overlay, mWidth / 2 - overlay->GetWidth() / 2, mHeight / 2 - overlay->GetHeight() / 2);
        g->SetColorizeImages(false);
    }
    if (!m_disk_done)
        draw_disk_and_gems(g, stamp, progress, closing);
    // Tested separately and not as an else, because draw_disk_and_gems() may have just set the
    // flag: the finished disk then appears in the same frame.
    if (m_disk_done)
        draw_artifact(g, stamp);
    draw_label(g);
}

void load_screen::draw_disk_and_gems(Graphics* g, uint32_t stamp, float progress, float closing) {
    const bool waiting = progress < closing_threshold || closing < closing_threshold;
    resource_entry* disk = slot_entry(slot_disk);
    anim* animation = disk ? disk->m_anim : nullptr;
    if (animation) {
        // A disk whose own mode never ends would keep the screen from ever becoming ready when
        // the splash was too short to set it running once.
        if (m_disk_mode < 0 && animation->get_type() != anim::once_forward &&
            animation->get_type() != anim::once_backward)
            force_disk_once(stamp);
        const float time = anim_time(stamp);
        // Until both loading and the closing ramp are through, the animation is put back to its
        // start on every frame; only then does it play out.
        if (waiting)
            animation->restart(time);
        Image* image = disk->get_image();
        g->DrawImageCel(image, m_disk_x - image->GetCelWidth() / 2, m_disk_y - image->GetCelHeight() / 2,
                        animation->get_frame(time));
        if (animation->is_finished(time)) {
            // The animation belongs to the resource entry and not to the screen, so a replaced
            // mode is put back before the disk phase ends.
            if (m_disk_mode >= 0)
                animation->set_type(m_disk_mode);
            finish_disk(stamp);
        }
    } else {
        // Without an animation to play out, the disk phase ends with the closing ramp.
        if (disk) {
            Image* image = disk->get_image();
            g->DrawImageCel(image, m_disk_x - image->GetCelWidth() / 2, m_disk_y - image->GetCelHeight() / 2, 0);
        }
        if (!waiting)
            finish_disk(stamp);
    }

    Image* gem = slot_image(slot_gem);
    if (!gem)
        return;
    const float share = 1.0f / float(m_gems_qty);
    const float step = 2.0f * pi / float(m_gems_qty);
    const float brightness = (1.0f - closing) * 255.0f;
    for (int i = 0; i < m_gems_qty; ++i) {
        // The quarter turn back puts gem 0 at the top; as y grows downward, the others follow
        // clockwise.
        const float angle = float(i) * step - pi / 2.0f;
        const int x = trunc_to_int(float(m_disk_x) + m_gems_radius * std::cos(angle) - float(gem->GetWidth() / 2));
        const int y = trunc_to_int(float(m_disk_y) + m_gems_radius * std::sin(angle) - float(gem->GetHeight() / 2));
        // Each gem covers one share of the progress and lights up within it. With four gems, a
        // progress of 0.6 and no closing, the first two are clamped to 255, the third gets about
        // 102 and the last 0. Because the clamp comes after the brightness, closing dims the last
        // gem first: halfway through, it is at 127 while gem 0 is still at 255.
        const int alpha = to_channel((progress - float(i) * share) * brightness / share);
        g->SetDrawMode(Graphics::DRAWMODE_ADDITIVE);
        g->SetColorizeImages(true);
        g->SetColor(Color(m_label_r, m_label_g, m_label_b, alpha));
        g->DrawImage(gem, x, y);
        g->SetDrawMode(Graphics::DRAWMODE_NORMAL);
        g->SetColorizeImages(false);
    }
}

void load_screen::finish_disk(uint32_t stamp) {
    m_disk_done = true;
    // Stamped with the current frame's time, so the artifact is first drawn at a shrink of 0, in
    // its own size.
    m_arti_start = stamp;
}

void load_screen::draw_artifact(Graphics* g, uint32_t stamp) {
    if (Image* finished = slot_image(slot_finished_disk))
        g->DrawImage(finished, m_disk_x - finished->GetWidth() / 2, m_disk_y - finished->GetHeight() / 2);
    const float shrink = clamp01(elapsed(m_arti_start, stamp) / float(m_arti_down_scale_time));
    if (Image* artifact = slot_image(slot_artifact)) {
        // Each side moves from the image's own size to the final one, never beyond its own.
        auto side = [&](int own) {
            // With an own side of 200, a final size of 80 and a shrink of 0.25, the side is 120 *
            // 0.75 + 80 = 170. A final size above the image's own leaves it unscaled.
            const int size = trunc_to_int(float(own - m_arti_down_scale_size) * (1.0f - shrink) +
                                          float(m_arti_down_scale_size));
            return size < 0 ? 0 : size > own ? own : size;
        };
        const int w = side(artifact->GetWidth());
        const int h = side(artifact->GetHeight());
        g->DrawImageCelStretched(artifact, Rect(m_disk_x - w / 2, m_disk_y - h / 2, w, h), 0);
    }
    // Outside the image check, so that a missing artifact cannot keep the screen from becoming
    // ready.
    if (shrink > ready_threshold)
        m_ready = true;
}

void load_screen::draw_label(Graphics* g) {
    if (!m_text || !m_text_font)
        return;
    Font* font = m_text_font->get_font();
    if (!font)
        return;
    g->SetColor(Color(m_text_r, m_text_g, m_text_b, 255));
    g->SetColorizeImages(true);
    g->SetFont(font);
    const std::string text = m_text->c_str();
    // The offset counts from the top edge of the reference image as if centred in the window, and
    // the text's height is taken off. A window height of 600, a reference of 400, an offset of 350
    // and a font height of 20 give 300 - 200 + 350 - 20 = 430.
    const int y = mHeight / 2 - m_ref_height / 2 + m_pbar_sy - font->GetHeight();
    const int x = mWidth / 2 + m_pbar_sx - font->StringWidth(text) / 2;
    g->DrawString(text, x, y);
    g->SetColorizeImages(false);
}

void load_screen::draw_splash_overlay(Graphics* g, uint32_t stamp) {
    // Signed, unlike in Draw(), because the fades below work with times that lie before their own
    // start.
    const int32_t t = int32_t(stamp - m_splash_start);
    const int32_t show_time = m_splash_show_time;
    // The rest of this last frame still runs, but the remaining time is negative by then, so the
    // third image gets an alpha of 0.
    if (t > show_time)
        m_splash = false;
    const int32_t third = show_time / 3;
    const float fade_in = float(m_splash_fade_in);
    float a1 = 255.0f, a2 = 255.0f;
    // Wide differences, so that no data makes the subtraction overflow.
    const int64_t into_second = int64_t(t) - third;
    const int64_t into_third = int64_t(t) - 2 * int64_t(third);
    const int64_t left = int64_t(show_time) - t;
    // With a show time of 300 and a fade-in of 50, the second image starts at 100 and at 125 has
    // an alpha of 127. Before its start the value is negative, which to_channel() turns into 0.
    if (into_second < m_splash_fade_in)
        a1 = float(into_second) * 255.0f / fade_in;
    if (into_third < m_splash_fade_in)
        a2 = float(into_third) * 255.0f / fade_in;
    // Placed after the fade-in, so that the fade-out wins where the two overlap.
    if (left < m_splash_fade_out)
        a2 = float(left) * 255.0f / float(m_splash_fade_out);

    g->SetDrawMode(Graphics::DRAWMODE_NORMAL);
    g->SetColorizeImages(true);
    const Rect screen(0, 0, mWidth, mHeight);
    auto stretch = [&](int index, int alpha) {
        if (Image* image = slot_image(index)) {
            g->SetColor(Color(255, 255, 255, alpha));
            g->DrawImage(image, screen, Rect(0, 0, image->GetWidth(), image->GetHeight()));
        }
    };
    // The earlier image stays opaque underneath until the next one has faded in completely, so
    // that nothing behind the splash shows through; after that it is covered and no longer drawn.
    if (int64_t(third) + m_splash_fade_in > t)
        stretch(slot_first_splash, 255);
    if (2 * int64_t(third) + m_splash_fade_in > t)
        stretch(slot_second_splash, to_channel(a1));
    stretch(slot_third_splash, to_channel(a2));
    g->SetColorizeImages(false);
}

} // namespace Sexy
