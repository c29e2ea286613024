/*
 * Carries out the calls a scenario makes by name and answers through the log, so a wrong value or
 * an unreadable spec ends as a line of text and not as a failed assertion. The operations keep
 * nothing in the component between calls. Feed, Attitude and TouchAt push values into the scripted
 * feed, the scripted gyroscope and the input service, while Check, HitAt, Framing and PhotoFile
 * read what the engine or the disk holds when they are called. An operation that lacks the object
 * or the numbers it needs logs that and returns. The table at the end ties the names used in
 * scenarios to the methods.
 */
#include "tests/support/view_probe.h"

#include <algorithm>
#include <cmath>
#include <sstream>
#include <vector>

#include "platform/core/engine.h"
#include "platform/core/format.h"
#include "platform/device/camera_feed.h"
#include "platform/device/files.h"
#include "platform/device/folders.h"
#include "platform/device/gyroscope.h"
#include "platform/device/gyroscope_sources.h"
#include "platform/input/input.h"
#include "platform/render/camera.h"
#include "platform/render/mesh.h"
#include "platform/render/mesh_renderer.h"
#include "platform/ui/aspect_ratio_fitter.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/ui_events.h"
#include "view/VirtualJoystick.h"
#include "view/photo_files.h"

namespace pellora {

namespace {

constexpr float kTolerance = 1e-4f;

// Runs of blanks count as one separator, so an object name rebuilt from these words has single
// spaces between its parts.
std::vector<std::string> words(const std::string& s) {
    std::istringstream in(s);
    std::vector<std::string> out;
    for (std::string w; in >> w;)
        out.push_back(w);
    return out;
}

// Appends to `out` without clearing it, and a failure leaves the numbers read so far, so callers
// pass an empty vector and drop it on false. With no words after `from` it succeeds and adds
// nothing, which is why Attitude checks the count as well.
bool numbers(const std::vector<std::string>& w, std::size_t from, std::vector<float>& out) {
    for (std::size_t i = from; i < w.size(); ++i) {
        float v = 0;
        if (!pl::parseFloat(w[i], v)) return false;
        out.push_back(v);
    }
    return true;
}

std::string list(const std::vector<float>& v) {
    std::string s;
    for (float f : v) {
        if (!s.empty()) s += ' ';
        s += pl::toText(f);
    }
    return s;
}

// The tolerance is absolute up to a wanted size of 1 and relative above it: a wanted 0.5 allows
// 0.0001, a wanted 200 allows 0.02. `b` must therefore be the wanted side. The negated comparison
// makes a NaN fail, and a different length fails before anything is compared.
bool near(const std::vector<float>& a, const std::vector<float>& b) {
    if (a.size() != b.size()) return false;
    for (std::size_t i = 0; i < a.size(); ++i)
        if (!(std::fabs(a[i] - b[i]) <= kTolerance * std::max(1.0f, std::fabs(b[i])))) return false;
    return true;
}

// Two quaternions name the same rotation when they are equal or opposite.
bool sameRotation(pl::Quat a, pl::Quat b) {
    // For unit quaternions the dot product is the cosine of half the angle between the rotations,
    // so a limit of 1e-5 lets through a difference of about half a degree.
    return std::fabs(std::fabs(pl::dot(a.normalized(), b.normalized())) - 1) < 1e-5f;
}

}  // namespace

void ViewProbe::Check(std::string spec) {
    const std::vector<std::string> w = words(spec);
    struct Kind {
        const char* name;
        std::size_t count;
    };
    // `count` is how many numbers end the check. A new kind needs a row here and a branch below;
    // with the row alone `ok` stays false and each such check fails.
    static const Kind kinds[] = {{"euler", 3}, {"rotation", 4}, {"scale", 3},   {"ratio", 1},
                                 {"stick", 3}, {"knob", 2},     {"reading", 2}, {"active", 1}};
    const Kind* kind = nullptr;
    for (const Kind& k : kinds)
        if (!w.empty() && w[0] == k.name) kind = &k;
    // The least a check can hold is the kind, one word of name and the numbers. "euler CameraImage
    // -180 180 90" has 5 words, exactly 3 + 2. This also keeps the subtraction from w.size() below
    // from wrapping round.
    if (!kind || w.size() < kind->count + 2) {
        log("probe: cannot read the check \"" + spec + "\"");
        return;
    }
    std::string name;
    // Joins the words between the kind and the numbers. For "scale Left Fin 1 1 1" the count is 3
    // of 6 words, so i takes 1 and 2 and the name is "Left Fin".
    for (std::size_t i = 1; i + kind->count < w.size(); ++i)
        name += (name.empty() ? "" : " ") + w[i];
    std::vector<float> want;
    if (!numbers(w, w.size() - kind->count, want)) {
        log("probe: cannot read the numbers of \"" + spec + "\"");
        return;
    }
    const std::string label = std::string(kind->name) + " " + name;
    pl::GameObject* o = engine().findAny(name);
    if (!o) {
        log("probe: FAILED " + label + ": no such object");
        return;
    }

    // Stays empty when the object lacks the component a branch asks for. The lengths then differ,
    // so near() fails and the log shows nothing after "have".
    std::vector<float> have;
    bool ok = false;
    const std::string k = kind->name;
    if (k == "euler" || k == "rotation") {
        const pl::Quat q = o->localRotation();
        const pl::Quat wanted = k == "euler" ? pl::Quat::euler(want[0], want[1], want[2])
                                             : pl::Quat(want[0], want[1], want[2], want[3]);
        have = {q.x, q.y, q.z, q.w};
        ok = sameRotation(q, wanted);
        // The angles are replaced by their quaternion so that a failure prints both sides in the
        // same form; the log then shows four wanted numbers for a check that gave three.
        if (k == "euler") want = {wanted.x, wanted.y, wanted.z, wanted.w};
    } else if (k == "scale") {
        const pl::Vec3 s = o->localScale();
        have = {s.x, s.y, s.z};
        ok = near(have, want);
    } else if (k == "ratio") {
        if (auto* f = o->getComponent<pl::AspectRatioFitter>()) have = {f->aspectRatio};
        ok = near(have, want);
    } else if (k == "stick") {
        if (auto* j = o->getComponent<VirtualJoystick>())
            have = {j->inputVector.x, j->inputVector.y, j->inputVector.z};
        ok = near(have, want);
    } else if (k == "reading") {
        if (auto* j = o->getComponent<VirtualJoystick>()) have = {j->Horizontal(), j->Vertical()};
        ok = near(have, want);
    } else if (k == "knob") {
        // The knob is taken to be the first child, so the order of the children matters to this
        // check.
        pl::GameObject* knob = o->child(0);
        if (auto* r = knob ? knob->getComponent<pl::RectTransform>() : nullptr)
            have = {r->anchoredPosition().x, r->anchoredPosition().y};
        ok = near(have, want);
    } else if (k == "active") {
        have = {o->activeInHierarchy() ? 1.0f : 0.0f};
        ok = near(have, want);
    }
    if (ok)
        log("probe: ok " + spec);
    else
        log("probe: FAILED " + label + ": have " + list(have) + ", want " + list(want));
}

void ViewProbe::Feed(std::string spec) {
    const std::vector<std::string> w = words(spec);
    auto* feeds = engine().services().find<pl::CameraFeedService>();
    int width = 0, height = 0, rotation = 0;
    // The count must be exact and the last word one of the two spellings, so a misspelt "mirrored"
    // is refused instead of being taken as plain.
    if (!feeds || w.size() != 4 || !pl::parseInt(w[0], width) || !pl::parseInt(w[1], height) ||
        !pl::parseInt(w[2], rotation) || (w[3] != "mirrored" && w[3] != "plain")) {
        log("probe: cannot script the feed with \"" + spec + "\"");
        return;
    }
    feeds->script({width, height, rotation, w[3] == "mirrored"});
    log("probe: feed scripted " + spec);
}

void ViewProbe::Attitude(std::string spec) {
    auto* gyro = engine().services().find<pl::Gyroscope>();
    // Null when there is no gyroscope service or its source is not the scripted one; both end in
    // the same refusal as bad numbers.
    auto* scripted = gyro ? gyro->sourceAs<pl::ScriptedGyro>() : nullptr;
    std::vector<float> q;
    if (!scripted || !numbers(words(spec), 0, q) || q.size() != 4) {
        log("probe: cannot script the attitude with \"" + spec + "\"");
        return;
    }
    scripted->setAttitude({q[0], q[1], q[2], q[3]});
    log("probe: attitude scripted " + spec);
}

void ViewProbe::PhotoFile(std::string name) {
    std::string path = name;
    // A name starting with a slash is used as it stands; others are looked for in the cache
    // folder, or in the working directory when there is no folder service.
    if (name.empty() || name[0] != '/') {
        const auto* folders = engine().services().find<pl::Folders>();
        path = (folders ? folders->cache : std::string(".")) + "/" + name;
    }
    std::vector<std::uint8_t> bytes;
    std::string error;
    if (!pl::readFile(path, bytes, &error)) {
        log("probe: no photo " + name + ": " + error);
        return;
    }
    // The header as written: signature, then IHDR with width, height, bit depth, colour type.
    static const std::uint8_t kSignature[8] = {137, 80, 78, 71, 13, 10, 26, 10};
    // 33 bytes are the 8 of the signature and the whole first chunk: 4 of length, 4 of type, 13 of
    // data and 4 of checksum. The size is tested first because the reads that follow go up to
    // index 25.
    if (bytes.size() < 33 || !std::equal(kSignature, kSignature + 8, bytes.begin()) ||
        std::string(bytes.begin() + 12, bytes.begin() + 16) != "IHDR") {
        log("probe: " + name + " is not a PNG");
        return;
    }
    // PNG stores its numbers with the highest byte first: 0, 0, 4, 56 gives 4 * 256 + 56 = 1080.
    // The first byte is widened before the shift because a value of 128 or more moved up by 24
    // does not fit a signed int.
    auto be32 = [&](std::size_t at) {
        return (static_cast<std::uint32_t>(bytes[at]) << 24) | (bytes[at + 1] << 16) |
               (bytes[at + 2] << 8) | bytes[at + 3];
    };
    const std::uint32_t width = be32(16), height = be32(20);
    const int depth = bytes[24], colour = bytes[25];
    // And the pixels must decode.
    std::string why;
    // A good header can stand before damaged pixel data, so the picture is decoded too and its
    // size must agree with the one the header gives.
    const pl::Picture decoded = pl::decodePicture(bytes, {}, &why);
    if (!decoded.valid() || decoded.width != static_cast<int>(width) ||
        decoded.height != static_cast<int>(height)) {
        log("probe: " + name + " does not decode: " + why);
        return;
    }
    log("probe: photo " + name + " " + std::to_string(width) + "x" + std::to_string(height) +
        " colour type " + std::to_string(colour) + " bit depth " + std::to_string(depth));
}

void ViewProbe::TouchAt(std::string spec) {
    const std::vector<std::string> w = words(spec);
    std::vector<float> at;
    int id = 0;
    auto* input = engine().services().find<pl::Input>();
    // The length is tested before the words are indexed from the end. In "Stick Base 1 move 0.5 0"
    // the last two words are the offsets, "move" is the phase, 1 is the finger and the rest is the
    // name.
    if (!input || w.size() < 5 || !pl::parseInt(w[w.size() - 4], id) ||
        !numbers(w, w.size() - 2, at)) {
        log("probe: cannot touch with \"" + spec + "\"");
        return;
    }
    const std::string& phase = w[w.size() - 3];
    std::string name;
    for (std::size_t i = 0; i + 4 < w.size(); ++i)
        name += (name.empty() ? "" : " ") + w[i];
    pl::GameObject* o = engine().findAny(name);
    auto* rect = o ? o->getComponent<pl::RectTransform>() : nullptr;
    if (!rect || (phase != "down" && phase != "move" && phase != "up")) {
        log("probe: cannot touch with \"" + spec + "\"");
        return;
    }
    // Corners: lower left, upper left, upper right, lower right, on the screen.
    const auto c = rect->screenCorners();
    // Opposite corners average to the centre even when the rectangle is turned. The two edge
    // vectors turn with it, so an offset of 0.5 0 lands on the middle of its own right edge
    // wherever that points.
    const pl::Vec2 centre = (c[0] + c[2]) * 0.5f;
    const pl::Vec2 across = (c[3] - c[0]), up = (c[1] - c[0]);
    const pl::Vec2 p = centre + across * at[0] + up * at[1];
    const pl::TouchPhase touch = phase == "down"   ? pl::TouchPhase::Began
                                 : phase == "move" ? pl::TouchPhase::Moved
                                                   : pl::TouchPhase::Ended;
    // Nothing is logged for a touch that is fed; a scenario has to check its effect.
    input->feedTouch(id, touch, p.x, p.y);
}

void ViewProbe::HitAt(std::string name) {
    pl::GameObject* o = engine().findAny(name);
    pl::Vec2 centre;
    if (!o || !pl::UiEvents::screenCentreOf(*o, centre)) {
        log("probe: " + name + " is not on the screen");
        return;
    }
    pl::GameObject* hit = pl::UiEvents::raycast(engine(), centre);
    log("probe: the pointer at " + name + " hits " + (hit ? hit->name() : std::string("nothing")));
}

void ViewProbe::Framing(std::string name) {
    pl::GameObject* o = engine().findAny(name);
    const pl::Camera* cam = pl::Camera::main(engine());
    if (!o || !cam) {
        log("probe: cannot frame " + name + ": no such object or no main camera");
        return;
    }
    // The box starts inside out, so the first corner in front of the camera sets all four sides.
    float x0 = 1e9f, y0 = 1e9f, x1 = -1e9f, y1 = -1e9f;
    bool any = false;
    for (const pl::MeshRenderer* r : o->getComponentsInChildren<pl::MeshRenderer>()) {
        if (!r->mesh || !r->enabled()) continue;
        const pl::Bounds& b = r->mesh->bounds();
        // The three bits of `corner` choose the maximum or minimum on x, y and z: 5 is binary 101,
        // so maximum x, minimum y, maximum z. Boxes are measured and not vertices, so a turned
        // mesh can come out larger than what is drawn.
        for (int corner = 0; corner < 8; ++corner) {
            const pl::Vec3 local{corner & 1 ? b.max().x : b.min().x,
                                 corner & 2 ? b.max().y : b.min().y,
                                 corner & 4 ? b.max().z : b.min().z};
            const pl::Vec3 p = cam->worldToScreenPoint(r->gameObject().transformPoint(local));
            if (p.z <= 0) continue;  // behind the camera
            any = true;
            x0 = std::min(x0, p.x), x1 = std::max(x1, p.x);
            y0 = std::min(y0, p.y), y1 = std::max(y1, p.y);
        }
    }
    const float w = static_cast<float>(engine().screen().width);
    const float h = static_cast<float>(engine().screen().height);
    if (!any) {
        log("probe: " + name + " not framed: nothing of it is drawn in front of the camera");
        return;
    }
    // Centres are fractions of the screen. On 1080 by 2340 the middle of the box must lie between
    // 270 and 810 across and between 702 and 1638 up, and the box must be at least 234 high.
    const float cx = (x0 + x1) / 2 / w, cy = (y0 + y1) / 2 / h;
    const bool middle = cx >= 0.25f && cx <= 0.75f && cy >= 0.3f && cy <= 0.7f;
    const bool bigEnough = y1 - y0 >= h / 10;
    const bool onScreen = x0 >= 0 && y0 >= 0 && x1 <= w && y1 <= h;
    if (middle && bigEnough && onScreen)
        log("probe: " + name + " framed in the middle");
    else
        log("probe: " + name + " not framed: from " + pl::toText(x0) + "," + pl::toText(y0) +
            " to " + pl::toText(x1) + "," + pl::toText(y1) + " of " + pl::toText(w) + "x" +
            pl::toText(h));
}

const pl::OperationTable& ViewProbe::operations() const {
    // Built at the first call and shared by all probes. A method missing from this list cannot be
    // found by name through the table.
    static const pl::OperationTable table{
        pl::op("Check", &ViewProbe::Check),       pl::op("Feed", &ViewProbe::Feed),
        pl::op("Attitude", &ViewProbe::Attitude), pl::op("PhotoFile", &ViewProbe::PhotoFile),
        pl::op("TouchAt", &ViewProbe::TouchAt),   pl::op("HitAt", &ViewProbe::HitAt),
        pl::op("Framing", &ViewProbe::Framing)};
    return table;
}

void attachScenarioProbes(pl::GameObject& holder) {
    holder.addComponent<ViewProbe>();
}

}  // namespace pellora
