// contentsheet: a contact sheet of the images in an installation folder, to look at the art.
//
//   contentsheet <install folder> <out.png> [--only TEXT] [--zoom N] [--sounds]
//
// Every image the generator draws is loaded back from the folder as the game loads it and tiled
// with its cels in rows; small images (the cursors) are shown three times larger as well.
// --only keeps the images whose names contain TEXT; --zoom draws everything N times larger.
// --sounds shows the sound effects instead: each one's waveform and spectrogram.
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <iterator>
#include <memory>
#include <numbers>
#include <string>

#include "foundation/particles/particle_host.h"
#include "foundation/particles/particle_system.h"
#include "platform/graphics/Graphics.h"
#include "platform/graphics/ImageLib.h"
#include "platform/audio/OggReader.h"
#include "tools/artgen/canvas.h"
#include "tools/artgen/contact_sheet.h"
#include "tools/artgen/paint.h"
#include "tools/artgen/sound_picture.h"
#include "tools/contentgen/content_art.h"
#include "tools/contentgen/content_files.h"

namespace {

ImageLib::Image copy_of(const Sexy::MemoryImage& loaded) {
    ImageLib::Image image;
    image.mWidth = loaded.mWidth;
    image.mHeight = loaded.mHeight;
    const uint32_t* bits = loaded.GetBits();
    if (bits)
        image.mBits.assign(bits, bits + size_t(loaded.mWidth) * size_t(loaded.mHeight));
    return image;
}

const ImageLib::Image* find(const std::vector<std::pair<std::string, ImageLib::Image>>& loaded, const std::string& name) {
    for (const auto& [n, image] : loaded)
        if (n == name)
            return &image;
    return nullptr;
}

// The board as a level shows it: a plain backdrop, the frame, the grid and a board of bricks at
// the cells' places (cel 0 of each brick), one stone among them.
ImageLib::Image board_scene(const std::vector<std::pair<std::string, ImageLib::Image>>& loaded) {
    art::canvas scene(1024, 768);
    cairo_t* cr = scene.cr();
    art::set_radial(cr, 512.0, 300.0, 0.0, 512.0, 384.0, 700.0, {{0.0, art::hex(0x3C5A78)}, {1.0, art::hex(0x101828)}});
    cairo_paint(cr);
    auto put = [&](const std::string& name, double x, double y, int cel_width = 0) {
        const ImageLib::Image* image = find(loaded, name);
        if (!image)
            return;
        art::canvas picture = art::canvas::from_image(*image);
        cairo_save(cr);
        const double w = cel_width > 0 ? cel_width : image->mWidth;
        cairo_rectangle(cr, x, y, w, image->mHeight);
        cairo_clip(cr);
        cairo_set_source_surface(cr, picture.surface(), x, y);
        cairo_paint(cr);
        cairo_restore(cr);
    };
    put("content/texture/Main_Border.png", 0.0, 0.0);
    put("content/texture/Grid.png", 332.0, 76.0);
    uint32_t seed = 12345;
    for (int row = 0; row < 8; ++row)
        for (int column = 0; column < 8; ++column) {
            seed = seed * 214013u + 2531011u;
            const int colour = int((seed >> 16) % 8);
            const double x = 332.0 + column * 77.0 + 0.5, y = 76.0 + row * 77.0 + 0.5;
            if (row == 5 && column == 2)
                put("content/texture/stone.png", x, y);
            else
                put("content/image/brick/brick_" + std::to_string(colour) + ".png", x, y, brick_cel_size);
        }
    return scene.to_image();
}

// The sound effects of the folder, decoded as the game decodes them.
int sound_sheet(const std::string& folder, const std::string& only, double zoom, const std::string& out) {
    std::vector<art::sheet_entry> entries;
    for (const sound_effect& sound : sound_effects()) {
        if (sound.name.find(only) == std::string::npos)
            continue;
        std::unique_ptr<Sexy::OggReader> reader = Sexy::OggReader::OpenFile(folder + "/" + sound.name + ".ogg");
        if (!reader) {
            std::fprintf(stderr, "contentsheet: cannot decode %s.ogg from %s\n", sound.name.c_str(), folder.c_str());
            return 1;
        }
        std::vector<int16_t> mono, chunk(4096 * size_t(reader->GetChannels()));
        while (int frames = reader->Read(chunk.data(), 4096))
            for (int i = 0; i < frames; ++i)
                mono.push_back(chunk[size_t(i) * size_t(reader->GetChannels())]);
        entries.push_back({std::to_string(sound.id) + " " + sound.name.substr(sound.name.rfind('/') + 1),
                           art::sound_picture(mono, reader->GetRate(), 200.0 * zoom, int(150 * zoom)), 1, 1, 1.0});
    }
    const ImageLib::Image sheet = art::contact_sheet(entries, 1400, "Velmora: the sound effects");
    art::release_sheet_fonts();
    if (!ImageLib::SavePng(sheet, out)) {
        std::fprintf(stderr, "contentsheet: cannot write %s\n", out.c_str());
        return 1;
    }
    return 0;
}

// One particle effect over a second: the frames at a few moments side by side, each on a dark
// square. An endless effect's emitter circles, so that its trail shows.
art::sheet_entry particle_frames(const particle_effect& effect) {
    constexpr int size = 160, steps = 30;
    const int snapshots[] = {2, 6, 12, 20, 30};
    const std::vector<uint8_t> bytes = effect.file();
    particle_system system(effect.name.c_str(), bytes.data(), bytes.size(), 30.0f);
    const bool endless = system.get_duration() < 0.0f;
    auto emitter = [&](int step) {
        const double a = endless ? step * 2.0 * std::numbers::pi / 24.0 : 0.0;
        return std::pair<float, float>{float(size / 2 + (endless ? 45.0 * std::cos(a) : 0.0)),
                                       float(size / 2 + (endless ? 45.0 * std::sin(a) : 0.0))};
    };
    system.start(emitter(0).first, emitter(0).second);
    Sexy::MemoryImage strip(size * int(std::size(snapshots)), size);
    size_t shot = 0;
    for (int step = 1; step <= steps && shot < std::size(snapshots); ++step) {
        if (endless)
            system.move_to(emitter(step).first, emitter(step).second, false);
        system.update_fixed(1.0f / 30.0f);
        if (step != snapshots[shot])
            continue;
        Sexy::MemoryImage frame(size, size);
        Sexy::Graphics g(&frame);
        g.SetColor(Sexy::Color(20, 24, 38));
        g.FillRect(0, 0, size, size);
        system.draw(&g);
        Sexy::Graphics(&strip).DrawImage(&frame, int(shot) * size, 0);
        ++shot;
    }
    return {effect.name + " at 1/15, 1/5, 2/5, 2/3 and 1 s", copy_of(strip), int(std::size(snapshots)), 1, 1.0, 5};
}

} // namespace

int main(int argc, char** argv) {
    std::vector<std::string> files;
    std::string only;
    double zoom = 1.0;
    bool sounds = false;
    bool usage = false;
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        if ((arg == "--only" || arg == "--zoom") && i + 1 < argc) {
            const std::string value = argv[++i];
            if (arg == "--only")
                only = value;
            else
                zoom = std::atof(value.c_str());
        } else if (arg == "--sounds") {
            sounds = true;
        } else if (arg.rfind("--", 0) == 0) {
            usage = true;
        } else {
            files.push_back(arg);
        }
    }
    if (usage || files.size() != 2 || zoom <= 0.0) {
        std::fprintf(stderr, "usage: contentsheet <install folder> <out.png> [--only TEXT] [--zoom N] [--sounds]\n");
        return 2;
    }
    const std::string& folder = files[0];
    if (sounds)
        return sound_sheet(folder, only, zoom, files[1]);
    std::vector<std::pair<std::string, ImageLib::Image>> loaded;
    for (const art_image* art : all_art()) {
        std::unique_ptr<Sexy::MemoryImage> image = ImageLib::LoadImage(folder + "/" + art->name);
        if (!image) {
            std::fprintf(stderr, "contentsheet: cannot load %s from %s\n", art->name.c_str(), folder.c_str());
            return 1;
        }
        loaded.emplace_back(art->name, copy_of(*image));
    }
    std::vector<art::sheet_entry> entries;
    set_particle_host({[&folder](const std::string& name) -> Sexy::Image* {
                           return ImageLib::LoadImage(folder + "/" + name).release();
                       },
                       [] { return false; }});
    for (const particle_effect& effect : particle_effects())
        if (effect.name.find(only) != std::string::npos || only == "particles") {
            entries.push_back(particle_frames(effect));
            entries.back().scale = zoom;
        }
    if (only.empty() || only == "scene")
        entries.push_back({"the board as a level shows it", board_scene(loaded), 1, 1, zoom * 0.75});
    for (size_t i = 0; i < loaded.size(); ++i) {
        const art_image* art = all_art()[i];
        if (art->name.find(only) == std::string::npos)
            continue;
        // The interface's pictures and the artifacts' icons would make the sheet taller than an
        // image may be; they are looked at on their screens (guisheet), or here with --only
        // content/gui/ or --only content/image/artifact/.
        if (only.empty() && (art->name.rfind("content/gui/", 0) == 0 || art->name.rfind("content/image/artifact/", 0) == 0))
            continue;
        art::sheet_entry entry{art->name, loaded[i].second, art->cols, art->rows};
        entry.scale = zoom * (entry.image.mWidth > 700 ? 0.5 : 1.0);
        if (entry.image.mWidth <= 32) {
            // Small images at their size, unlabelled, then three times larger with the label.
            entries.push_back(entry);
            entries.back().label.clear();
            entry.scale = zoom * 3.0;
        }
        entries.push_back(std::move(entry));
    }
    set_particle_host({});
    release_particle_textures();
    const std::string& out = files[1];
    // Wide enough that every image and effect fits in the height an image may have.
    const ImageLib::Image sheet = art::contact_sheet(entries, 1800, "Velmora: the generated images");
    art::release_sheet_fonts();
    if (!ImageLib::SavePng(sheet, out)) {
        std::fprintf(stderr, "contentsheet: cannot write %s\n", out.c_str());
        return 1;
    }
    return 0;
}
