// The link check as one table: what may reach the system's handler and what never does.

#include <gtest/gtest.h>

#include "platform/core/log.h"
#include "platform/device/links.h"

namespace pl {
namespace {

struct LinkCase {
    std::string url;
    LinkVerdict verdict;
};

std::ostream& operator<<(std::ostream& out, const LinkCase& c) {
    return out << (c.url.size() > 80 ? c.url.substr(0, 80) + "..." : c.url);
}

class CheckLink : public ::testing::TestWithParam<LinkCase> {};

TEST_P(CheckLink, GivesTheExpectedVerdict) {
    const LinkCase& c = GetParam();
    EXPECT_EQ(checkLink(c.url), c.verdict) << linkVerdictText(checkLink(c.url));
    EXPECT_EQ(isAllowedLink(c.url), c.verdict == LinkVerdict::Allowed);
}

using V = LinkVerdict;

INSTANTIATE_TEST_SUITE_P(
    Allowed, CheckLink,
    ::testing::Values(
        LinkCase{"https://example.com", V::Allowed},
        LinkCase{"http://example.com/path/to?q=1&r=two#frag", V::Allowed},
        LinkCase{"HTTPS://Example.COM/Case", V::Allowed},
        LinkCase{"https://play.google.com/store/apps/details?id=com.pellora.three", V::Allowed},
        LinkCase{"market://details?id=com.pellora.three", V::Allowed},
        LinkCase{"market://details?id=com.pellora_3&referrer=utm_source%3Dpromo", V::Allowed},
        LinkCase{"itms-apps://apps.apple.com/app/id1234567890", V::Allowed},
        LinkCase{"https://apps.apple.com/us/app/pellora/id1234567890?mt=8", V::Allowed},
        LinkCase{"http://127.0.0.1:8080/promo", V::Allowed},
        LinkCase{"https://[::1]:8443/x", V::Allowed}, LinkCase{"https://localhost", V::Allowed},
        LinkCase{"https://example.com/a(1)*!,;=+&$x~_.-", V::Allowed},
        LinkCase{"https://example.com/" + std::string(kMaxLinkBytes - 20, 'a'), V::Allowed}));

INSTANTIATE_TEST_SUITE_P(
    Refused, CheckLink,
    ::testing::Values(
        LinkCase{"", V::Empty}, LinkCase{"javascript:alert(1)", V::BadScheme},
        LinkCase{"JavaScript:alert(document.cookie)", V::BadScheme},
        LinkCase{"file:///etc/passwd", V::BadScheme},
        LinkCase{"smb://attacker.example/share", V::BadScheme},
        LinkCase{"data:text/html;base64,PHNjcmlwdD4=", V::BadScheme},
        LinkCase{"ftp://example.com/file", V::BadScheme},
        LinkCase{"https:example.com", V::BadScheme}, LinkCase{"-https://example.com", V::BadScheme},
        LinkCase{"--help", V::BadScheme}, LinkCase{"example.com", V::BadScheme},
        LinkCase{"https://example.com/\"quoted\"", V::UnsafeCharacter},
        LinkCase{"https://example.com/it's", V::UnsafeCharacter},
        LinkCase{"https://example.com/`id`", V::UnsafeCharacter},
        LinkCase{"https://example.com/$(id)", V::UnsafeCharacter},
        LinkCase{"https://example.com/$(touch /tmp/x)", V::UnsafeCharacter},
        LinkCase{"https://example.com/a b", V::UnsafeCharacter},
        LinkCase{" https://example.com", V::UnsafeCharacter},
        LinkCase{"https://example.com/a\\b", V::UnsafeCharacter},
        LinkCase{"https://example.com/a|b", V::UnsafeCharacter},
        LinkCase{"https://example.com/<script>", V::UnsafeCharacter},
        LinkCase{"https://example.com/{x}", V::UnsafeCharacter},
        LinkCase{"https://ex\xC3\xA4mple.com", V::UnsafeCharacter},
        LinkCase{"https://example.com/%zz", V::UnsafeCharacter},
        LinkCase{"https://example.com/%4", V::UnsafeCharacter},
        LinkCase{"https://example.com/\n--new-window", V::ControlCharacter},
        LinkCase{std::string("https://example.com/\0x", 21), V::ControlCharacter},
        LinkCase{"https://example.com/\x7f", V::ControlCharacter}, LinkCase{"https://", V::BadHost},
        LinkCase{"https:///path", V::BadHost}, LinkCase{"https://-bad-.com", V::BadHost},
        LinkCase{"https://example..com", V::BadHost}, LinkCase{"https://example.com.", V::BadHost},
        LinkCase{"https://user:secret@example.com/", V::BadHost},
        LinkCase{"https://example.com:99999/", V::BadHost},
        LinkCase{"https://example.com:/", V::BadHost},
        LinkCase{"https://example.com:80a/", V::BadHost}, LinkCase{"https://[]/", V::BadHost},
        LinkCase{"https://" + std::string(64, 'a') + ".com", V::BadHost},
        LinkCase{"itms-apps://", V::BadHost},
        LinkCase{"market://search?q=pellora", V::BadStoreLink},
        LinkCase{"market://details?id=", V::BadStoreLink},
        LinkCase{"market://details?id=com.x;reboot", V::BadStoreLink},
        LinkCase{"market://details?id=.com", V::BadStoreLink},
        LinkCase{"https://example.com/" + std::string(kMaxLinkBytes, 'a'), V::TooLong},
        LinkCase{"https://example.com/?" + std::string(100 * 1024, 'x'), V::TooLong}));

TEST(LinkOpener, RefusedLinksAreLoggedAndNeverLaunched) {
    Log log;
    log.setStderr(false);
    LogCapture capture(log);
    RecordingLinkOpener opener(log);
    EXPECT_FALSE(opener.open("javascript:alert(1)"));
    EXPECT_FALSE(opener.open("https://example.com/\x01"));
    EXPECT_FALSE(opener.open("https://example.com/?" + std::string(100 * 1024, 'x')));
    EXPECT_TRUE(opener.open("market://details?id=com.pellora.three"));
    EXPECT_EQ(opener.opened(), std::vector<std::string>{"market://details?id=com.pellora.three"});
    EXPECT_EQ(opener.refusedCount(), 3);
    EXPECT_TRUE(capture.has("links: refused (bad scheme) javascript:alert(1)"));
    EXPECT_TRUE(capture.has("links: refused (control character) https://example.com/\\x01"));
    EXPECT_TRUE(capture.contains("links: refused (too long) https://example.com/?xxx"));
    EXPECT_TRUE(capture.contains("... (102421 bytes)"));
    for (const std::string& line : capture.lines())
        EXPECT_LT(line.size(), 300u);
    EXPECT_TRUE(capture.has("links: open market://details?id=com.pellora.three"));
}

}  // namespace
}  // namespace pl
