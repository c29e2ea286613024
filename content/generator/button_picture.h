#pragma once
// The grid buttons' creature pictures: rendered once through an off-screen camera in a small
// studio scene of their own (so nothing else of the game shows), or, without a GPU renderer, a
// drawn badge (a colour disc with the creature's initial) so headless runs need no GL.

#include <functional>
#include <memory>

#include "content/creature_catalogue.h"
#include "content/generator/creature_blueprint.h"
#include "platform/image/picture.h"

namespace pl {
class Camera;
class Engine;
class GameObject;
class PixelRead;
class Renderer;
class RenderTarget;
}  // namespace pl

namespace pellora::gen {

// A `size` x `size` RGBA badge: a disc in the creature's colours with its initial.
pl::Picture drawBadge(const CreatureEntry& entry, int size);

// Half the size in both directions, each pixel the alpha-weighted mean of four.
pl::Picture downsampleHalf(const pl::Picture& picture);

// A soft shadow of the picture's opaque parts laid under them, a little down and to the right.
void addDropShadow(pl::Picture& picture);

// Renders creatures alone: a private engine holding the model, a key and a fill light and a
// camera framed on the model's bounds, drawn with the game's renderer.
class PictureStudio {
  public:
    PictureStudio();
    ~PictureStudio();
    PictureStudio(const PictureStudio&) = delete;
    PictureStudio& operator=(const PictureStudio&) = delete;

    // The picture of `model` (`size` x `size`, RGBA, transparent around it). `buildParts` puts
    // the model's parts under the object it is given.
    pl::Picture render(pl::Renderer& renderer, const CreatureBlueprint& model, int size,
                       const std::function<void(pl::GameObject&)>& buildParts);
    // The same in two halves, for renderers that read back without waiting for the GPU: the
    // model drawn now and its read started (null when it has nothing to draw), then the read's
    // picture made into the button picture once it came (`bottomUp`: PixelRead::rowsBottomUp).
    std::unique_ptr<pl::PixelRead> start(pl::Renderer& renderer, const CreatureBlueprint& model,
                                         int size,
                                         const std::function<void(pl::GameObject&)>& buildParts);
    static pl::Picture finish(pl::Picture shot, bool bottomUp);

  private:
    // Lays out the studio for `model` and gives its camera; null when there is nothing to draw.
    pl::Camera* stage(const CreatureBlueprint& model, int size,
                      const std::function<void(pl::GameObject&)>& buildParts);

    std::unique_ptr<pl::Engine> engine_;
    std::shared_ptr<pl::RenderTarget> target_;
};

}  // namespace pellora::gen
