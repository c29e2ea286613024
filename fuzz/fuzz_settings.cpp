// The settings file as the player reads it: any bytes are accepted or refused with a line.
#include <sys/mman.h>
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <string>

#include "player/settings_file.h"

namespace {

// The input lives in an anonymous memory file: the reader opens it by path like any file, and
// nothing is left in /dev/shm or on disk, however the run ends.
class MemoryFile {
  public:
    MemoryFile() : fd_(memfd_create("pellora-fuzz-settings", MFD_CLOEXEC)) {
        if (fd_ >= 0) path_ = "/proc/self/fd/" + std::to_string(fd_);
    }
    ~MemoryFile() {
        if (fd_ >= 0) close(fd_);
    }
    MemoryFile(const MemoryFile&) = delete;
    MemoryFile& operator=(const MemoryFile&) = delete;

    // Replaces the contents; false when they cannot be written.
    bool fill(const std::uint8_t* data, std::size_t size) {
        if (fd_ < 0 || ftruncate(fd_, 0) != 0) return false;
        std::size_t done = 0;
        while (done < size) {
            const ssize_t n = pwrite(fd_, data + done, size - done, static_cast<off_t>(done));
            if (n <= 0) return false;
            done += static_cast<std::size_t>(n);
        }
        return true;
    }
    const std::string& path() const { return path_; }

  private:
    int fd_;
    std::string path_;
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static MemoryFile file;
    if (!file.fill(data, size)) __builtin_trap();  // the harness itself is broken
    pl::Settings s = pellora::defaultSettings();
    std::string error;
    if (!pellora::applySettingsFile(file.path(), s, error) && error.find(file.path() + ":") != 0)
        __builtin_trap();  // a refusal always names the file
    return 0;
}
