/*
 * Applies the same turn at every physics step, without scaling by the step's duration.
 */
#include "behaviours/SimpleRotater.h"

#include "platform/core/game_object.h"

namespace pellora::UB {

void SimpleRotater::onFixedStep() {
    gameObject().rotate(pl::Vec3{XSpeed, YSpeed, ZSpeed});
}

}  // namespace pellora::UB
