/*
 * Builds zero-filled pictures and supplies the renderer's default read-backs, which a backend may
 * override. startFrameRead() and startCameraRead() read at once and wrap the result in a
 * ReadyPixelRead that says which way its rows run.
 */
#include "platform/render/renderer.h"

#include <algorithm>
#include <cstring>

namespace pl {

Picture blankPicture(int w, int h, PixelFormat format) {
    Picture p;
    p.width = std::max(w, 0);
    p.height = std::max(h, 0);
    p.channels = format == PixelFormat::RGBA ? 4 : 3;
    p.pixels.assign(static_cast<std::size_t>(p.width) * p.height * p.channels, 0);
    return p;
}

Picture Renderer::readFrameBottomUp() {
    Picture p = readPixels(0, 0, frameWidth(), frameHeight(), PixelFormat::RGBA);
    const std::size_t stride = static_cast<std::size_t>(p.width) * 4;
    std::vector<std::uint8_t> row(stride);
    // An odd middle row stays put: with 5 rows, 0 and 4 then 1 and 3 are swapped.
    for (int top = 0, bottom = p.height - 1; top < bottom; ++top, --bottom) {
        std::memcpy(row.data(), &p.pixels[top * stride], stride);
        std::memcpy(&p.pixels[top * stride], &p.pixels[bottom * stride], stride);
        std::memcpy(&p.pixels[bottom * stride], row.data(), stride);
    }
    return p;
}

ReadyPixelRead::ReadyPixelRead(Picture picture, bool bottomUp)
    : picture_(std::move(picture)), bottomUp_(bottomUp) {}

std::optional<Picture> ReadyPixelRead::take() {
    std::optional<Picture> out = std::move(picture_);
    // A moved-from optional still holds a value, so without the reset underWay() would stay true.
    picture_.reset();
    return out;
}

std::unique_ptr<PixelRead> Renderer::startFrameRead() {
    return std::make_unique<ReadyPixelRead>(readFrameBottomUp(), true);
}

std::unique_ptr<PixelRead> Renderer::startCameraRead(Camera& camera) {
    return std::make_unique<ReadyPixelRead>(renderCameraToTarget(camera), false);
}

}  // namespace pl
