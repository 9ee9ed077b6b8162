// Replays a fuzz target's corpus without libFuzzer, so that any compiler builds it and the test
// suite runs it: every file of the folders named on the command line goes once through the
// target's entry point, in name order. A broken invariant aborts, as in a fuzz run; the input
// that broke it is the last one named on standard error.
//
//   <target>_replay FOLDER...
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <iterator>
#include <system_error>
#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size);

namespace {

std::vector<std::uint8_t> file_bytes(const std::filesystem::path& path) {
    std::ifstream file(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(file), {}};
}

}  // namespace

int main(int argc, char** argv) {
    std::vector<std::filesystem::path> inputs;
    for (int index = 1; index < argc; ++index) {
        std::error_code error;
        for (const auto& entry : std::filesystem::directory_iterator(argv[index], error)) {
            if (entry.is_regular_file()) inputs.push_back(entry.path());
        }
        if (error) {
            std::cerr << argv[0] << ": cannot read the corpus " << argv[index] << ": "
                      << error.message() << "\n";
            return 2;
        }
    }
    // A corpus that is gone or empty would replay nothing and pass.
    if (inputs.empty()) {
        std::cerr << argv[0] << ": no inputs to replay\n";
        return 2;
    }
    std::sort(inputs.begin(), inputs.end());
    for (const auto& input : inputs) {
        std::cerr << "replaying " << input.string() << "\n";
        const std::vector<std::uint8_t> bytes = file_bytes(input);
        LLVMFuzzerTestOneInput(bytes.data(), bytes.size());
    }
    std::cout << "replayed " << inputs.size() << " inputs\n";
    return 0;
}
