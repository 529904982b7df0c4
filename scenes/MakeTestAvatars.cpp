// tovra-make-test-avatars FOLDER: writes the test avatars (TestAvatarBuilder) into FOLDER. The
// build runs it so that tests and benchmarks find them there.

#include <cstdio>
#include <filesystem>
#include <string>
#include <system_error>

#include "scenes/TestAvatarBuilder.h"

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: tovra-make-test-avatars FOLDER\n");
        return 2;
    }
    const std::filesystem::path folder = argv[1];
    std::error_code error;
    std::filesystem::create_directories(folder, error);
    if (error) {
        std::fprintf(stderr, "tovra-make-test-avatars: cannot make %s: %s\n", argv[1],
                     error.message().c_str());
        return 1;
    }
    for (const avatars::TestAvatar& avatar : avatars::TestAvatarBuilder::All()) {
        std::string failure;
        if (!avatars::TestAvatarBuilder::Write(avatar, folder, failure)) {
            std::fprintf(stderr, "tovra-make-test-avatars: %s\n", failure.c_str());
            return 1;
        }
    }
    return 0;
}
