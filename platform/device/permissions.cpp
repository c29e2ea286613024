/*
 * Answers permission checks from a set of granted names; request() adds to a separate history and
 * reaches that set only through grant().
 */
#include "platform/device/permissions.h"

#include "platform/core/log.h"

namespace pl {

PermissionService::PermissionService(Log* log) : log_(log) {
    granted_.emplace(kCameraPermission);  // a desktop webcam needs no prompt
}

bool PermissionService::has(std::string_view permission) const {
    return granted_.find(permission) != granted_.end();
}

void PermissionService::request(std::string_view permission) {
    requests_.emplace_back(permission);
    if (log_) log_->write("permissions: requested " + std::string(permission));
    if (grantsOnRequest_) grant(permission);
}

void PermissionService::grant(std::string_view permission) {
    granted_.emplace(permission);
}

void PermissionService::revoke(std::string_view permission) {
    // Looked up first, because erasing the end iterator is undefined; revoking a name that is not
    // granted changes nothing.
    const auto it = granted_.find(permission);
    if (it != granted_.end()) granted_.erase(it);
}

}  // namespace pl
