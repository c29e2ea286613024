#pragma once
// What the photo folders already hold: the numbered pictures of earlier runs, which a new run
// numbers on from, and the temporary files a killed run left behind.

#include <string>

namespace pl {
class Engine;
}

namespace pellora {

// The number after the highest "N.png" in `folder` (N decimal digits), or 0 when there is none
// or the folder is missing. Files whose name is not such a number are left alone.
int nextPhotoNumber(const std::string& folder);

// Removes the temporary files of an atomic write of a photo (".NAME.tmp-XXXXXX") left in
// `folder` by a run that was killed while writing; `name` is the photo's file name, or empty
// for every ".*.png.tmp-*". Nothing is removed while this run still has photos to write. Logs
// and returns the count removed.
int removeStalePhotoTemporaries(pl::Engine& engine, const std::string& folder,
                                const std::string& name);

}  // namespace pellora
