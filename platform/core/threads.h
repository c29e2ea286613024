#pragma once
// Whether this build can start threads. The browser build runs without them (threads there need
// cross-origin isolation, which would block the ad pictures of other sites; see docs/web.md):
// background work then runs on the main thread, when it is asked for.

#include <future>

namespace pl {

#if defined(__EMSCRIPTEN__) && !defined(__EMSCRIPTEN_PTHREADS__)
inline constexpr bool kThreadsAvailable = false;
#else
inline constexpr bool kThreadsAvailable = true;
#endif

}  // namespace pl
