#pragma once
// The living room that stands in for the camera picture when there is no camera: a wall with a
// sunny window and curtains, a wooden floor in perspective with a patch of window light and a
// rug, drawn procedurally at any size.

#include "platform/image/picture.h"

namespace pl {

// The room, upright, `width` x `height` RGBA pixels (at least 1 x 1). The same size always
// gives the same picture.
Picture drawRoomPicture(int width, int height);

}  // namespace pl
