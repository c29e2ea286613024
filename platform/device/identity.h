#pragma once
// Who the app is: the package identifier under which it is installed. The remote ad
// configuration and the in-house ad feed are keyed by it. A setting on the desktop.

#include <string>

namespace pl {

struct AppIdentity {
    std::string packageId;  // e.g. "com.example.app"
};

}  // namespace pl
