/*
 * Walks a folder and decides by file name alone, either to find the next free photo number or to
 * delete leftovers. Both walks use error codes, so a missing folder or a failed step ends the loop
 * instead of throwing.
 */
#include "view/photo_folders.h"

#include <chrono>
#include <filesystem>
#include <limits>
#include <system_error>

#include "platform/core/engine.h"
#include "view/photo_files.h"

namespace pellora {

namespace fs = std::filesystem;

namespace {

// "N.png" with N a decimal number below the int range's end (so its successor is an int).
bool photoNumber(const std::string& file, int& out) {
    constexpr std::string_view kExt = ".png";
    // The name must be longer than the extension, so a bare ".png" does not count as number 0.
    if (file.size() <= kExt.size() || file.compare(file.size() - kExt.size(), kExt.size(), kExt))
        return false;
    const std::string digits = file.substr(0, file.size() - kExt.size());
    long long n = 0;
    for (char c : digits) {
        if (c < '0' || c > '9') return false;
        n = n * 10 + (c - '0');
        // Checked after each digit, so a long name cannot overflow `n`. "2147483647.png" is
        // refused, which keeps the caller's n + 1 within int.
        if (n >= std::numeric_limits<int>::max()) return false;
    }
    out = static_cast<int>(n);
    return true;
}

bool isTemporaryOf(const std::string& file, const std::string& name) {
    // In ".5.png.tmp-ab12" the mark is at index 6, so the target is the five characters after the
    // dot, "5.png".
    const std::size_t tmp = file.rfind(".tmp-");
    if (file.empty() || file[0] != '.' || tmp == std::string::npos) return false;
    const std::string target = file.substr(1, tmp - 1);
    if (!name.empty()) return target == name;
    return target.size() > 4 && target.compare(target.size() - 4, 4, ".png") == 0;
}

}  // namespace

int nextPhotoNumber(const std::string& folder) {
    int next = 0;
    std::error_code ec;
    for (fs::directory_iterator it(folder, ec), end; !ec && it != end; it.increment(ec)) {
        int n = 0;
        // With "3.png" and "7.png" the result is 8: gaps are not filled, and the order of the
        // listing does not matter.
        if (photoNumber(it->path().filename().string(), n) && n + 1 > next) next = n + 1;
    }
    return next;
}

// The wait of zero only asks whether the writer is idle and does not hold up the caller; if it is
// busy, the result is 0. A file that cannot be removed is logged and the walk goes on.
int removeStalePhotoTemporaries(pl::Engine& engine, const std::string& folder,
                                const std::string& name) {
    // A photo of this run may be on its way through a temporary file.
    if (auto* photos = engine.services().find<PhotoWriter>())
        if (!photos->waitUntilIdle(std::chrono::milliseconds(0))) return 0;
    int removed = 0;
    std::error_code ec;
    for (fs::directory_iterator it(folder, ec), end; !ec && it != end; it.increment(ec)) {
        if (!isTemporaryOf(it->path().filename().string(), name)) continue;
        std::error_code rm;
        if (fs::remove(it->path(), rm))
            ++removed;
        else
            engine.log().write("view: cannot remove " + it->path().string() + ": " + rm.message());
    }
    if (removed > 0)
        engine.log().write("view: removed " + std::to_string(removed) +
                           " stale temporary photo file" + (removed == 1 ? "" : "s") + " from " +
                           folder);
    return removed;
}

}  // namespace pellora
