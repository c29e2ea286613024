#pragma once
// The share sheet: hands a file, a subject and a text to an app the user picks, and reports
// back what happened. The app builds a ShareRequest in the native order (add the file, set the
// subject, set the text, set the callback, share); the callback runs once, on the main thread,
// on a later frame, with the result and the identifier of the app picked (may be empty).
//
// Two sheets stand in for the phone's:
//   - ScriptedShareSheet (headless runs): answers with a fixed result (setting "shareResult").
//   - DialogShareSheet (the player's window): a dialog on a canvas above everything with
//     "Save to Pictures" (a copy with a unique name in the Pictures folder; app "pictures"),
//     "Open" (the default viewer through xdg-open; app "xdg-open") and "Cancel" (NotShared).
//     Stable object names: "ShareSheetCanvas", "ShareSheetSave", "ShareSheetOpen",
//     "ShareSheetCancel".

#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/core/handle.h"
#include "platform/core/system.h"

namespace pl {

class Engine;
class GameObject;
class Log;

enum class ShareResult { Unknown, Shared, NotShared };

// "Unknown", "Shared", "NotShared".
std::string_view shareResultName(ShareResult result);
// Reads one of the names above; false for anything else.
bool parseShareResult(std::string_view name, ShareResult& out);

using ShareCallback = std::function<void(ShareResult result, const std::string& app)>;

// What a request carries.
struct ShareContent {
    std::vector<std::string> files;  // paths
    std::string subject;
    std::string text;
};

// The service.
class ShareSheet {
  public:
    virtual ~ShareSheet() = default;
    // Presents `content`; `done` runs once on the main thread on a later frame. A request
    // while another is open is answered NotShared at once (logged).
    virtual void present(ShareContent content, ShareCallback done) = 0;
    // True while a request waits for the user.
    virtual bool isOpen() const = 0;
};

// One share, built in the native order.
class ShareRequest {
  public:
    explicit ShareRequest(ShareSheet& sheet) : sheet_(&sheet) {}

    // Adds a file by path; the content type is left to the receiving app when empty.
    ShareRequest& addFile(std::string path, std::string_view mimeType = {});
    ShareRequest& setSubject(std::string subject);
    ShareRequest& setText(std::string text);
    ShareRequest& setCallback(ShareCallback callback);
    // Presents the request; a request is shared at most once.
    void share();

  private:
    ShareSheet* sheet_;
    ShareContent content_;
    ShareCallback callback_;
    bool shared_ = false;
};

// Headless: every request is answered with `result` and app `app`, on the next frame. A
// request whose file is missing is answered NotShared (logged), as a real sheet cannot send it.
class ScriptedShareSheet : public ShareSheet {
  public:
    ScriptedShareSheet(Engine& engine, ShareResult result, std::string app = {});

    void present(ShareContent content, ShareCallback done) override;
    bool isOpen() const override { return false; }
    void setResult(ShareResult result, std::string app = {});
    // Every request presented so far.
    const std::vector<ShareContent>& requests() const { return requests_; }

  private:
    Engine& engine_;
    ShareResult result_;
    std::string app_;
    std::vector<ShareContent> requests_;
};

// Where the dialog saves and what it opens with.
struct ShareDialogOptions {
    std::string picturesFolder;              // empty: the user's Pictures folder (XDG)
    std::string viewerProgram = "xdg-open";  // started without a shell, the file its argument
};

// The user's Pictures folder: $XDG_PICTURES_DIR, else XDG_PICTURES_DIR in
// $XDG_CONFIG_HOME/user-dirs.dirs (default ~/.config), else ~/Pictures.
std::string userPicturesFolder();

// Window: the dialog described at the top. Also an EngineSystem: it reaps finished viewers at
// the poll step.
class DialogShareSheet : public ShareSheet, public EngineSystem {
  public:
    explicit DialogShareSheet(Engine& engine, ShareDialogOptions options = {});
    ~DialogShareSheet() override;

    void present(ShareContent content, ShareCallback done) override;
    bool isOpen() const override { return static_cast<bool>(dialog_); }

    // The dialog's actions, as its buttons call them.
    void saveToPictures();
    void openWithViewer();
    void cancel();

    void pollHost(Engine&) override { reapViewers(); }

  private:
    void build();
    void finish(ShareResult result, const std::string& app);
    void reapViewers();

    Engine& engine_;
    ShareDialogOptions options_;
    ShareContent content_;
    ShareCallback done_;
    Ref<GameObject> dialog_;
    std::vector<int> viewers_;  // pids not yet reaped
};

// Copies `file` into `folder` (made when missing) under a name that does not exist yet:
// "stem.ext", then "stem (2).ext", "stem (3).ext", ..., with the file's own extension and
// `stem` (empty: the file's own). Returns the new path; empty (with a reason in `error`) on
// failure.
std::string copyWithUniqueName(const std::string& file, const std::string& folder,
                               std::string_view stem = {}, std::string* error = nullptr);

}  // namespace pl
