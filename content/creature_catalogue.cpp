/*
 * Turns the JSON text of a creature list into plain structs, keeping the usable entries and
 * recording a gap for each refused one. loadCatalogue reads the file into memory and hands it to
 * parseCatalogue, which gives each list element to a fresh EntryReader. Many bad optional values
 * fall back to the struct's defaults, while a problem that makes the entry unusable comes back as
 * text in `why`. Both output lists grow in index order, which find() and span() rely on.
 */
#include "content/creature_catalogue.h"

#include <algorithm>
#include <cmath>
#include <fstream>
#include <sstream>

#include "platform/core/format.h"
#include "platform/core/log.h"
#include "platform/json/json_node.h"

#ifndef PELLORA_CONTENT_DIR
#define PELLORA_CONTENT_DIR "content"
#endif

namespace pellora {

namespace {

constexpr std::size_t kMaxFileBytes = 8u << 20;  // the catalogue is ~150 KiB
constexpr int kMaxCreatures = 1000;
constexpr int kMaxListEntries = 64;  // parameters, states, clips and events per creature
// A state's speed factor and the seconds of one pass. Outside these the clip's events would
// fire every frame in numbers no frame can take.
constexpr float kMaxStateSpeed = 10;
constexpr float kMinStateLength = 0.05f, kMaxStateLength = 600;

// Reads one entry; the first problem that makes the entry unusable is put in `why`.
class EntryReader {
  public:
    // `node` is kept by reference and `source` as a view, so both must outlive the reader.
    // `position` is the element's place in the list, which the entry's own "index" has to match.
    EntryReader(const pl::JsonNode& node, int position, pl::Log& log, std::string_view source)
        : node_(node), position_(position), log_(log), source_(source) {}

    // Expects a freshly constructed `e`, because the values already in it serve as fallbacks for
    // missing members. On false, `e` may be half filled and must be dropped.
    bool read(CreatureEntry& e, std::string& why) {
        if (!node_.isObject()) return fail(why, "not an object");
        const pl::JsonNode index = node_["index"];
        // Tying the index to the list position rules out duplicates and holes: the element at
        // position 7 must say 7. A deleted entry thus shows up as refusals instead of silently
        // renumbering the creatures behind it.
        if (!index.isNumber() || index.toInt() != position_)
            return fail(why, "\"index\" must be " + std::to_string(position_));
        e.index = position_;
        e.name = node_["name"].isString() ? node_["name"].toText() : "";
        if (e.name.empty()) return fail(why, "no \"name\"");
        const std::string kind = node_["kind"].toText();
        if (kind == "fish")
            e.kind = CreatureKind::Fish;
        else if (kind == "animal")
            e.kind = CreatureKind::Animal;
        else
            return fail(why, "\"kind\" must be \"fish\" or \"animal\"");
        // A missing price refuses the entry instead of leaving the struct's 0 in place; an
        // explicit 0 is accepted.
        const pl::JsonNode price = node_["price"];
        if (!price.isNumber() || price.toInt() < 0)
            return fail(why, "\"price\" must be a number of points, 0 or more");
        e.price = price.toInt();
        e.flies = boolOf(node_["flies"], false);
        readBody(node_["body"], e.body);
        readColors(node_["colors"], e.colors);
        readSound(node_["sound"], e.sound);
        e.minheight = number(node_["minheight"], "minheight", e.minheight);
        e.maxheight = number(node_["maxheight"], "maxheight", e.maxheight);
        e.startheight = number(node_["startheight"], "startheight", e.startheight);
        e.rmin = number(node_["rmin"], "rmin", e.rmin);
        e.rmax = number(node_["rmax"], "rmax", e.rmax);
        // Either value may be a default, so the check follows both reads. With "minheight" 5 and
        // no "maxheight", the default 4 lies below it and both become 5.
        if (e.maxheight < e.minheight) {
            warn("\"maxheight\" below \"minheight\": both set to " + pl::toText(e.minheight));
            e.maxheight = e.minheight;
        }
        // The animator is the one nested part that can refuse the entry, so its result is the
        // entry's result. Body, colours and sound warn or fall back.
        return readAnimator(node_["animator"], e.animator, why);
    }

  private:
    // The text must not be empty: readAnimator and parseCatalogue recognise a refusal by a
    // non-empty `why`.
    bool fail(std::string& why, std::string text) {
        why = std::move(text);
        return false;
    }
    void warn(const std::string& text) const {
        log_.write("content: " + std::string(source_) + ": creature " + std::to_string(position_) +
                   ": " + text);
    }
    // The type is tested first, so a quoted "true" is no bool and gives `def`, without a log line.
    static bool boolOf(const pl::JsonNode& n, bool def) {
        return n.isBool() ? n.toText() == "true" : def;
    }
    // A finite number, or `def` (logged when the member is there but unusable).
    float number(const pl::JsonNode& n, const char* what, float def) const {
        if (n.isNull()) return def;
        float v = 0;
        // isfinite keeps NaN away from the later range checks. Comparisons with NaN are false, so
        // `maxheight < minheight` or the test on a state's speed would let it through.
        if (!n.isNumber() || !pl::parseFloat(n.toText(), v) || !std::isfinite(v)) {
            warn(std::string("\"") + what + "\" is not a number; " + pl::toText(def) + " used");
            return def;
        }
        return v;
    }
    // An empty string is treated like a missing one, so the result is empty only when `def` is.
    // Callers pass "" as `def` to detect a missing name.
    std::string text(const pl::JsonNode& n, const std::string& def) const {
        return n.isString() && !n.toText().empty() ? n.toText() : def;
    }
    int count(const pl::JsonNode& n, const char* what, int def) const {
        if (n.isNull()) return def;
        if (!n.isNumber() || n.toInt() < 0 || n.toInt() > kMaxListEntries) {
            warn(std::string("\"") + what + "\" is not a small count; " + std::to_string(def) +
                 " used");
            return def;
        }
        return n.toInt();
    }
    std::vector<std::string> texts(const pl::JsonNode& n, const char* what) const {
        std::vector<std::string> out;
        if (n.isNull()) return out;
        if (!n.isArray()) {
            warn(std::string("\"") + what + "\" is not a list");
            return out;
        }
        for (int i = 0; i < n.count() && i < kMaxListEntries; ++i)
            if (n[i].isString()) out.push_back(n[i].toText());
        return out;
    }

    // Each field's current value is its own fallback, so a body with just a "length" keeps the
    // defaults for the rest.
    void readBody(const pl::JsonNode& b, CreatureBody& body) const {
        if (!b.isObject()) {
            warn("no \"body\"; a plain box is drawn");
            return;
        }
        body.shape = text(b["shape"], body.shape);
        body.length = positive(b["length"], "body.length", body.length);
        body.height = positive(b["height"], "body.height", body.height);
        body.width = positive(b["width"], "body.width", body.width);
        body.head = number(b["head"], "body.head", body.head);
        body.legs = count(b["legs"], "body.legs", body.legs);
        body.tail = text(b["tail"], body.tail);
        body.fins = count(b["fins"], "body.fins", body.fins);
        body.wings = count(b["wings"], "body.wings", body.wings);
        body.ears = text(b["ears"], body.ears);
        body.horns = count(b["horns"], "body.horns", body.horns);
        body.extras = texts(b["extras"], "body.extras");
    }
    // `def` itself must be above 0, because an absent member comes back from number() as `def` and
    // then takes the same test. With a `def` of 1, both 0 and -2 are logged and give 1.
    float positive(const pl::JsonNode& n, const char* what, float def) const {
        const float v = number(n, what, def);
        if (v > 0) return v;
        warn(std::string("\"") + what + "\" must be above 0; " + pl::toText(def) + " used");
        return def;
    }
    void readColors(const pl::JsonNode& c, CreatureColors& colors) const {
        if (!c.isObject()) return;
        color(c["primary"], "colors.primary", colors.primary);
        color(c["secondary"], "colors.secondary", colors.secondary);
        color(c["accent"], "colors.accent", colors.accent);
        colors.pattern = text(c["pattern"], colors.pattern);
    }
    void color(const pl::JsonNode& n, const char* what, pl::Color& out) const {
        if (n.isNull()) return;
        if (!n.isString() || !parseHexColor(n.toText(), out))
            warn(std::string("\"") + what + "\" is not a colour like \"#ff7a1a\"");
    }
    void readSound(const pl::JsonNode& s, CreatureSound& sound) const {
        if (!s.isObject()) return;
        sound.voice = text(s["voice"], sound.voice);
        sound.pitch = positive(s["pitch"], "sound.pitch", sound.pitch);
        sound.clips = texts(s["clips"], "sound.clips");
    }

    // Parameters are read before states because readState looks up each state's parameter in the
    // list built here. The entry is refused when no usable parameter or no usable state remains.
    bool readAnimator(const pl::JsonNode& a, CreatureAnimator& anim, std::string& why) const {
        if (!a.isObject()) return failConst(why, "no \"animator\"");
        const pl::JsonNode params = a["parameters"];
        for (int i = 0; i < params.count() && i < kMaxListEntries; ++i) {
            const pl::JsonNode p = params[i];
            CreatureParameter out;
            out.name = text(p["name"], "");
            if (out.name.empty()) {
                warn("parameter " + std::to_string(i) + " has no name; left out");
                continue;
            }
            const std::string type = text(p["type"], "bool");
            if (type != "bool") {
                warn("parameter \"" + out.name + "\" is of type \"" + type +
                     "\"; only bool parameters are used; left out");
                continue;
            }
            out.defaultValue = boolOf(p["default"], false);
            anim.parameters.push_back(std::move(out));
        }
        if (anim.parameters.empty()) return failConst(why, "the animator has no bool parameter");
        const pl::JsonNode states = a["states"];
        for (int i = 0; i < states.count() && i < kMaxListEntries; ++i) {
            CreatureState st;
            // The two meanings of false can be told apart because `why` is still empty when the
            // loop starts and a skipped state leaves it so.
            if (!readState(states[i], i, anim, st, why)) {
                if (!why.empty()) return false;
                continue;
            }
            // The controller takes the first kept state as its default, so the order here matters.
            anim.states.push_back(std::move(st));
        }
        if (anim.states.empty()) return failConst(why, "the animator has no state");
        return true;
    }
    static bool failConst(std::string& why, std::string text) {
        why = std::move(text);
        return false;
    }
    bool hasParameter(const CreatureAnimator& anim, const std::string& name) const {
        for (const auto& p : anim.parameters)
            if (p.name == name) return true;
        return false;
    }
    // False to leave the state out; with `why` set, the whole entry is refused.
    bool readState(const pl::JsonNode& s, int i, const CreatureAnimator& anim, CreatureState& st,
                   std::string& why) const {
        st.name = text(s["name"], "");
        if (st.name.empty()) {
            warn("state " + std::to_string(i) + " has no name; left out");
            return false;
        }
        st.parameter = text(s["parameter"], "");
        if (!st.parameter.empty() && !hasParameter(anim, st.parameter)) {
            warn("state \"" + st.name + "\" names the unknown parameter \"" + st.parameter +
                 "\"; no transition leads to it");
            // The state stays in the list with an empty parameter, which makes
            // buildCreatureController skip its transitions.
            st.parameter.clear();
        }
        st.motion = text(s["motion"], "rest");
        st.speed = number(s["speed"], "speed", 1);
        st.loop = boolOf(s["loop"], true);
        // positive() runs before the range test, so a length of 0 or -1 is logged and becomes 1,
        // while 0.01 gets past it and is refused below.
        st.length = positive(s["length"], "length", 1);
        // The sign is ignored: -10 and 10 pass, 10.5 refuses the entry.
        if (std::fabs(st.speed) > kMaxStateSpeed)
            return failConst(why, "state \"" + st.name + "\": \"speed\" " + pl::toText(st.speed) +
                                      " is outside -" + pl::toText(kMaxStateSpeed) + " to " +
                                      pl::toText(kMaxStateSpeed));
        if (st.length < kMinStateLength || st.length > kMaxStateLength)
            return failConst(why, "state \"" + st.name + "\": \"length\" " + pl::toText(st.length) +
                                      " is outside " + pl::toText(kMinStateLength) + " to " +
                                      pl::toText(kMaxStateLength) + " seconds");
        if (s["audio"].isObject()) st.audio = readAudio(s["audio"], st.name);
        const pl::JsonNode ev = s["events"];
        for (int k = 0; k < ev.count() && k < kMaxListEntries; ++k) {
            CreatureEvent e;
            e.function = text(ev[k]["function"], "");
            if (e.function.empty()) {
                warn("an event of state \"" + st.name + "\" names no function; left out");
                continue;
            }
            e.time = number(ev[k]["time"], "events.time", 0);
            e.intParameter = ev[k]["int"].toInt();
            st.events.push_back(std::move(e));
        }
        return true;
    }
    CreatureStateAudio readAudio(const pl::JsonNode& a, const std::string& state) const {
        CreatureStateAudio out;
        out.clips = texts(a["clips"], "audio.clips");
        const pl::JsonNode frames = a["frame"];
        for (int k = 0; k < frames.count() && k < kMaxListEntries; ++k)
            out.frame.push_back(number(frames[k], "audio.frame", 0));
        if (out.frame.size() != out.clips.size()) {
            // One point of the loop per clip: the longer list is cut to the shorter.
            warn("state \"" + state + "\" has " + std::to_string(out.clips.size()) + " clips and " +
                 std::to_string(out.frame.size()) + " points; " +
                 std::to_string(std::min(out.clips.size(), out.frame.size())) + " kept");
            // 3 clips with 2 points keep the first 2 of each; with no points, both lists end up
            // empty.
            const std::size_t n = std::min(out.clips.size(), out.frame.size());
            out.clips.resize(n);
            out.frame.resize(n);
        }
        out.pitchmin = number(a["pitchmin"], "audio.pitchmin", 1);
        // The fallback is the pitchmin just read: with only "pitchmin" 1.2 given, both ends are
        // 1.2. With only "pitchmax" 0.8, pitchmin is 1 and the swap below gives 0.8 to 1.
        out.pitchmax = number(a["pitchmax"], "audio.pitchmax", out.pitchmin);
        if (out.pitchmax < out.pitchmin) {
            warn("state \"" + state + "\": \"pitchmax\" below \"pitchmin\"; swapped");
            std::swap(out.pitchmin, out.pitchmax);
        }
        out.stateSpeed = number(a["stateSpeed"], "audio.stateSpeed", 0);
        return out;
    }

    const pl::JsonNode& node_;
    int position_;
    pl::Log& log_;
    std::string_view source_;
};

int hexDigit(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

}  // namespace

int CreatureCatalogue::fishCount() const {
    int n = 0;
    for (const auto& c : creatures)
        if (c.kind == CreatureKind::Fish) ++n;
    return n;
}

int CreatureCatalogue::span() const {
    // back() holds the highest index because both lists are filled in ascending order. Creatures
    // 0, 1 and 3 with a gap at 2 give max(4, 3) = 4; a further gap at 4 makes it 5.
    const int kept = creatures.empty() ? 0 : creatures.back().index + 1;
    const int refused = gaps.empty() ? 0 : gaps.back().index + 1;
    return std::max(kept, refused);
}

const CreatureEntry* CreatureCatalogue::find(int index) const {
    // A binary search, so `creatures` must stay sorted by index. With 0, 1 and 3 kept, a search
    // for 2 stops at 3 and the equality test turns that into null. The pointer returned leads into
    // the vector and does not survive its destruction or reallocation.
    auto it = std::lower_bound(creatures.begin(), creatures.end(), index,
                               [](const CreatureEntry& e, int i) { return e.index < i; });
    return it != creatures.end() && it->index == index ? &*it : nullptr;
}

std::vector<int> CreatureCatalogue::flyingIndices() const {
    std::vector<int> out;
    for (const auto& c : creatures)
        if (c.flies) out.push_back(c.index);
    return out;
}

bool parseHexColor(std::string_view text, pl::Color& out) {
    if ((text.size() != 7 && text.size() != 9) || text[0] != '#') return false;
    float ch[4] = {0, 0, 0, 1};
    // One pass per channel: i is 0, 2, 4 and, with alpha, 6. In "#ff7a1a" the second pass reads 7
    // and a, makes 7 * 16 + 10 = 122 and stores 122 / 255, about 0.478. Without alpha digits the
    // preset 1 stays.
    for (std::size_t i = 0; i + 1 < text.size(); i += 2) {
        const int hi = hexDigit(text[i + 1]);
        const int lo = i + 2 < text.size() ? hexDigit(text[i + 2]) : -1;
        if (hi < 0 || lo < 0) return false;
        ch[i / 2] = static_cast<float>(hi * 16 + lo) / 255.0f;
    }
    // Written only after every digit has passed, so color() keeps its default when the text is
    // bad.
    out = pl::Color(ch[0], ch[1], ch[2], ch[3]);
    return true;
}

CreatureCatalogue parseCatalogue(std::string_view text, pl::Log& log, std::string_view source) {
    CreatureCatalogue out;
    const std::string where = "content: " + std::string(source);
    const pl::JsonNode doc = pl::JsonNode::parse(text, &log);
    if (!doc.isObject()) {
        log.write(where + " is not a creature catalogue (a JSON object); no creatures");
        return out;
    }
    out.version = doc["version"].toInt();
    const pl::JsonNode list = doc["creatures"];
    if (!list.isArray()) {
        log.write(where + " has no \"creatures\" list; no creatures");
        return out;
    }
    const int n = list.count();
    if (n > kMaxCreatures)
        log.write(where + " lists " + std::to_string(n) + " creatures; the first " +
                  std::to_string(kMaxCreatures) + " are read");
    bool animalsBegun = false;
    for (int i = 0; i < n && i < kMaxCreatures; ++i) {
        CreatureEntry e;
        std::string why;
        // A named local keeps the node alive as long as the reader, which holds just a reference
        // to it.
        const pl::JsonNode node = list[i];
        EntryReader reader(node, i, log, source);
        // The order check applies to an entry that was otherwise accepted and fills the same
        // `why`, so the test below covers both kinds of refusal.
        if (reader.read(e, why) && animalsBegun && e.kind == CreatureKind::Fish)
            why = "a fish after the animals (the fish come first)";
        if (!why.empty()) {
            // The gap stays in the grid the entry names, or else where it stands.
            const std::string kind = node["kind"].toText();
            // After a kept animal, an entry of kind "bird" leaves an animal gap; before one, it
            // leaves a fish gap.
            const bool animal = kind == "animal" || (kind != "fish" && animalsBegun);
            out.gaps.push_back({i, animal ? CreatureKind::Animal : CreatureKind::Fish});
            log.write(where + ": creature " + std::to_string(i) + ": " + why + "; refused");
            continue;
        }
        animalsBegun = animalsBegun || e.kind == CreatureKind::Animal;
        out.creatures.push_back(std::move(e));
    }
    if (!out.gaps.empty())
        log.write(where + ": " + std::to_string(out.size()) + " creatures read, " +
                  std::to_string(out.gaps.size()) + " refused");
    return out;
}

CreatureCatalogue loadCatalogue(const std::string& path, pl::Log& log) {
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        log.write("content: cannot read the creature catalogue " + path + "; no creatures");
        return {};
    }
    std::string text;
    char buf[64 * 1024];
    // The last short block makes read() fail although it delivered bytes, and the gcount() test
    // still takes it. A 100 KiB file arrives as 64 and then 36 KiB; the next try yields 0 and ends
    // the loop.
    while (in.read(buf, sizeof buf) || in.gcount() > 0) {
        text.append(buf, static_cast<std::size_t>(in.gcount()));
        // Checked after each block, so the text never grows more than one block past the limit.
        if (text.size() > kMaxFileBytes) {
            log.write("content: the creature catalogue " + path + " is over " +
                      std::to_string(kMaxFileBytes >> 20) + " MiB; no creatures");
            return {};
        }
    }
    return parseCatalogue(text, log, path);
}

std::string defaultCataloguePath() {
    return std::string(PELLORA_CONTENT_DIR) + "/creatures.json";
}

}  // namespace pellora
