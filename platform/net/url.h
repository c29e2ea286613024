#pragma once
// Small helpers for the configured base URLs ("http://host:port", "file:///dir").

#include <string>
#include <string_view>

namespace pl {

// The base and the path with exactly one slash between them:
// urlJoin("http://host:8080/", "/adManager.txt") == "http://host:8080/adManager.txt".
std::string urlJoin(std::string_view base, std::string_view path);

// True when the URL's scheme is file (any letter case).
bool isFileUrl(std::string_view url);

// The URL without a "user:password@" part, for log lines.
std::string urlForLog(std::string_view url);

}  // namespace pl
