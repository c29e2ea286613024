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
class Engine;
class GameObject;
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

  private:
    std::unique_ptr<pl::Engine> engine_;
    std::shared_ptr<pl::RenderTarget> target_;
};

}  // namespace pellora::gen
