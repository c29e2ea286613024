// In sanitizer builds, the leak check runs once every test is done, while the process's threads
// (Mesa's rasteriser workers among them) are still idle, instead of at exit, when library
// destructors are tearing those threads down under the checker's feet.

#include <gtest/gtest.h>

#if defined(__SANITIZE_ADDRESS__)
#include <sanitizer/lsan_interface.h>

namespace {

class LeakCheckBeforeExit : public ::testing::Environment {
  public:
    void TearDown() override { __lsan_do_leak_check(); }
};

const auto* const registered = ::testing::AddGlobalTestEnvironment(new LeakCheckBeforeExit);

}  // namespace
#endif
