/*
 * Joins configured base URLs with paths, recognises file URLs and strips credentials before
 * logging. The helpers search for delimiters and do not validate the URL.
 */
#include "platform/net/url.h"

#include <cctype>

namespace pl {

std::string urlJoin(std::string_view base, std::string_view path) {
    // Trailing slashes go, but not those of "scheme://": "file:///" is the root folder.
    const std::size_t scheme = base.find("://");
    const std::size_t keep = scheme == std::string_view::npos ? 0 : scheme + 3;
    while (base.size() > keep && base.back() == '/')
        base.remove_suffix(1);
    while (!path.empty() && path.front() == '/')
        path.remove_prefix(1);
    std::string joined(base);
    joined += '/';
    joined += path;
    return joined;
}

bool isFileUrl(std::string_view url) {
    constexpr std::string_view scheme = "file:";
    if (url.size() < scheme.size()) return false;
    for (std::size_t i = 0; i < scheme.size(); ++i) {
        if (std::tolower(static_cast<unsigned char>(url[i])) != scheme[i]) return false;
    }
    return true;
}

std::string urlForLog(std::string_view url) {
    const std::size_t schemeEnd = url.find("://");
    if (schemeEnd == std::string_view::npos) return std::string(url);
    const std::size_t hostStart = schemeEnd + 3;
    const std::size_t hostEnd = url.find_first_of("/?#", hostStart);
    const std::size_t at = url.rfind('@', hostEnd == std::string_view::npos ? url.npos : hostEnd);
    if (at == std::string_view::npos || at < hostStart) return std::string(url);
    std::string clean(url.substr(0, hostStart));
    clean += url.substr(at + 1);
    return clean;
}

}  // namespace pl
