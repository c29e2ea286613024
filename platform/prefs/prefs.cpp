#include "platform/prefs/prefs.h"

namespace pl {

Prefs::~Prefs() = default;

}  // namespace pl
