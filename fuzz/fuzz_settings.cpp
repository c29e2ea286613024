// The settings file as the player reads it: any bytes are accepted or refused with a line.
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <string>

#include "player/settings_file.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    // In memory (tmpfs) where there is one: a disk write per input would be most of the time.
    static const std::string path =
        std::string(access("/dev/shm", W_OK) == 0 ? "/dev/shm" : "/tmp") +
        "/pellora-fuzz-settings-" + std::to_string(getpid());
    FILE* f = std::fopen(path.c_str(), "wb");
    if (!f) return 0;
    std::fwrite(data, 1, size, f);
    std::fclose(f);
    pl::Settings s = pellora::defaultSettings();
    std::string error;
    if (!pellora::applySettingsFile(path, s, error) && error.find(path + ":") != 0)
        __builtin_trap();  // a refusal always names the file
    return 0;
}
