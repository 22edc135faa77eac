// Fixtures of the resource tests: a resources file written from groups of entries, and a small
// installation in a fresh folder (images, fonts, sounds, particle files) with an application
// started headless on it, holding a particle manager. Files are stored plain; the log is captured.
#pragma once
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "foundation/resources/data_file.h"
#include "foundation/particles/particle_file_writer.h"
#include "foundation/particles/particle_manager.h"
#include "foundation/resources/resource_registry.h"
#include "foundation/particles/particle_system.h"
#include "foundation_fixtures.h"
#include "particle_fixtures.h"
#include "platform/backend/headless/HeadlessBackend.h"
#include "platform/graphics/ImageLib.h"
#include "platform/audio/Mixer.h"
#include "shell/app/app.h"
#include "tools/soundgen/sound_synth.h"

namespace resource_fixtures {


inline const char* const resources_file = "content/resources.xml";

// One group of the resources file: its path below "root" and the attributes of each entry.
struct group_text {
    const char* name;
    std::vector<std::string> entries;
};

inline std::string resources_xml(const std::vector<group_text>& groups) {
    std::string text = "<?xml version=\"1.0\"?>\n<root>\n";
    for (const group_text& group : groups) {
        text += "  <" + std::string(group.name) + " resource_qty=\"" + std::to_string(group.entries.size()) + "\">\n";
        for (size_t i = 0; i < group.entries.size(); ++i)
            text += "    <" + std::to_string(i) + " " + group.entries[i] + "/>\n";
        text += "  </" + std::string(group.name) + ">\n";
    }
    return text + "</root>\n";
}

inline std::string repeated(const std::string& text, int times) {
    std::string out;
    for (int i = 0; i < times; ++i)
        out += text;
    return out;
}

inline std::string image_entry(const std::string& name, const std::string& more = "") {
    return "name=\"" + name + "\" type=\"1\" " + more;
}

inline std::string sound_entry(const std::string& name, int id, const std::string& more = "") {
    return "name=\"" + name + "\" type=\"3\" id=\"" + std::to_string(id) + "\" " + more;
}

inline std::string font_entry(const std::string& name) {
    return "name=\"" + name + "\" type=\"2\"";
}

inline std::string particle_entry(const std::string& name, const std::string& more = "") {
    return "name=\"" + name + "\" type=\"4\" " + more;
}

// Particles that live long and keep still; emitting for ever unless a duration is given.
inline ps_header particle_head(float duration = -1.0f) {
    ps_header h = fixtures::still_header();
    h.m_duration = duration;
    return h;
}

// An installation in a fresh folder with an application started headless on it. Files are stored
// plain; the log is captured. Every test writes the resources file it needs.
class installation_test : public ::testing::Test {
protected:
    void SetUp() override {
        coding_flag = 1;
        write_image("img/a.png", 4, 2, 0xFF102030u);
        write_image("img/b.png", 2, 2, 0xFF405060u);
        write_image("img/c.png", 3, 3, 0xFF708090u);
        write_image("font/good.png", 4, 4, 0xFFFFFFFFu);
        write_text("font/good.txt", "font-v1\nimage font/good.png\nascent 3\nheight 4\ng 65 0 0 2 2 0 0 3\n");
        write_text("font/bad.txt", "not a font\n");
        write_sound("snd/a");
        write_sound("snd/b");
        write_text("content/game_app.xml", "<?xml version=\"1.0\"?>\n<root mWidth=\"64\" mHeight=\"48\"/>\n");
        write_text("content/text.xml", "<?xml version=\"1.0\"?>\n<root locale=\"C\" qty=\"0\"/>\n");
        m_app = std::make_unique<Sexy::app>();
        m_app->mArguments = {"--headless", "--root", m_root.path()};
        ASSERT_TRUE(m_app->Init());
        m_app->set_particle_manager(new particle_manager(30.0f));
        m_log_start = m_log.text().size();
    }
    void TearDown() override {
        m_app.reset();
        coding_flag = 0;
    }

    void write_text(const std::string& name, const std::string& text) {
        std::filesystem::create_directories(std::filesystem::path(m_root / name).parent_path());
        fixtures::write_file(m_root / name, text);
    }
    void write_image(const std::string& name, int width, int height, uint32_t argb) {
        std::filesystem::create_directories(std::filesystem::path(m_root / name).parent_path());
        ImageLib::Image image;
        image.mWidth = width;
        image.mHeight = height;
        image.mBits.assign(size_t(width * height), argb);
        ASSERT_TRUE(ImageLib::SavePng(image, m_root / name));
    }
    void write_pixels(const std::string& name, int width, int height, const std::vector<uint32_t>& bits) {
        ImageLib::Image image;
        image.mWidth = width;
        image.mHeight = height;
        image.mBits = bits;
        ASSERT_TRUE(ImageLib::SavePng(image, m_root / name));
    }
    void write_sound(const std::string& base_name) {
        std::filesystem::create_directories(std::filesystem::path(m_root / base_name).parent_path());
        const int rate = Sexy::Mixer::kRate;
        ASSERT_TRUE(soundgen::write_ogg(m_root / (base_name + ".ogg"), soundgen::tone(440.0, 0.05, rate, 0.5), 1, rate));
    }

    // A particle-system information file with that head and an emitter path of three points.
    void write_particles(const std::string& name, const ps_header& head) {
        std::filesystem::create_directories(std::filesystem::path(m_root / name).parent_path());
        particle_file_writer file(head);
        file.path({{0, 0}, {10, 0}, {10, 10}}).path_time(1.0f, particle_system::path_once);
        ASSERT_TRUE(file.save((m_root / name).c_str()));
    }

    // A registry over the resources file made of these groups.
    std::unique_ptr<resource_registry> open(const std::vector<group_text>& groups) {
        write_text(resources_file, resources_xml(groups));
        return std::make_unique<resource_registry>(m_app.get(), resources_file);
    }

    std::vector<std::string> popups() const {
        std::vector<std::string> texts;
        for (const auto& box : m_app->GetHeadlessBackend()->mMessageBoxes)
            texts.push_back(box.mText);
        return texts;
    }
    Sexy::SoundManager& sounds() { return *m_app->mSoundManager; }

    fixtures::log_capture m_log;
    fixtures::temp_dir m_root;
    fixtures::scoped_cwd m_cwd{m_root.path()};
    std::unique_ptr<Sexy::app> m_app;
    size_t m_log_start = 0;

    // What was logged since the application started.
    std::string logged() const { return m_log.text().substr(m_log_start); }
};

} // namespace resource_fixtures
