#pragma once
// Files on disk: folders made on demand, whole-file reads with a cap, and writes that replace a
// file atomically (a temporary file in the same folder, flushed, then renamed over the target),
// so that a crash leaves either the old file or the new one, never a truncated mix.

#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <vector>

namespace pl {

class Log;

// Creates `path` and any missing parents with `mode` (before the umask). True when the folder
// exists afterwards.
bool ensureFolder(const std::string& path, std::string* error = nullptr, unsigned mode = 0755);

// Replaces the file at `path` with `bytes` atomically. Failures are logged ("files: ...") when
// `log` is given and described in `error`; the old file is then left as it was and no temporary
// file remains.
bool writeFileAtomic(const std::string& path, std::span<const std::uint8_t> bytes,
                     Log* log = nullptr, std::string* error = nullptr);

// Reads a whole regular file of at most `maxBytes` bytes.
bool readFile(const std::string& path, std::vector<std::uint8_t>& out, std::string* error = nullptr,
              std::size_t maxBytes = std::size_t{64} << 20);

}  // namespace pl
