/*
 * Makes folder chains, replaces files through a temporary sibling and reads whole files under a
 * size cap, using POSIX calls directly. Failures return false and put a reason in the optional
 * `error` string. Where that reason comes from errno, it is turned into text before a cleanup call
 * can overwrite it. A write creates, fills, flushes, closes and renames the temporary file in that
 * order, and a failure after its creation and up to the rename unlinks it.
 */
#include "platform/device/files.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

#include "platform/core/log.h"

namespace pl {
namespace {

std::string errnoText() {
    return std::strerror(errno);
}

void setError(std::string* error, std::string text) {
    if (error) *error = std::move(text);
}

bool isFolder(const std::string& path) {
    struct stat st;
    return ::stat(path.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

bool writeAll(int fd, std::span<const std::uint8_t> bytes) {
    std::size_t done = 0;
    while (done < bytes.size()) {
        // One call may take only part of the buffer: if 3000 of 8192 bytes go out, the next starts
        // at offset 3000 with 5192 left. An interrupted call wrote nothing and is repeated.
        const ssize_t n = ::write(fd, bytes.data() + done, bytes.size() - done);
        if (n < 0) {
            if (errno == EINTR) continue;
            return false;
        }
        done += static_cast<std::size_t>(n);
    }
    return true;
}

}  // namespace

bool ensureFolder(const std::string& path, std::string* error, unsigned mode) {
    if (path.empty()) {
        setError(error, "empty folder path");
        return false;
    }
    if (isFolder(path)) return true;
    // Make each missing level in turn, like mkdir -p.
    for (std::size_t cut = path.find('/', 1);; cut = path.find('/', cut + 1)) {
        // "/a/b" gives "/a", then the whole path once no slash is left, because substr accepts
        // npos as its length.
        const std::string prefix = path.substr(0, cut);
        // A doubled or trailing slash gives a prefix ending in '/', a level already handled.
        // EEXIST passes, since a level may exist beforehand or be made by another process
        // meanwhile.
        if (!prefix.empty() && prefix.back() != '/' &&
            ::mkdir(prefix.c_str(), static_cast<mode_t>(mode)) != 0 && errno != EEXIST) {
            setError(error, "cannot create " + prefix + ": " + errnoText());
            return false;
        }
        if (cut == std::string::npos) break;
    }
    // mkdir also reports EEXIST for a plain file, so the loop alone doesn't prove that the path is
    // a folder.
    if (!isFolder(path)) {
        setError(error, "not a folder: " + path);
        return false;
    }
    return true;
}

bool writeFileAtomic(const std::string& path, std::span<const std::uint8_t> bytes, Log* log,
                     std::string* error) {
    auto fail = [&](const std::string& reason) {
        if (log) log->write("files: cannot write " + path + ": " + reason);
        setError(error, reason);
        return false;
    };
    const std::size_t slash = path.rfind('/');
    // The slash stays on the folder so that "/x" yields "/" rather than an empty string.
    const std::string folder = slash == std::string::npos ? "." : path.substr(0, slash + 1);
    const std::string name = slash == std::string::npos ? path : path.substr(slash + 1);
    if (name.empty()) return fail("no file name");

    // "a/b.png" becomes "a/.b.png.tmp-XXXXXX": the same folder keeps the rename within one file
    // system, where it can be atomic.
    std::string temp =
        (slash == std::string::npos ? std::string() : folder) + "." + name + ".tmp-XXXXXX";
    const int fd = ::mkostemp(temp.data(), O_CLOEXEC);
    if (fd < 0) return fail("cannot create a temporary file: " + errnoText());
    auto discard = [&](const std::string& reason) {
        ::unlink(temp.c_str());
        return fail(reason);
    };

    // mkostemp makes the file private; the picture is the user's own, readable like any file.
    ::fchmod(fd, 0644);
    if (!writeAll(fd, bytes)) {
        const std::string reason = errnoText();
        ::close(fd);
        return discard(reason);
    }
    // The data must reach the disk before the rename, or a crash could leave the final name on
    // incomplete contents.
    if (::fsync(fd) != 0) {
        const std::string reason = errnoText();
        ::close(fd);
        return discard(reason);
    }
    if (::close(fd) != 0) return discard(errnoText());
    if (::rename(temp.c_str(), path.c_str()) != 0) return discard(errnoText());

    // The rename itself is durable only once the folder is flushed.
    const int dir = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    // The new file is already in place here, so a failed folder flush is at most logged and the
    // write still succeeds.
    if (dir >= 0) {
        if (::fsync(dir) != 0 && log) {
            log->write("files: cannot flush folder " + folder + ": " + errnoText());
        }
        ::close(dir);
    }
    if (error) error->clear();
    return true;
}

bool readFile(const std::string& path, std::vector<std::uint8_t>& out, std::string* error,
              std::size_t maxBytes) {
    out.clear();
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) {
        setError(error, "cannot open " + path + ": " + errnoText());
        return false;
    }
    struct stat st;
    if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
        ::close(fd);
        setError(error, "not a regular file: " + path);
        return false;
    }
    if (static_cast<std::size_t>(st.st_size) > maxBytes) {
        ::close(fd);
        setError(error, "file too large: " + path);
        return false;
    }
    out.reserve(static_cast<std::size_t>(st.st_size));
    std::uint8_t chunk[64 * 1024];
    for (;;) {
        const ssize_t n = ::read(fd, chunk, sizeof chunk);
        if (n < 0) {
            if (errno == EINTR) continue;
            const std::string reason = errnoText();
            ::close(fd);
            out.clear();
            setError(error, "cannot read " + path + ": " + reason);
            return false;
        }
        if (n == 0) break;
        // Checking before the append keeps `out` within the cap; a file of exactly `maxBytes`
        // still passes.
        if (out.size() + static_cast<std::size_t>(n) > maxBytes) {  // grew while we read
            ::close(fd);
            out.clear();
            setError(error, "file too large: " + path);
            return false;
        }
        out.insert(out.end(), chunk, chunk + n);
    }
    ::close(fd);
    if (error) error->clear();
    return true;
}

}  // namespace pl
