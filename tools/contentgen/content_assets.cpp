// The binary files of the installation: every image the art families draw, every sound effect
// synthesised and the music. Each is made once per run and kept, so a second installation written by the same
// process (the content check writes several) costs only the writing.
#include <cstdio>
#include <map>

#include "platform/graphics/ImageLib.h"
#include "tools/contentgen/content_art.h"
#include "tools/contentgen/content_files.h"
#include "tools/contentgen/interface/gui_layout.h"
#include "tools/contentgen/interface/gui_music.h"
#include "tools/contentgen/art/message_art.h"
#include "tools/soundgen/sound_synth.h"

namespace {

const ImageLib::Image& rendered(const art_image& image) {
    static std::map<std::string, ImageLib::Image> cache;
    auto found = cache.find(image.name);
    if (found == cache.end())
        found = cache.emplace(image.name, image.draw()).first;
    return found->second;
}

const std::vector<uint8_t>& encoded(const sound_effect& sound) {
    static std::map<std::string, std::vector<uint8_t>> cache;
    auto found = cache.find(sound.name);
    if (found == cache.end())
        found = cache.emplace(sound.name, soundgen::encode_ogg(sound.synth(), 1, sound_rate)).first;
    return found->second;
}

bool write_bytes(const std::vector<uint8_t>& bytes, const std::string& file) {
    if (bytes.empty())
        return false;
    FILE* f = std::fopen(file.c_str(), "wb");
    if (!f)
        return false;
    const bool written = std::fwrite(bytes.data(), 1, bytes.size(), f) == bytes.size();
    return std::fclose(f) == 0 && written;
}

} // namespace

std::vector<const art_image*> all_art() {
    std::vector<const art_image*> list;
    for (const auto* family : {&cursor_art(), &brick_art(), &field_art(), &match3_art(), &memory_face_art(),
                               &quest_letter_art(), &level_background_art(), &stone_map_art(), &memory_map_art(),
                               &board_art(), &bonus_icon_art(), &particle_texture_art(), &title_art(), &gui_art(),
                               &map_art(), &message_art(), &helper_art(), &artifact_art(), &tutorial_art()})
        for (const art_image& image : *family)
            list.push_back(&image);
    return list;
}

const ImageLib::Image& art_pixels(const art_image& image) {
    return rendered(image);
}

const std::vector<content_asset>& content_assets() {
    static const std::vector<content_asset> assets = [] {
        std::vector<content_asset> list;
        for (const art_image* image : all_art())
            list.push_back({image->name, [image](const std::string& file) { return ImageLib::SavePng(rendered(*image), file); }});
        for (const sound_effect& sound : sound_effects())
            list.push_back({sound.name + ".ogg", [&sound](const std::string& file) { return write_bytes(encoded(sound), file); }});
        // Written plain like the rest; the generator codes every asset the same way afterwards.
        for (const particle_effect& effect : particle_effects())
            list.push_back({effect.name, [&effect](const std::string& file) { return write_bytes(effect.file(), file); }});
        // The music, which the audio library opens by name and never decodes: plain in every
        // installation.
        for (const std::string& track : gui_content::tracks())
            list.push_back({track, [&track](const std::string& file) {
                                return soundgen::write_ogg(file, gui_content::music_loop(track), 2, sound_rate);
                            }, true});
        return list;
    }();
    return assets;
}
