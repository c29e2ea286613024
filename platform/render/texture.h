#pragma once
// A picture the renderer can draw: pixels in memory (RGBA or RGB, rows top to bottom) and a
// version that changes whenever they do, so the backend re-uploads lazily. Shared by the user
// interface (images, raw images), the camera feed and downloaded pictures. A picture only the
// GPU needs (a downloaded ad, a button picture, a still camera picture) is marked so: once a
// renderer holds it, the CPU copy is dropped and only its size stays.

#include <cstdint>
#include <functional>
#include <memory>
#include <string>

#include "platform/image/picture.h"

namespace pl {

class Texture {
  public:
    Texture() = default;
    Texture(int width, int height, int channels = 4);
    explicit Texture(Picture picture) : picture_(std::move(picture)) {}
    static std::shared_ptr<Texture> fromPicture(Picture picture) {
        return std::make_shared<Texture>(std::move(picture));
    }

    int width() const { return picture_.width; }
    int height() const { return picture_.height; }
    // The pixels; empty (width and height kept) once a renderer took a GPU-only picture. A
    // picture given by setPictureMaker is made here, the first time it is needed.
    const Picture& picture() const {
        if (maker_) makePicture();
        return picture_;
    }
    // Marks the pixels as needed by the GPU alone (see above). Pictures edited in place (the
    // camera feed, paint) keep the default: their CPU copy is the one that changes.
    void setGpuOnly(bool gpuOnly) { gpuOnly_ = gpuOnly; }
    bool gpuOnly() const { return gpuOnly_; }
    // A renderer calls this once it holds a GPU-only picture; nothing for other pictures.
    void pixelsUploaded() const {
        if (gpuOnly_) picture_.pixels = {};
    }
    // True while the pixels are in memory (false once dropped after upload, and while a
    // picture's maker has not run).
    bool hasPixels() const { return !picture_.pixels.empty(); }
    // Replaces the pixels (any size); bumps the version.
    void setPicture(Picture p) {
        picture_ = std::move(p);
        maker_ = nullptr;
        remake_ = nullptr;
        ++version_;
    }
    // For a GPU-only picture: how to make the same pixels again once they were dropped, for a
    // renderer that starts afresh (the browser's GPU context lost and restored) and would
    // otherwise draw nothing. setPicture and setPictureMaker replace it (a maker is its own).
    void setRemake(std::function<Picture()> remake) { remake_ = std::move(remake); }
    // The pixels for a renderer that does not hold the picture: made, or made again when they
    // were dropped and can be.
    const Picture& pixelsForUpload() const {
        if (picture_.pixels.empty() && !maker_ && remake_) {
            Picture again = remake_();
            if (again.valid() && again.width == picture_.width && again.height == picture_.height)
                picture_ = std::move(again);
        }
        return picture();
    }
    // A picture of `width` x `height` x `channels` that `make` draws when it is first needed
    // (drawn, read or edited): a stand-in that is often replaced before anyone sees it (a
    // button's badge until its picture is rendered) takes no memory until then. Bumps the
    // version.
    void setPictureMaker(int width, int height, int channels, std::function<Picture()> make) {
        picture_ = Picture{};
        picture_.width = width;
        picture_.height = height;
        picture_.channels = channels;
        maker_ = std::move(make);
        remake_ = nullptr;
        ++version_;
    }
    // Edits in place; call markChanged() afterwards.
    Picture& editPicture() {
        if (maker_) makePicture();
        return picture_;
    }
    void markChanged() { ++version_; }
    std::uint64_t version() const { return version_; }

    std::string name;  // for logs and tests

    // Pixels that never enter memory (the browser's camera video): the GL backend binds its
    // texture and calls this to fill it at the picture's size; the picture then has a size and
    // no pixels. False: nothing new this time.
    using ExternalUpload = std::function<bool(unsigned glTexture)>;
    void setExternal(int width, int height, ExternalUpload upload) {
        picture_ = Picture{};
        picture_.width = width;
        picture_.height = height;
        picture_.channels = 4;
        maker_ = nullptr;
        remake_ = nullptr;
        external_ = std::move(upload);
        ++version_;
    }
    const ExternalUpload& external() const { return external_; }

    // A picture the page can show by itself under the drawing (the browser's video element
    // under the canvas), so it need not be uploaded every frame. When such a picture is the
    // first thing a frame draws, the GL backend leaves it out, leaves the frame transparent
    // there, and tells the page where the picture goes: the screen pixels (origin top left) of
    // its top-left, top-right and bottom-left corners; null when the frame does not show it.
    // A read-back of the frame draws the picture in under what the frame holds, as the page
    // shows it.
    struct Placement {
        float topLeftX, topLeftY, topRightX, topRightY, bottomLeftX, bottomLeftY;
    };
    using ShowUnder = std::function<void(const Placement*)>;
    void setShowUnder(ShowUnder show) { showUnder_ = std::move(show); }
    const ShowUnder& showUnder() const { return showUnder_; }
    // Asks such a picture to keep its present frame for a read-back coming in a frame or two
    // (a photo): the browser copies the video's frame off the page's thread, and the read's
    // upload of it is then a fraction of the video's.
    using KeepStill = std::function<void()>;
    void setKeepStill(KeepStill keep) { keepStill_ = std::move(keep); }
    const KeepStill& keepStill() const { return keepStill_; }

  private:
    void makePicture() const {
        Picture made = maker_();
        // A GPU-only picture may be needed again after its pixels were dropped.
        if (gpuOnly_) remake_ = std::move(maker_);
        maker_ = nullptr;
        picture_ = std::move(made);
    }

    // Mutable for pixelsUploaded() and the maker: dropping a copy the GPU holds, or drawing a
    // picture when first needed, changes nothing drawn.
    mutable Picture picture_;
    mutable std::function<Picture()> maker_;
    mutable std::function<Picture()> remake_;
    ExternalUpload external_;
    ShowUnder showUnder_;
    KeepStill keepStill_;
    std::uint64_t version_ = 1;
    bool gpuOnly_ = false;
};

inline Texture::Texture(int width, int height, int channels) {
    picture_.width = width;
    picture_.height = height;
    picture_.channels = channels;
    picture_.pixels.assign(static_cast<std::size_t>(width) * height * channels, 0);
}

}  // namespace pl
