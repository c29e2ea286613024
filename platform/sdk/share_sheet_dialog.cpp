// The share dialog of the desktop player.

#include <spawn.h>
#include <sys/wait.h>

#include <cerrno>
#include <cstring>
#include <ctime>
#include <filesystem>

#include "platform/core/engine.h"
#include "platform/sdk/share_sheet.h"
#include "platform/ui/button.h"
#include "platform/ui/canvas.h"
#include "platform/ui/image.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/text.h"
#include "platform/ui/ui_objects.h"

extern char** environ;

namespace pl {

namespace {

// Above the app's canvases and the test ads.
constexpr int kDialogOrder = 32500;

// With a zero size delta and zero offset the anchors alone set the rectangle: `min` and `max` are
// fractions of the parent, and {0, 0} to {1, 1} fills it.
RectTransform& anchored(RectTransform& r, Vec2 min, Vec2 max) {
    r.setAnchors(min, max);
    r.setSizeDelta({0, 0});
    r.setAnchoredPosition({0, 0});
    return r;
}

Text& label(Engine& e, GameObject& parent, std::string name, std::string text, int size, Vec2 min,
            Vec2 max, Color color) {
    RectTransform& r = anchored(createUiObject(e, std::move(name), parent), min, max);
    Text& t = r.gameObject().addComponent<Text>();
    t.text = std::move(text);
    t.fontSize = size;
    t.alignment = TextAnchor::MiddleCenter;
    t.color = color;
    // Keeps the text out of hit testing, so a tap on a button's caption is left to the Image
    // behind it.
    t.raycastTarget = false;
    return t;
}

Button& button(Engine& e, GameObject& parent, std::string name, std::string text, int size,
               Vec2 min, Vec2 max, Color color) {
    // `name` is copied here, not moved, because the label's name is built from it two lines below.
    RectTransform& r = anchored(createUiObject(e, name, parent), min, max);
    r.gameObject().addComponent<Image>().color = color;
    label(e, r.gameObject(), name + "Label", std::move(text), size, {0, 0}, {1, 1}, Color::white());
    return r.gameObject().addComponent<Button>();
}

// "Pellora 3D 2026-12-23 10-04-59": the saved photo's name, by the local clock.
std::string photoStem() {
    const std::time_t now = std::time(nullptr);
    std::tm local{};
    localtime_r(&now, &local);
    char buf[64];
    // Two saves within one second get the same stem; copyWithUniqueName() then tells them apart
    // with a number. With a four-digit year the text takes 30 characters, well inside the buffer.
    std::strftime(buf, sizeof buf, "Pellora 3D %Y-%m-%d %H-%M-%S", &local);
    return buf;
}

}  // namespace

DialogShareSheet::DialogShareSheet(Engine& engine, ShareDialogOptions options)
    : engine_(engine), options_(std::move(options)) {}

DialogShareSheet::~DialogShareSheet() {
    reapViewers();
}

void DialogShareSheet::present(ShareContent content, ShareCallback done) {
    // There is one slot for the content and one for the callback, so a second request must not
    // overwrite the first. Its refusal is posted, which keeps the callback from running inside
    // present().
    if (isOpen()) {
        engine_.log().write("share: the share sheet is already open; request refused");
        if (done) engine_.post([done = std::move(done)] { done(ShareResult::NotShared, {}); });
        return;
    }
    // Stored before build(), which reads the subject, text and file name from content_.
    content_ = std::move(content);
    done_ = std::move(done);
    build();
}

void DialogShareSheet::build() {
    Canvas& canvas = createCanvas(engine_, "ShareSheetCanvas");
    canvas.sortingOrder = kDialogOrder;
    GameObject& root = canvas.gameObject();
    // Without this a scene load would remove the dialog while its request still waits for an
    // answer.
    engine_.dontDestroyOnLoad(root);
    // isOpen() tests this handle, so from here on further requests are refused.
    dialog_ = root.ref();

    // Sizes follow the screen's height, as the app's own canvases do.
    const float s = static_cast<float>(engine_.screen().height) / 2340.0f;
    // Adding 0.5 before the cast rounds to the nearest pixel. On a screen 1170 high, s is 0.5 and
    // px(64) gives 32.
    auto px = [s](float v) { return static_cast<int>(v * s + 0.5f); };

    // A dimmed backdrop that cancels when tapped.
    RectTransform& backdrop =
        anchored(createUiObject(engine_, "ShareSheetBackdrop", root), {0, 0}, {1, 1});
    backdrop.gameObject().addComponent<Image>().color = Color(0, 0, 0, 0.55f);
    backdrop.gameObject().addComponent<Button>().onClick.addListener([this] { cancel(); });

    // The anchors of the panel's children are fractions of the panel, not of the screen: the
    // title's lower edge at 0.86 lies at 0.03 + 0.86 * 0.42, about 0.39 of the canvas height.
    RectTransform& panel =
        anchored(createUiObject(engine_, "ShareSheetPanel", root), {0.04f, 0.03f}, {0.96f, 0.45f});
    panel.gameObject().addComponent<Image>().color = Color(0.97f, 0.97f, 0.98f, 1);
    GameObject& p = panel.gameObject();
    const Color ink(0.15f, 0.15f, 0.2f, 1);
    // Shows the first file only, the same one that saving and opening use.
    const std::string file =
        content_.files.empty() ? std::string("(no file)")
                               : std::filesystem::path(content_.files.front()).filename().string();
    label(engine_, p, "ShareSheetTitle", "Share", px(64), {0.05f, 0.86f}, {0.95f, 0.97f}, ink);
    label(engine_, p, "ShareSheetSubject", content_.subject, px(40), {0.05f, 0.78f}, {0.95f, 0.86f},
          ink);
    label(engine_, p, "ShareSheetText", content_.text, px(36), {0.05f, 0.71f}, {0.95f, 0.78f}, ink);
    label(engine_, p, "ShareSheetFile", file, px(32), {0.05f, 0.64f}, {0.95f, 0.71f},
          Color(0.4f, 0.4f, 0.45f, 1));

    const Color blue(0.20f, 0.47f, 0.85f, 1), green(0.22f, 0.62f, 0.36f, 1),
        grey(0.55f, 0.55f, 0.6f, 1);
    button(engine_, p, "ShareSheetSave", "Save to Pictures", px(44), {0.08f, 0.45f}, {0.92f, 0.60f},
           blue)
        .onClick.addListener([this] { saveToPictures(); });
    button(engine_, p, "ShareSheetOpen", "Open", px(44), {0.08f, 0.26f}, {0.92f, 0.41f}, green)
        .onClick.addListener([this] { openWithViewer(); });
    button(engine_, p, "ShareSheetCancel", "Cancel", px(44), {0.08f, 0.07f}, {0.92f, 0.22f}, grey)
        .onClick.addListener([this] { cancel(); });
}

void DialogShareSheet::saveToPictures() {
    // finish() closes the dialog, so a repeated tap ends here and cannot answer the request twice.
    if (!isOpen()) return;
    if (content_.files.empty()) {
        engine_.log().write("share: nothing to save");
        finish(ShareResult::NotShared, {});
        return;
    }
    const std::string folder =
        options_.picturesFolder.empty() ? userPicturesFolder() : options_.picturesFolder;
    std::string error;
    // `error` is filled only on failure; an empty path is the sign of failure.
    const std::string saved =
        copyWithUniqueName(content_.files.front(), folder, photoStem(), &error);
    if (saved.empty()) {
        engine_.log().write("share: cannot save into " + folder + ": " + error);
        finish(ShareResult::NotShared, {});
        return;
    }
    engine_.log().write("share: saved " + saved);
    finish(ShareResult::Shared, "pictures");
}

void DialogShareSheet::openWithViewer() {
    if (!isOpen()) return;
    std::error_code ec;
    if (content_.files.empty() || !std::filesystem::is_regular_file(content_.files.front(), ec)) {
        engine_.log().write("share: no file to open");
        finish(ShareResult::NotShared, {});
        return;
    }
    // Started without a shell: the program and the file are two plain arguments.
    std::string program = options_.viewerProgram;
    // argv needs writable, null-terminated strings, so the program and path are copied into locals
    // that stay alive through the spawn call.
    std::string path = content_.files.front();
    char* argv[] = {program.data(), path.data(), nullptr};
    pid_t pid = 0;
    // Looks the program up in PATH and returns the error number itself instead of setting errno,
    // which is why `rc` goes to strerror below.
    const int rc = posix_spawnp(&pid, program.c_str(), nullptr, nullptr, argv, environ);
    if (rc != 0) {
        engine_.log().write("share: cannot start " + program + ": " + std::strerror(rc));
        finish(ShareResult::NotShared, {});
        return;
    }
    // Kept until reapViewers() collects it; an exited child that nobody waits for stays behind as
    // a zombie.
    viewers_.push_back(pid);
    // Shared means here that the viewer was started; its exit status is not looked at.
    finish(ShareResult::Shared, program);
}

void DialogShareSheet::cancel() {
    if (!isOpen()) return;
    finish(ShareResult::NotShared, {});
}

// The single exit of an open dialog: closes it, drops the content and posts the answer. Closing
// comes first, so a callback that starts another share finds the sheet free. `app` is copied into
// the posted function because the reference may not last until it runs.
void DialogShareSheet::finish(ShareResult result, const std::string& app) {
    if (GameObject* d = dialog_.get()) engine_.destroy(*d);
    dialog_.reset();
    content_ = {};
    if (ShareCallback done = std::move(done_))
        engine_.post([done = std::move(done), result, app] { done(result, app); });
    // A moved-from std::function has an unspecified value, so the slot is emptied explicitly.
    done_ = nullptr;
}

void DialogShareSheet::reapViewers() {
    for (auto it = viewers_.begin(); it != viewers_.end();) {
        int status = 0;
        // WNOHANG returns 0 at once for a viewer still running, so the frame never waits. Asking
        // for each pid by itself leaves other child processes alone.
        const pid_t r = waitpid(*it, &status, WNOHANG);
        // ECHILD means there is no such child left to wait for; keeping that pid would repeat the
        // failed call on every poll.
        if (r == *it || (r < 0 && errno == ECHILD))
            it = viewers_.erase(it);
        else
            ++it;
    }
}

}  // namespace pl
