// Permissions as the desktop answers them, and the fake local clock.

#include <gtest/gtest.h>

#include <ctime>

#include "platform/core/log.h"
#include "platform/device/clock.h"
#include "platform/device/permissions.h"
#include "temp_folder.h"

namespace pl {
namespace {

// Pins down that a permission's answer and the fake time change through calls the test makes, and
// that breaking a time down into date fields follows the TZ variable. The permission test walks
// one service through refusal, grant and revocation, so its steps depend on their order. The zone
// test sets TZ through ScopedEnv and has to call tzset() after each change.
TEST(PermissionService, CameraIsGrantedAndRequestsAreRecorded) {
    Log log;
    log.setStderr(false);
    LogCapture capture(log);
    PermissionService permissions(&log);
    EXPECT_TRUE(permissions.has(kCameraPermission));
    EXPECT_FALSE(permissions.has(kRecordAudioPermission));

    permissions.request(kRecordAudioPermission);
    EXPECT_FALSE(permissions.has(kRecordAudioPermission)) << "nobody said yes";
    permissions.setGrantsOnRequest(true);
    permissions.request(kRecordAudioPermission);
    EXPECT_TRUE(permissions.has(kRecordAudioPermission));
    // The refused request and the granted one are both listed; duplicates are kept.
    EXPECT_EQ(permissions.requests(),
              (std::vector<std::string>{"android.permission.RECORD_AUDIO",
                                        "android.permission.RECORD_AUDIO"}));
    EXPECT_EQ(capture.count("permissions: requested android.permission.RECORD_AUDIO"), 2);

    permissions.revoke(kCameraPermission);
    EXPECT_FALSE(permissions.has(kCameraPermission));
}

TEST(FakeClock, MovesOnlyWhenTold) {
    using namespace std::chrono;
    FakeClock clock(system_clock::from_time_t(1'700'000'000));
    const Clock& c = clock;
    const auto start = c.now();
    EXPECT_EQ(c.now(), start);
    clock.advance(hours(4));
    EXPECT_EQ(c.now() - start, hours(4));
    clock.set(start);
    EXPECT_EQ(c.now(), start);
}

TEST(LocalTime, BreaksDownInTheLocalZone) {
    test::ScopedEnv zone("TZ", "UTC");
    tzset();
    const LocalTime local = toLocalTime(std::chrono::system_clock::from_time_t(1'700'000'000));
    EXPECT_EQ(local.year, 2023);
    EXPECT_EQ(local.month, 11);
    EXPECT_EQ(local.day, 14);
    EXPECT_EQ(local.hour, 22);
    EXPECT_EQ(local.minute, 13);
    EXPECT_EQ(local.second, 20);
    {
        test::ScopedEnv tokyo("TZ", "Asia/Tokyo");
        tzset();
        // Tokyo is nine hours ahead of UTC, so 22:13 becomes 07:13 the next day: 22 + 9 - 24 = 7.
        EXPECT_EQ(toLocalTime(std::chrono::system_clock::from_time_t(1'700'000'000)).hour, 7);
    }
    // The inner ScopedEnv has put TZ back to UTC; tzset() makes the C library take that up.
    tzset();
}

}  // namespace
}  // namespace pl
