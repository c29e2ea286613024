// Which links may be opened. Deliberately narrow: the handler (xdg-open and what it starts)
// is a large attack surface, and the links come from a server we do not control.

#include <cctype>

#include "platform/device/links.h"

namespace pl {
namespace {

// Judges a link through a chain of checks that share no state: checkLink tests the length, then
// the characters, then the scheme, and hands what follows the scheme to checkWebLike or
// checkMarket. The first check that fails decides the verdict, so a link with both a space and an
// unknown scheme gives UnsafeCharacter. Paths, queries and whatever follows the package's '&' are
// covered by the character pass alone. isAllowedLink and linkVerdictText turn the verdict into a
// bool or into words.
bool startsWithNoCase(std::string_view text, std::string_view prefix) {
    if (text.size() < prefix.size()) return false;
    for (std::size_t i = 0; i < prefix.size(); ++i) {
        // Only `text` is folded, so `prefix` must be given in lower case. The cast matters because
        // tolower is undefined for negative char values other than EOF.
        if (std::tolower(static_cast<unsigned char>(text[i])) != prefix[i]) return false;
    }
    return true;
}

bool isHex(char c) {
    return std::isxdigit(static_cast<unsigned char>(c)) != 0;
}
bool isAlnum(char c) {
    return std::isalnum(static_cast<unsigned char>(c)) != 0;
}

// Characters a URL may hold (RFC 3986 unreserved, reserved and '%'), less the quote "'", which
// is legal but has no business in our links and is the classic way out of a quoted argument.
bool isUrlCharacter(char c) {
    if (isAlnum(c)) return true;
    switch (c) {
        case '-':
        case '.':
        case '_':
        case '~':  // unreserved
        case ':':
        case '/':
        case '?':
        case '#':
        case '[':
        case ']':
        case '@':  // gen-delims
        case '!':
        case '$':
        case '&':
        case '(':
        case ')':
        case '*':
        case '+':  // sub-delims
        case ',':
        case ';':
        case '=':
        case '%':
            return true;
        default:
            return false;
    }
}

// Two passes, so a control character anywhere outranks an unsafe one before it: a space followed
// later by a newline gives ControlCharacter.
LinkVerdict checkCharacters(std::string_view url) {
    for (std::size_t i = 0; i < url.size(); ++i) {
        const unsigned char c = static_cast<unsigned char>(url[i]);
        if (c < 0x20 || c == 0x7F) return LinkVerdict::ControlCharacter;
    }
    for (std::size_t i = 0; i < url.size(); ++i) {
        const char c = url[i];
        if (!isUrlCharacter(c)) return LinkVerdict::UnsafeCharacter;
        // The bounds test comes first and keeps both look-aheads inside the view: in "a%4", i is 1
        // and 1 + 2 >= 3 refuses it before url[3] is read.
        if (c == '%' && (i + 2 >= url.size() || !isHex(url[i + 1]) || !isHex(url[i + 2]))) {
            return LinkVerdict::UnsafeCharacter;
        }
        if (c == '$' && i + 1 < url.size() && url[i + 1] == '(') {
            return LinkVerdict::UnsafeCharacter;  // command substitution, should a shell see it
        }
    }
    return LinkVerdict::Allowed;
}

// host = DNS name (letters, digits, inner hyphens, dots between labels) or [IPv6]; then an
// optional :port. No user info.
bool isSaneAuthority(std::string_view authority) {
    if (authority.empty() || authority.find('@') != std::string_view::npos) return false;
    std::string_view host = authority;
    std::string_view port;
    // An IPv6 address holds colons itself, so the brackets must be handled before a colon can be
    // taken as the start of a port.
    if (host.front() == '[') {
        const std::size_t close = host.find(']');
        if (close == std::string_view::npos || close == 1) return false;
        for (char c : host.substr(1, close - 1)) {
            if (!isHex(c) && c != ':' && c != '.') return false;
        }
        const std::string_view rest = host.substr(close + 1);
        if (!rest.empty()) {
            if (rest.front() != ':') return false;
            port = rest.substr(1);
            if (port.empty()) return false;
        }
    } else {
        const std::size_t colon = host.find(':');
        if (colon != std::string_view::npos) {
            port = host.substr(colon + 1);
            host = host.substr(0, colon);
            // An empty `port` means "none given" further down, so a bare trailing colon ("host:")
            // has to be refused here.
            if (port.empty()) return false;
        }
        if (host.empty() || host.size() > 253) return false;
        std::size_t start = 0;
        for (;;) {
            const std::size_t dot = host.find('.', start);
            // For the last label `dot` is npos, and substr clamps the huge count to the end:
            // "a.bc" gives "a", then "bc". A doubled or trailing dot yields an empty label and is
            // refused.
            const std::string_view label = host.substr(start, dot - start);
            if (label.empty() || label.size() > 63 || label.front() == '-' || label.back() == '-') {
                return false;
            }
            for (char c : label) {
                if (!isAlnum(c) && c != '-') return false;
            }
            if (dot == std::string_view::npos) break;
            start = dot + 1;
        }
    }
    if (!port.empty()) {
        // Capping the length first keeps `value` at 99999 or less, so the sum cannot overflow.
        // Leading zeros count towards the five digits.
        if (port.size() > 5) return false;
        long value = 0;
        for (char c : port) {
            if (!std::isdigit(static_cast<unsigned char>(c))) return false;
            value = value * 10 + (c - '0');
        }
        if (value < 1 || value > 65535) return false;
    }
    return true;
}

LinkVerdict checkWebLike(std::string_view afterScheme) {
    const std::size_t end = afterScheme.find_first_of("/?#");
    return isSaneAuthority(afterScheme.substr(0, end)) ? LinkVerdict::Allowed
                                                       : LinkVerdict::BadHost;
}

// market://details?id=<package>[&more], the package a dotted Java-style name.
LinkVerdict checkMarket(std::string_view afterScheme) {
    // Compared with exact case, unlike the scheme.
    constexpr std::string_view kDetails = "details?id=";
    if (afterScheme.substr(0, kDetails.size()) != kDetails) return LinkVerdict::BadStoreLink;
    const std::string_view rest = afterScheme.substr(kDetails.size());
    const std::string_view package = rest.substr(0, rest.find('&'));
    if (package.empty() || package.front() == '.' || package.back() == '.') {
        return LinkVerdict::BadStoreLink;
    }
    for (char c : package) {
        if (!isAlnum(c) && c != '.' && c != '_') return LinkVerdict::BadStoreLink;
    }
    return LinkVerdict::Allowed;
}

}  // namespace

LinkVerdict checkLink(std::string_view url) {
    if (url.empty()) return LinkVerdict::Empty;
    if (url.size() > kMaxLinkBytes) return LinkVerdict::TooLong;
    if (const LinkVerdict v = checkCharacters(url); v != LinkVerdict::Allowed) return v;
    // A scheme starts with a letter, so nothing that passes can look like an option ("-x").
    for (std::string_view scheme : {"https://", "http://", "itms-apps://"}) {
        // A matching scheme settles the verdict; the later ones are not tried.
        if (startsWithNoCase(url, scheme)) return checkWebLike(url.substr(scheme.size()));
    }
    if (startsWithNoCase(url, "market://")) return checkMarket(url.substr(9));
    return LinkVerdict::BadScheme;
}

bool isAllowedLink(std::string_view url) {
    return checkLink(url) == LinkVerdict::Allowed;
}

std::string_view linkVerdictText(LinkVerdict verdict) {
    switch (verdict) {
        case LinkVerdict::Allowed:
            return "allowed";
        case LinkVerdict::Empty:
            return "empty";
        case LinkVerdict::TooLong:
            return "too long";
        case LinkVerdict::ControlCharacter:
            return "control character";
        case LinkVerdict::UnsafeCharacter:
            return "unsafe character";
        case LinkVerdict::BadScheme:
            return "bad scheme";
        case LinkVerdict::BadHost:
            return "bad host";
        case LinkVerdict::BadStoreLink:
            return "bad store link";
    }
    // Reached only by a value outside the enumerators; a new verdict needs its own case above.
    return "unknown";
}

}  // namespace pl
