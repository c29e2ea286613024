/*
 * Holds the table of known settings and fills a settings object from it, from a JSON file and from
 * KEY=VALUE strings. Each step overwrites what is already in the object, so the order of the calls
 * decides which source wins. The file and the overrides both find names through findKey and pass
 * plain values through checkValue, so they share one set of ranges. Both stop at the first bad
 * entry and leave the earlier ones applied, so after false the settings object may be partly
 * changed.
 */
#include "player/settings_file.h"

#include <cmath>
#include <fstream>
#include <sstream>

#include "platform/core/format.h"
#include "platform/core/log.h"
#include "platform/json/json_node.h"

namespace pellora {

namespace {

// The kind decides which JSON type the file must use, how text is checked and whether the value is
// stored as a list. Int and Number are both JSON numbers; only checkValue tells them apart.
enum class Kind { Text, Int, Number, Bool, List };

// One row is all a new setting needs here: the defaults, the file and the overrides all work from
// the table.
struct Key {
    const char* name;
    Kind kind;
    const char* value;        // the default; lists comma-separated
    // A numeric row that leaves these out accepts nothing but 0, as both ends start at 0. The
    // other kinds ignore them.
    double min = 0, max = 0;  // Int and Number: the range, both ends included
};

// Every setting the app reads. Hosts default to the sample configuration shipped in content/.
const Key kKeys[] = {
    {"packageId", Kind::Text, "com.pellora.animals3d"},
    {"adConfigHost", Kind::Text, "file:content/ads"},  // + "/adManager.txt"
    {"adFeedHost", Kind::Text, "file:content/ads"},    // + "/quelvoAd.txt"
    {"admobAppId", Kind::Text, "ca-app-pub-1234567890123456~1000000000"},
    {"admobAppOpenId", Kind::Text, "ca-app-pub-1234567890123456/1000000001"},
    {"admobBannerId", Kind::Text, "ca-app-pub-1234567890123456/1000000002"},
    {"admobInterstitialId", Kind::Text, "ca-app-pub-1234567890123456/1000000003"},
    {"admobRewardedId", Kind::Text, "ca-app-pub-1234567890123456/1000000004"},
    {"testDevices", Kind::List,
     "3F2504E04F8941D39A0C0305E82C3301,9B2D7C1E5A4F4E0B8C6D2A1F3E5B7C90,"
     "A1B2C3D4E5F60718293A4B5C6D7E8F90,0F1E2D3C4B5A69788796A5B4C3D2E1F0,"
     "5D41402ABC4B2A76B9719D911017C592,7D793037A0760186574B0282F2F435E7,"
     "C4CA4238A0B923820DCC509A6F75849B,ECCBC87E4B5CE2FE28308FD9F2A7BAF3,"
     "A87FF679A2F3E71D9181A67B7542122C,E4DA3B7FBBCE2345D7772B0674A318D5,"
     "1679091C5A880FAF6FB5E6087EB1B2DC,8F14E45FCEEA167A5A36DEDD4BEA2543"},
    {"reklamFirmalariGecis", Kind::List, "admob,chart,qv"},
    {"reklamFirmalariOdullu", Kind::List, "admob,chart"},
    {"reklamFirmalariBanner", Kind::List, "admob,qv"},
    {"reklamsayisi", Kind::Int, "0", 0, 1000000},
    {"camera", Kind::Text, "auto"},                      // auto | webcam | picture:PATH | room
    {"gyroscope", Kind::Text, "auto"},                   // auto | gamepad | mouse | none
    {"adFill", Kind::Bool, "true"},                      // simulated networks fill their requests
    {"adLoadDelay", Kind::Number, "0.5", 0, 60},         // seconds a simulated load takes
    {"adFailuresInARow", Kind::Int, "0", 0, 1000},       // failed loads before a fill
    {"adAutoCloseSeconds", Kind::Number, "3", 0, 3600},  // headless: a shown ad closes itself
    {"adRewardSeconds", Kind::Number, "2", 0, 3600},     // a rewarded test ad plays this long
    {"shareResult", Kind::Text, "Shared"},  // headless share sheet: Shared | NotShared | Unknown
    {"parentalGate", Kind::Bool, "true"},   // a grown-up gate before any link opens
    {"childDirected", Kind::Bool, "true"},  // ad requests: child-directed treatment
    {"underAgeOfConsent", Kind::Bool, "true"},  // ad requests: under the age of consent
    {"musicVolume", Kind::Number, "0.6", 0, 1},
    {"fullscreen", Kind::Bool, "false"},
};

// Exact, case-sensitive match. The pointer leads into the constant table, so it stays valid for
// the whole run; null means the name is unknown.
const Key* findKey(std::string_view name) {
    for (const auto& k : kKeys)
        if (name == k.name) return &k;
    return nullptr;
}

// The one check of a value given as text, from the settings file or from --set: empty when
// fine, else why not.
std::string checkValue(const Key& k, const std::string& text) {
    std::string wants;
    switch (k.kind) {
        case Kind::Int: {
            int v = 0;
            // The parsed number serves only this check; callers store the text. For reklamsayisi,
            // 0 and 1000000 both pass and -1 falls through to the message.
            if (pl::parseInt(text, v) && v >= k.min && v <= k.max) return {};
            wants = "a whole number from ";
            break;
        }
        case Kind::Number: {
            float v = 0;
            if (pl::parseFloat(text, v) && std::isfinite(v) && v >= k.min && v <= k.max) return {};
            wants = "a number from ";
            break;
        }
        case Kind::Bool:
            // Only these two lower-case spellings pass; "True" and "1" are refused.
            if (text == "true" || text == "false") return {};
            wants = "true or false";
            break;
        case Kind::Text:
        case Kind::List:
            // Nothing is checked here, so a wrong word for a setting such as camera is left to the
            // code that reads it.
            return {};
    }
    // Text and List have already returned, so this leaves the range out for Bool alone, whose
    // wording is complete.
    if (k.kind != Kind::Bool)
        wants.append(pl::toText(static_cast<float>(k.min)))
            .append(" to ")
            .append(pl::toText(static_cast<float>(k.max)));
    std::string why = "\"";
    why.append(k.name)
        .append("\" takes ")
        .append(wants)
        .append(", not \"")
        .append(text)
        .append("\"");
    return why;
}

// Borrows the comma splitting of pl::Settings by storing the string under a throwaway key and
// reading it back as a list, so "admob,chart,qv" is split by the same rules as any other stored
// setting.
std::vector<std::string> splitList(std::string_view s) {
    pl::Settings tmp;
    tmp.set("v", std::string(s));
    return tmp.getList("v");
}

// The 1-based line of byte `offset` in `text`.
int lineOf(std::string_view text, std::size_t offset) {
    int line = 1;
    for (std::size_t i = 0; i < offset && i < text.size(); ++i)
        if (text[i] == '\n') ++line;
    return line;
}

// Where key `name` first appears in the text, for messages.
int lineOfKey(std::string_view text, const std::string& name) {
    auto at = text.find("\"" + name + "\"");
    return at == std::string_view::npos ? 1 : lineOf(text, at);
}

// The line of the first place the text stops being well-formed JSON, found by a light scan of
// brackets and strings; the parser tells us only that it failed.
int lineOfSyntaxError(std::string_view text) {
    std::vector<char> stack;
    bool inString = false;
    for (std::size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        if (inString) {
            // Skips the character after a backslash, so an escaped quote does not end the string.
            if (c == '\\')
                ++i;
            else if (c == '"')
                inString = false;
            else if (c == '\n')
                return lineOf(text, i);
            continue;
        }
        if (c == '"')
            inString = true;
        else if (c == '{' || c == '[')
            stack.push_back(c);
        else if (c == '}' || c == ']') {
            // True when the closer does not fit the last open bracket. For "[}" the left test is
            // true and the right one false, so they differ and the line is returned; for "{}" both
            // are true and the scan goes on.
            if (stack.empty() || (c == '}') != (stack.back() == '{')) return lineOf(text, i);
            stack.pop_back();
        }
    }
    // A bracket still open here has no closing place to point to, so the end of the text is
    // reported.
    return lineOf(text, text.size());
}

}  // namespace

pl::Settings defaultSettings() {
    pl::Settings s;
    // Defaults are stored without going through checkValue, so whoever edits the table must keep
    // each one inside its own range.
    for (const auto& k : kKeys) {
        if (k.kind == Kind::List)
            s.setList(k.name, splitList(k.value));
        else
            s.set(k.name, k.value);
    }
    return s;
}

bool applySettingsFile(const std::string& path, pl::Settings& settings, std::string& error) {
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        error = path + ":0: cannot open the settings file";
        return false;
    }
    std::stringstream ss;
    ss << in.rdbuf();
    const std::string text = ss.str();
    // The parser writes to this private log, which does not print, so the caller's error string is
    // the only message.
    pl::Log quiet;
    quiet.setStderr(false);
    pl::JsonNode root = pl::JsonNode::parse(text, &quiet, 16);
    if (!root.isObject()) {
        error = path + ":" + std::to_string(root.isNull() ? lineOfSyntaxError(text) : 1) +
                ": the settings file must be one JSON object of keys";
        return false;
    }
    for (const std::string& name : root.keys()) {
        const Key* k = findKey(name);
        const int line = lineOfKey(text, name);
        // Returns false itself, so that a check can set the message and leave the function in one
        // statement.
        auto bad = [&](const std::string& why) {
            error = path + ":" + std::to_string(line) + ": " + why;
            return false;
        };
        if (!k) return bad("unknown setting \"" + name + "\"");
        pl::JsonNode v = root[name];
        switch (k->kind) {
            case Kind::Text:
                if (!v.isString()) return bad("\"" + name + "\" must be a string");
                settings.set(name, v.toText());
                break;
            case Kind::Int:
            case Kind::Number:
            case Kind::Bool:
                // The JSON type is checked before the value, so "true" in quotes is refused in the
                // file although the same text is fine as an override.
                if (k->kind == Kind::Bool ? !v.isBool() : !v.isNumber())
                    return bad("\"" + name + "\" must be " +
                               (k->kind == Kind::Bool ? "true or false" : "a number"));
                // Catches what the type test lets through, such as 2 for musicVolume, whose range
                // ends at 1.
                if (auto why = checkValue(*k, v.toText()); !why.empty()) return bad(why);
                settings.set(name, v.toText());
                break;
            case Kind::List:
                if (!v.isArray()) return bad("\"" + name + "\" must be an array of strings");
                // All items are checked before the list is stored, so a bad one leaves the earlier
                // list in place. An empty array passes and stores an empty list.
                for (int i = 0; i < v.count(); ++i)
                    if (!v[i].isString()) return bad("\"" + name + "\" must hold only strings");
                settings.setList(name, v.asTextArray());
                break;
        }
    }
    return true;
}

bool applySettingOverrides(const std::vector<std::string>& sets, pl::Settings& settings,
                           std::string& error) {
    // Applied in order, so the last of several overrides for one key wins.
    for (const std::string& s : sets) {
        // Splits at the first equals sign, so the value may contain more: "camera=picture:a=b"
        // sets camera to "picture:a=b". Without a sign the whole string is the name and the value
        // is empty, which a Bool key refuses and a Text key accepts.
        const auto eq = s.find('=');
        const std::string name = s.substr(0, eq);
        const std::string value = eq == std::string::npos ? "" : s.substr(eq + 1);
        const Key* k = findKey(name);
        if (!k) {
            error = "--set: unknown setting \"" + name + "\"";
            return false;
        }
        if (auto why = checkValue(*k, value); !why.empty()) {
            error = "--set: " + why;
            return false;
        }
        if (k->kind == Kind::List)
            settings.setList(name, splitList(value));
        else
            settings.set(name, value);
    }
    return true;
}

}  // namespace pellora
