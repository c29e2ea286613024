#pragma once
// Run-time permissions as a phone has them. On the desktop nothing asks the user: the camera
// counts as granted, other permissions are answered with a fixed reply, and every request is
// recorded for tests.

#include <set>
#include <string>
#include <string_view>
#include <vector>

namespace pl {

class Log;

inline constexpr std::string_view kCameraPermission = "android.permission.CAMERA";
inline constexpr std::string_view kRecordAudioPermission = "android.permission.RECORD_AUDIO";

class PermissionService {
  public:
    // `log` may be null.
    explicit PermissionService(Log* log = nullptr);

    // True when the permission is granted.
    bool has(std::string_view permission) const;
    // Asks for a permission without waiting for an answer; recorded and logged
    // ("permissions: requested ..."), then granted when grantsOnRequest is set.
    void request(std::string_view permission);

    void grant(std::string_view permission);
    void revoke(std::string_view permission);
    // What a request answers; false (the user said no) unless set.
    void setGrantsOnRequest(bool grants) { grantsOnRequest_ = grants; }
    // Every request so far, in order.
    const std::vector<std::string>& requests() const { return requests_; }

  private:
    Log* log_;
    std::set<std::string, std::less<>> granted_;
    std::vector<std::string> requests_;
    bool grantsOnRequest_ = false;
};

}  // namespace pl
