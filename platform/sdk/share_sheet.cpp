/*
 * Carries a share from a chained request to a sheet, answers it with a preset result in headless
 * runs, and finds or fills the folder where pictures are kept. ShareRequest gathers the content
 * and callback, and share() moves both into the sheet's present(). ScriptedShareSheet checks the
 * files, records the content and posts the callback to the engine instead of calling it directly.
 * The two folder functions stand apart: userPicturesFolder() only names a directory, while
 * copyWithUniqueName() creates it when needed.
 */
#include "platform/sdk/share_sheet.h"

#include <cassert>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <system_error>

#include "platform/core/engine.h"

namespace pl {

std::string_view shareResultName(ShareResult result) {
    switch (result) {
        case ShareResult::Shared:
            return "Shared";
        case ShareResult::NotShared:
            return "NotShared";
        case ShareResult::Unknown:
            break;
    }
    return "Unknown";
}

// Compares against shareResultName(), so the spelling of each name lives in one place. The match
// is case-sensitive, and `out` keeps its value when nothing matches.
bool parseShareResult(std::string_view name, ShareResult& out) {
    for (ShareResult r : {ShareResult::Unknown, ShareResult::Shared, ShareResult::NotShared})
        if (shareResultName(r) == name) {
            out = r;
            return true;
        }
    return false;
}

ShareRequest& ShareRequest::addFile(std::string path, std::string_view /*mimeType*/) {
    content_.files.push_back(std::move(path));
    return *this;
}

ShareRequest& ShareRequest::setSubject(std::string subject) {
    content_.subject = std::move(subject);
    return *this;
}

ShareRequest& ShareRequest::setText(std::string text) {
    content_.text = std::move(text);
    return *this;
}

ShareRequest& ShareRequest::setCallback(ShareCallback callback) {
    callback_ = std::move(callback);
    return *this;
}

void ShareRequest::share() {
    assert(!shared_ && "ShareRequest::share: a request is shared once; build a new one");
    // With asserts compiled out, a second call ends here; the content and callback were already
    // moved away by the first.
    if (shared_) return;
    shared_ = true;
    sheet_->present(std::move(content_), std::move(callback_));
}

ScriptedShareSheet::ScriptedShareSheet(Engine& engine, ShareResult result, std::string app)
    : engine_(engine), result_(result), app_(std::move(app)) {}

void ScriptedShareSheet::setResult(ShareResult result, std::string app) {
    result_ = result;
    app_ = std::move(app);
}

void ScriptedShareSheet::present(ShareContent content, ShareCallback done) {
    // Works on copies, so a missing file changes this answer only and not the preset one for later
    // requests.
    ShareResult result = result_;
    std::string app = app_;
    for (const std::string& f : content.files) {
        std::error_code ec;
        // The error_code form returns false instead of throwing. A directory counts as missing
        // too, and one bad file fails the whole request.
        if (!std::filesystem::is_regular_file(f, ec)) {
            engine_.log().write("share: no file at " + f + "; nothing was shared");
            result = ShareResult::NotShared;
            app.clear();
        }
    }
    // Recorded even when the answer is NotShared or there is no callback.
    requests_.push_back(std::move(content));
    if (!done) return;
    engine_.post([done = std::move(done), result, app] { done(result, app); });
}

namespace {

// The value of KEY="..." in a user-dirs.dirs file, with $HOME expanded; empty when absent.
std::string userDirsEntry(const std::string& file, std::string_view key, const std::string& home) {
    std::ifstream in(file);
    std::string line;
    while (std::getline(in, line)) {
        // The key must start the line, so indented and commented lines are passed over. At least
        // one character must follow the opening quote.
        if (line.compare(0, key.size(), key) != 0 || line.size() <= key.size() + 2) continue;
        if (line[key.size()] != '=' || line[key.size() + 1] != '"') continue;
        const std::size_t end = line.find('"', key.size() + 2);
        if (end == std::string::npos) continue;
        std::string value = line.substr(key.size() + 2, end - key.size() - 2);
        // With home "/home/u", "$HOME/Images" becomes "/home/u/Images".
        if (value.compare(0, 5, "$HOME") == 0) value = home + value.substr(5);
        // A value that is not an absolute path is skipped and the search goes on; the first usable
        // line wins.
        if (!value.empty() && value[0] == '/') return value;
    }
    return {};
}

}  // namespace

std::string userPicturesFolder() {
    const char* home = std::getenv("HOME");
    // An unset or empty HOME makes the final default /tmp/Pictures.
    const std::string homeDir = home && *home ? home : "/tmp";
    if (const char* env = std::getenv("XDG_PICTURES_DIR"); env && env[0] == '/') return env;
    const char* config = std::getenv("XDG_CONFIG_HOME");
    const std::string configDir = config && config[0] == '/' ? config : homeDir + "/.config";
    std::string fromFile =
        userDirsEntry(configDir + "/user-dirs.dirs", "XDG_PICTURES_DIR", homeDir);
    if (!fromFile.empty()) return fromFile;
    return homeDir + "/Pictures";
}

std::string copyWithUniqueName(const std::string& file, const std::string& folder,
                               std::string_view stemWanted, std::string* error) {
    namespace fs = std::filesystem;
    std::error_code ec;
    fs::create_directories(folder, ec);
    // The outcome of create_directories is judged here, which also catches a plain file that
    // already has the folder's name.
    if (!fs::is_directory(folder, ec)) {
        if (error) *error = "cannot make the folder " + folder;
        return {};
    }
    const fs::path source(file);
    const std::string stem = stemWanted.empty() ? source.stem().string() : std::string(stemWanted);
    const std::string ext = source.extension().string();
    if (!fs::is_regular_file(source, ec)) {
        if (error) *error = "no file at " + file;
        return {};
    }
    for (int n = 1; n <= 1000; ++n) {
        const std::string name = n == 1 ? stem + ext : stem + " (" + std::to_string(n) + ")" + ext;
        const fs::path target = fs::path(folder) / name;
        if (fs::exists(target, ec)) continue;
        // Without overwriting: a file that appeared meanwhile makes this fail, and we go on.
        if (fs::copy_file(source, target, fs::copy_options::none, ec)) return target.string();
        // Any other error, such as a full disk, would likely recur for the next name, so the
        // search stops and reports it.
        if (ec && ec != std::errc::file_exists) {
            if (error) *error = ec.message();
            return {};
        }
    }
    if (error) *error = "no free name in " + folder;
    return {};
}

}  // namespace pl
