/*
 * Turns scenario text into a list of checked commands. loadScenario reads the file whole and hands
 * it to parseScenario, which takes one line at a time, cuts it into words, finds the command in a
 * table and checks the number of arguments, then their types. Numbers the runner needs are stored
 * in the command along the way. The first bad line ends the parse, so the runner can index the
 * arguments of an accepted scenario without counting them again.
 */
#include "player/scenario.h"

#include <cmath>
#include <fstream>
#include <sstream>

#include "platform/core/format.h"

namespace pellora {

std::string ScenarioError::text() const {
    return file + ":" + std::to_string(line) + ": " + message;
}

bool splitWords(std::string_view line, std::vector<std::string>& words) {
    words.clear();
    std::size_t i = 0;
    while (i < line.size()) {
        const char c = line[i];
        if (c == ' ' || c == '\t' || c == '\r') {
            ++i;
            continue;
        }
        // A comment: '#' at the start of the line, or '#' followed by a space or the end. A '#'
        // that starts a word ("#sceneObj") names a tag.
        if (c == '#' &&
            (words.empty() || i + 1 == line.size() || line[i + 1] == ' ' || line[i + 1] == '\t'))
            break;
        std::string word;
        // Quotes group only at the start of a word: tap "Big Button" gives two words, while a"b
        // stays one word with the quote in it.
        if (c == '"') {
            ++i;
            bool closed = false;
            while (i < line.size()) {
                char d = line[i++];
                if (d == '\\' && i < line.size() && (line[i] == '"' || line[i] == '\\')) {
                    word += line[i++];
                } else if (d == '"') {
                    closed = true;
                    break;
                } else {
                    word += d;
                }
            }
            if (!closed) return false;
        } else {
            while (i < line.size() && line[i] != ' ' && line[i] != '\t' && line[i] != '\r')
                word += line[i++];
        }
        // An empty pair of quotes still adds a word, which is how a command gets an empty
        // argument. A closing quote ends the word even with no space after it: "a"b gives a and b.
        words.push_back(std::move(word));
    }
    return true;
}

namespace {

// One row per command. The argument counts leave out the command word, and `usage` is the error
// shown when the count is out of range.
struct Spec {
    const char* name;
    CommandKind kind;
    int minArgs, maxArgs;
    const char* usage;
};

// checkArgs and the runner index arguments by position and rely on these minimums: wait-for's 2
// means a[1] exists. Lowering one calls for a size check wherever that argument is read.
const Spec kSpecs[] = {
    {"wait", CommandKind::Wait, 1, 1, "wait SECONDS"},
    {"wait-for", CommandKind::WaitFor, 2, 3, "wait-for log \"TEXT\" [SECONDS]"},
    {"settle", CommandKind::Settle, 0, 1, "settle [SECONDS]"},
    {"frames", CommandKind::Frames, 1, 1, "frames N"},
    {"tap", CommandKind::Tap, 1, 1, "tap NAME"},
    {"touch", CommandKind::Touch, 4, 4, "touch down|move|up ID X Y"},
    {"key", CommandKind::Key, 2, 2, "key NAME down|up"},
    {"call", CommandKind::Call, 2, 3, "call TARGET Component.Operation [ARG]"},
    {"set-pref", CommandKind::SetPref, 3, 3, "set-pref int|float|string KEY VALUE"},
    {"expect-log", CommandKind::ExpectLog, 1, 1, "expect-log \"TEXT\""},
    {"expect-active", CommandKind::ExpectActive, 2, 2, "expect-active NAME true|false"},
    {"expect-text", CommandKind::ExpectText, 2, 2, "expect-text NAME \"TEXT\""},
    {"expect-pref", CommandKind::ExpectPref, 2, 2, "expect-pref KEY VALUE"},
    {"expect-sound", CommandKind::ExpectSound, 1, 2, "expect-sound CLIP [COUNT]"},
    {"expect-no-sound", CommandKind::ExpectNoSound, 1, 1, "expect-no-sound CLIP"},
    {"clear-sounds", CommandKind::ClearSounds, 0, 0, "clear-sounds"},
    {"screenshot", CommandKind::Screenshot, 1, 1, "screenshot PATH"},
    {"quit", CommandKind::Quit, 0, 0, "quit"},
};

bool isBool(const std::string& s) {
    return s == "true" || s == "false";
}

// A finite number; "nan" and "inf" are refused like any other text.
bool parseNumber(const std::string& s, float& out) {
    return pl::parseFloat(s, out) && std::isfinite(out);
}

// Seconds: a finite number, not negative.
bool parseSeconds(const std::string& s, float& out) {
    return parseNumber(s, out) && out >= 0;
}

// The limit in real seconds for wait-for and settle when the line gives none.
constexpr float kDefaultRealSeconds = 10;

// Checks the argument types of one command; empty when fine.
std::string checkArgs(ScenarioCommand& c) {
    // Besides checking, this stores parsed numbers in the command's seconds, count, x and y, so
    // the runner does not parse them again.
    auto& a = c.args;
    switch (c.kind) {
        case CommandKind::Wait:
            if (!parseSeconds(a[0], c.seconds))
                return "wait takes a number of seconds, not \"" + a[0] + "\"";
            break;
        case CommandKind::WaitFor:
            if (a[0] != "log") return "wait-for waits for a log line: wait-for log \"TEXT\"";
            c.seconds = kDefaultRealSeconds;
            if (a.size() > 2 && !parseSeconds(a[2], c.seconds))
                return "wait-for takes a number of seconds, not \"" + a[2] + "\"";
            break;
        case CommandKind::Settle:
            c.seconds = kDefaultRealSeconds;
            if (!a.empty() && !parseSeconds(a[0], c.seconds))
                return "settle takes a number of seconds, not \"" + a[0] + "\"";
            break;
        case CommandKind::ExpectSound:
            // -1 accepts one or more plays. A written count must be 0 or more, so a script cannot
            // ask for -1 itself.
            c.count = -1;
            if (a.size() > 1 && (!pl::parseInt(a[1], c.count) || c.count < 0))
                return "expect-sound takes a whole number of plays, not \"" + a[1] + "\"";
            break;
        case CommandKind::Frames:
            if (!pl::parseInt(a[0], c.count) || c.count < 0)
                return "frames takes a whole number, not \"" + a[0] + "\"";
            break;
        case CommandKind::Touch:
            if (a[0] != "down" && a[0] != "move" && a[0] != "up")
                return "touch phase must be down, move or up, not \"" + a[0] + "\"";
            if (!pl::parseInt(a[1], c.count) || c.count < 0)
                return "touch id must be a whole number, not \"" + a[1] + "\"";
            if (!parseNumber(a[2], c.x) || !parseNumber(a[3], c.y))
                return "touch position must be two numbers";
            break;
        case CommandKind::Key:
            if (a[1] != "down" && a[1] != "up") return "key state must be down or up";
            break;
        case CommandKind::Call:
            // Only the dot is checked here. Whether the component and operation exist shows when
            // the runner makes the call.
            if (a[1].find('.') == std::string::npos)
                return "call needs Component.Operation, not \"" + a[1] + "\"";
            break;
        case CommandKind::SetPref: {
            if (a[0] == "int") {
                // The value is parsed only to check it; the runner converts the text again when it
                // stores the preference.
                int v;
                if (!pl::parseInt(a[2], v)) return "set-pref int needs a whole number";
            } else if (a[0] == "float") {
                float v;
                if (!parseNumber(a[2], v)) return "set-pref float needs a finite number";
            } else if (a[0] != "string") {
                return "set-pref type must be int, float or string, not \"" + a[0] + "\"";
            }
            break;
        }
        case CommandKind::ExpectActive:
            if (!isBool(a[1])) return "expect-active takes true or false";
            break;
        default:
            break;
    }
    return {};
}

}  // namespace

bool parseScenario(std::string_view text, const std::string& file, Scenario& out,
                   ScenarioError& error) {
    // Earlier contents of `out` are replaced. After a failure it holds the commands that came
    // before the bad line.
    out.file = file;
    out.commands.clear();
    if (text.starts_with("\xEF\xBB\xBF")) text.remove_prefix(3);
    int lineNo = 0;
    std::vector<std::string> words;
    while (!text.empty() || lineNo == 0) {
        ++lineNo;
        auto nl = text.find('\n');
        std::string_view line = text.substr(0, nl);
        text = nl == std::string_view::npos ? std::string_view{} : text.substr(nl + 1);
        // Returns false so that a caller can set the error and leave in one statement.
        auto fail = [&](std::string msg) {
            error = {file, lineNo, std::move(msg)};
            return false;
        };
        if (!splitWords(line, words)) return fail("a quote is not closed");
        if (words.empty()) {
            if (text.empty()) break;
            continue;
        }
        const Spec* spec = nullptr;
        for (const auto& s : kSpecs)
            if (words[0] == s.name) spec = &s;
        if (!spec) return fail("unknown command \"" + words[0] + "\"");
        // The first word is dropped, so args[0] is the first argument. The numeric fields keep
        // their defaults until checkArgs fills them.
        ScenarioCommand cmd{spec->kind, lineNo, {words.begin() + 1, words.end()}};
        const int n = static_cast<int>(cmd.args.size());
        if (n < spec->minArgs || n > spec->maxArgs)
            return fail(std::string("usage: ") + spec->usage);
        if (auto msg = checkArgs(cmd); !msg.empty()) return fail(msg);
        out.commands.push_back(std::move(cmd));
        if (text.empty()) break;
    }
    return true;
}

bool loadScenario(const std::string& path, Scenario& out, ScenarioError& error) {
    // Binary mode leaves line ends as they are; splitWords treats '\r' as white space, so CRLF
    // files parse too.
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        error = {path, 0, "cannot open the scenario file"};
        return false;
    }
    std::stringstream ss;
    ss << in.rdbuf();
    return parseScenario(ss.str(), path, out, error);
}

}  // namespace pellora
