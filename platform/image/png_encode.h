#pragma once
// PNG encoding of RGB (colour type 2) and RGBA (colour type 6) pictures, 8 bits per channel.
// The rows are filtered and compressed in strips on several threads; the strips join into one
// zlib stream, so the file is an ordinary PNG that any decoder reads.

#include <cstdint>
#include <memory>
#include <vector>

#include "platform/image/picture.h"

namespace pl {

struct PngOptions {
    bool flipRows = false;  // the picture's rows run bottom to top (a screen read-back)
    int level = 1;          // deflate effort, 1 (fastest) to 12 (smallest)
    int threads = 0;        // worker threads; 0 picks one per core, at most 16
};

// The PNG file for `picture`; empty when the picture is not valid(). Never throws.
std::vector<std::uint8_t> encodePng(const Picture& picture, const PngOptions& options = {});

// The same file made a strip at a time on the calling thread, for a thread that must go on
// between pieces of work (a browser page's, which has no workers): each step() filters and
// compresses about 256 KiB of rows, the last one puts the file together. options.threads is
// not used.
class PngEncoder {
  public:
    PngEncoder(Picture picture, PngOptions options = {});
    ~PngEncoder();
    PngEncoder(PngEncoder&&) noexcept;
    PngEncoder& operator=(PngEncoder&&) noexcept;

    // Does the next piece; true once the file is made or the encoding failed.
    bool step();
    bool finished() const;
    // The file once finished() (the same bytes encodePng gives); empty when the picture was not
    // valid or memory ran out.
    std::vector<std::uint8_t> take();

  private:
    struct State;
    std::unique_ptr<State> state_;
};

}  // namespace pl
