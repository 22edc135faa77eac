// Fixtures shared by the audio tests: an in-memory DataSource that counts its calls, PCM WAV files
// written in code, and helpers to write files and to render the mixer.
#pragma once
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <map>
#include <string>
#include <vector>

#include "platform/files/DataSource.h"
#include "platform/audio/Mixer.h"

namespace audio_fixtures {

// Serves files from memory and counts every call; installed for the life of the object.
class CountingSource : public Sexy::DataSource {
public:
    CountingSource() { Sexy::SetDataSource(this); }
    ~CountingSource() override {
        Sexy::SetDataSource(nullptr);
        for (auto& [file, open] : m_open)
            delete file;
    }

    std::map<std::string, std::vector<uint8_t>> files;
    std::vector<std::string> opened;        // names asked for, found or not
    int reads = 0, seeks = 0, tells = 0, closes = 0;

    Sexy::PakFile* Open(const char* name, const char* /*mode*/) override {
        opened.push_back(name);
        const auto it = files.find(name);
        if (it == files.end())
            return nullptr;
        auto* file = new Sexy::PakFile;
        m_open[file] = &it->second;
        return file;
    }
    size_t Read(void* buffer, size_t size, size_t count, Sexy::PakFile* file) override {
        ++reads;
        const std::vector<uint8_t>& data = *m_open.at(file);
        if (size == 0)
            return 0;
        const size_t left = data.size() - size_t(file->mPos);
        const size_t elements = std::min(count, left / size);
        std::memcpy(buffer, data.data() + file->mPos, elements * size);
        file->mPos += int32_t(elements * size);
        return elements;
    }
    int Seek(Sexy::PakFile* file, long offset, int origin) override {
        ++seeks;
        const long size = long(m_open.at(file)->size());
        const long base = origin == SEEK_SET ? 0 : origin == SEEK_CUR ? file->mPos : size;
        if (base + offset < 0 || base + offset > size)
            return -1;
        file->mPos = int32_t(base + offset);
        return 0;
    }
    long Tell(Sexy::PakFile* file) override {
        ++tells;
        return file->mPos;
    }
    int GetChar(Sexy::PakFile* file) override {
        const std::vector<uint8_t>& data = *m_open.at(file);
        return size_t(file->mPos) < data.size() ? data[size_t(file->mPos++)] : -1;
    }
    int Close(Sexy::PakFile* file) override {
        ++closes;
        m_open.erase(file);
        delete file;
        return 0;
    }
    size_t open_count() const { return m_open.size(); }

private:
    std::map<Sexy::PakFile*, const std::vector<uint8_t>*> m_open;
};

// The parts of a PCM WAV file that the tests vary.
struct wav_format {
    uint16_t format = 1;
    uint16_t channels = 1;
    uint32_t rate = Sexy::Mixer::kRate;
    uint16_t bits = 16;
    int64_t claimed_data_bytes = -1;   // the data chunk's size field; -1 for the true size
};

inline void put16(std::vector<uint8_t>& out, uint32_t v) {
    out.push_back(uint8_t(v));
    out.push_back(uint8_t(v >> 8));
}

inline void put32(std::vector<uint8_t>& out, uint32_t v) {
    put16(out, v & 0xFFFF);
    put16(out, v >> 16);
}

// A WAV file of interleaved 16-bit samples (written as 8-bit when the format says so).
inline std::vector<uint8_t> make_wav(const std::vector<int16_t>& samples, const wav_format& f = {}) {
    std::vector<uint8_t> data;
    for (int16_t s : samples) {
        if (f.bits == 8)
            data.push_back(uint8_t((s >> 8) + 128));
        else
            put16(data, uint16_t(s));
    }
    std::vector<uint8_t> out = {'R', 'I', 'F', 'F'};
    put32(out, uint32_t(36 + data.size()));
    out.insert(out.end(), {'W', 'A', 'V', 'E', 'f', 'm', 't', ' '});
    put32(out, 16);
    put16(out, f.format);
    put16(out, f.channels);
    put32(out, f.rate);
    put32(out, f.rate * f.channels * f.bits / 8);
    put16(out, uint16_t(f.channels * f.bits / 8));
    put16(out, f.bits);
    out.insert(out.end(), {'d', 'a', 't', 'a'});
    put32(out, uint32_t(f.claimed_data_bytes >= 0 ? f.claimed_data_bytes : int64_t(data.size())));
    out.insert(out.end(), data.begin(), data.end());
    return out;
}

// Writes `bytes` to `path` and returns the path as text.
inline std::string write_file(const std::filesystem::path& path, const std::vector<uint8_t>& bytes) {
    std::ofstream(path, std::ios::binary).write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
    return path.string();
}

// Renders `frames` frames and returns them interleaved.
// Frames a volume change takes to glide from 0 to 1 in the mixer, and one more.
constexpr int ramp_frames = int(Sexy::Mixer::kRampSeconds * Sexy::Mixer::kRate) + 1;

inline std::vector<int16_t> render(Sexy::Mixer& mixer, int frames) {
    std::vector<int16_t> out(size_t(frames) * 2);
    mixer.Render(out.data(), frames);
    return out;
}

inline int peak(const std::vector<int16_t>& samples) {
    int p = 0;
    for (int16_t s : samples)
        p = std::max(p, std::abs(int(s)));
    return p;
}

} // namespace audio_fixtures
