#pragma once
// The remote ad configuration ("/adManager.txt") as the app reads it: one JSON object keyed by
// app package identifiers; this app's member names the firm codes per ad kind and the
// interstitial period. Pure: the text in, the values out, so the fetch and its tests and fuzzing
// read the file the same way.

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace pl {
class Log;
}

namespace pellora {

struct AdConfig {
    std::vector<std::string> firmaBanner;  // firm codes for banners, preferred first
    std::vector<std::string> firmaGecis;   // firm codes for interstitials
    std::vector<std::string> firmaOdullu;  // firm codes for rewarded ads
    int reklamYuzdesi = 0;                 // interstitial period, 1 to 15
};

// Reads the member for `packageId`. Nothing when the body is not JSON or the member is missing,
// not an object or empty. A missing array is an empty list; entries are read as text; a period
// outside 1 to 15 (missing or not a number reads as 0) becomes `defaultPeriod`. A bad body gets
// one "json: ..." line on `log` when given.
std::optional<AdConfig> parseAdConfig(std::string_view body, std::string_view packageId,
                                      int defaultPeriod, pl::Log* log = nullptr);

}  // namespace pellora
