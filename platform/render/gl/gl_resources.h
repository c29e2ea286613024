#pragma once
// GPU copies of textures and off-screen targets, keyed by the CPU object; textures are uploaded
// again when their version changes. Entries whose CPU object is gone are released by collect().

#include <cstdint>
#include <memory>
#include <unordered_map>
#include <vector>

#include "platform/render/gl/gl_functions.h"

namespace pl {

class Texture;
class RenderTarget;

// A framebuffer with a colour texture and a depth buffer.
struct GlFramebuffer {
    GLuint fbo = 0, color = 0, depth = 0;
    int width = 0, height = 0, samples = 0;
    bool alpha = true;
};

class GlResources {
  public:
    explicit GlResources(const GlFunctions& gl) : gl_(gl) {}
    GlResources(const GlResources&) = delete;
    GlResources& operator=(const GlResources&) = delete;
    ~GlResources();

    // The texture name for `t` (uploaded now if new or changed); 0 for an empty picture.
    GLuint texture(const std::shared_ptr<const Texture>& t);
    // The framebuffer backing an off-screen target (made on first use).
    GlFramebuffer* target(const std::shared_ptr<RenderTarget>& t);
    // Releases entries whose CPU objects have been destroyed.
    void collect();
    void releaseAll();

    std::size_t textureCount() const { return textures_.size(); }

  private:
    struct TextureEntry {
        std::weak_ptr<const Texture> owner;
        std::uint64_t version = 0;
        GLuint id = 0;
        int width = 0, height = 0, channels = 0;
    };
    struct TargetEntry {
        std::weak_ptr<RenderTarget> owner;
        GlFramebuffer fb;
    };
    void upload(TextureEntry& e, const Texture& t);

    const GlFunctions& gl_;
    std::unordered_map<const Texture*, TextureEntry> textures_;
    std::unordered_map<const RenderTarget*, TargetEntry> targets_;
    static constexpr int kRgbBandRows = 64;
    std::vector<std::uint8_t> scratch_;  // a band of an RGB picture expanded to RGBA
};

// Makes (or remakes at a new size) a framebuffer; `samples` > 1 makes a multisampled one with
// renderbuffers instead of a texture. False when the driver refuses it.
bool makeFramebuffer(const GlFunctions& gl, GlFramebuffer& fb, int width, int height, int samples,
                     bool alpha);
void releaseFramebuffer(const GlFunctions& gl, GlFramebuffer& fb);

}  // namespace pl
