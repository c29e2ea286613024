#pragma once
// The event lists of the simulated ad SDKs: handlers added by the app, fired on the main thread.
// They are signals (platform/core/signal.h); a handler of a component is made with
// pl::whileAlive.

#include "platform/core/signal.h"

namespace pl {

template <class... Args>
using AdEvent = Signal<void(Args...)>;

// A question the SDK asks its handlers ("may this ad be displayed?"): yes unless one says no;
// yes without handlers.
template <class... Args>
using AdQuery = Signal<bool(Args...)>;

}  // namespace pl
