// Reading a damaged profile file at start: one player whose stored name is 30 MB long (the file a
// faulty editor or a broken disk may leave). The manager reads it, cuts the name to what the name
// entry takes and keeps the file as "user.xml.bad"; the whole start must stay well under a second.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <filesystem>
#include <string>

#include "foundation/resources/data_file.h"
#include "foundation/core/log_file.h"
#include "shell/profiles/profile_manager.h"

namespace {

void write_text(const std::filesystem::path& path, const std::string& text) {
    FILE* f = std::fopen(path.c_str(), "wb");
    if (f) {
        std::fwrite(text.data(), 1, text.size(), f);
        std::fclose(f);
    }
}

void BM_ProfileWith30MbName(benchmark::State& state) {
    const std::filesystem::path folder = std::filesystem::temp_directory_path() / "velmora_profile_bench";
    std::filesystem::create_directories(folder);
    const std::filesystem::path file = folder / "user.xml";
    const std::string text = "<?xml version=\"1.0\"?>\n<root user_qty=\"1\" last_user=\"0\">\n<user_0 name=\"" +
                             std::string(30u << 20, 'n') + "\"/>\n</root>\n";
    set_coding_flag(1);   // stored plain
    main_log = nullptr;   // no log file: the lines go nowhere
    for (auto _ : state) {
        state.PauseTiming();
        write_text(file, text);
        state.ResumeTiming();
        auto* profiles = new profile_manager(nullptr, file.c_str(), nullptr, 1.0f, 1.0f);
        benchmark::DoNotOptimize(profiles->get_user(0));
        state.PauseTiming();
        delete profiles;
        state.ResumeTiming();
    }
    std::filesystem::remove_all(folder);
    set_coding_flag(0);
}
BENCHMARK(BM_ProfileWith30MbName)->Unit(benchmark::kMillisecond)->Iterations(3);

} // namespace
