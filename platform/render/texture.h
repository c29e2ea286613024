#pragma once
// A picture the renderer can draw: pixels in memory (RGBA or RGB, rows top to bottom) and a
// version that changes whenever they do, so the backend re-uploads lazily. Shared by the user
// interface (images, raw images), the camera feed and downloaded pictures.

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
    const Picture& picture() const { return picture_; }
    // Replaces the pixels (any size); bumps the version.
    void setPicture(Picture p) {
        picture_ = std::move(p);
        ++version_;
    }
    // Edits in place; call markChanged() afterwards.
    Picture& editPicture() { return picture_; }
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
        external_ = std::move(upload);
        ++version_;
    }
    const ExternalUpload& external() const { return external_; }

private:
    Picture picture_;
    ExternalUpload external_;
    std::uint64_t version_ = 1;
};

inline Texture::Texture(int width, int height, int channels) {
    picture_.width = width;
    picture_.height = height;
    picture_.channels = channels;
    picture_.pixels.assign(static_cast<std::size_t>(width) * height * channels, 0);
}

}  // namespace pl
