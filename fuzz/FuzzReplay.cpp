// Feeds every file of the given folders and files once to the harness the first argument names:
// the fuzzers' seeds and the inputs of mended faults, replayed in the ordinary build. A fault
// shows as the sanitizers' report or a broken property, which ends the program.

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

namespace {

struct Harness
{
    const char *name;
    int (*run)(const uint8_t *, size_t);
};

} // namespace

#include "FuzzHarnesses.inc"

namespace {

std::vector<std::filesystem::path> replayInputs(const std::filesystem::path &path)
{
    std::vector<std::filesystem::path> inputs;
    std::error_code error;
    if (std::filesystem::is_directory(path, error)) {
        for (const auto &entry : std::filesystem::directory_iterator(path, error)) {
            // Dot files keep an empty folder in git; they are no inputs.
            if (entry.is_regular_file() && entry.path().filename().string().front() != '.')
                inputs.push_back(entry.path());
        }
        std::sort(inputs.begin(), inputs.end());
    } else if (std::filesystem::is_regular_file(path, error)) {
        inputs.push_back(path);
    }
    return inputs;
}

const Harness *replayHarness(const char *name)
{
    for (const Harness &harness : harnesses) {
        if (std::strcmp(harness.name, name) == 0)
            return &harness;
    }
    return nullptr;
}

// Feeds the inputs under `paths` to the harness; false when a file cannot be read or there was
// none at all: a seed folder that moved or emptied must not pass as a replay of nothing.
bool replay(const Harness &harness, const std::vector<std::filesystem::path> &paths)
{
    std::size_t count = 0;
    for (const std::filesystem::path &path : paths) {
        for (const std::filesystem::path &input : replayInputs(path)) {
            std::ifstream file(input, std::ios::binary);
            const std::vector<char> bytes { std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>() };
            if (file.bad()) {
                std::fprintf(stderr, "cannot read %s\n", input.c_str());
                return false;
            }
            // An exact-size copy, so that a read past the end of the input meets the red zone.
            const std::vector<uint8_t> exact(bytes.begin(), bytes.end());
            // Named before it runs: a fault ends the program within the harness.
            std::fprintf(stderr, "%s: %s\n", harness.name, input.c_str());
            harness.run(exact.data(), exact.size());
            ++count;
        }
    }
    std::printf("%s: %zu inputs replayed\n", harness.name, count);
    return count > 0;
}

} // namespace

// kolvexa_fuzz_replay <harness> <folder or file>...: that harness over those inputs.
// kolvexa_fuzz_replay --all <folder>...: every harness over <folder>/<harness> of each folder.
int main(int argc, char **argv)
{
    if (argc >= 3 && std::strcmp(argv[1], "--all") == 0) {
        bool passed = true;
        for (const Harness &harness : harnesses) {
            std::vector<std::filesystem::path> paths;
            for (int i = 2; i < argc; ++i)
                paths.push_back(std::filesystem::path(argv[i]) / harness.name);
            passed = replay(harness, paths) && passed;
        }
        return passed ? 0 : 1;
    }
    const Harness *harness = argc >= 3 ? replayHarness(argv[1]) : nullptr;
    if (!harness) {
        std::fprintf(stderr, "usage: %s <harness> <folder or file>... | --all <folder>...\nharnesses:\n", argv[0]);
        for (const Harness &known : harnesses)
            std::fprintf(stderr, "  %s\n", known.name);
        return 2;
    }
    return replay(*harness, std::vector<std::filesystem::path>(argv + 2, argv + argc)) ? 0 : 1;
}
