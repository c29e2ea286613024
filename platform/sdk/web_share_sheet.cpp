/*
 * Reads the first file of a share into memory, hands it to the browser and delivers the browser's
 * answer through the engine's poll step. present() stores the callback and calls webShareFile(),
 * which shares or downloads the bytes. The page replies through pellora_share_answered() to
 * answered(), which only records the result; pollHost() then runs the callback. A non-empty done_
 * marks a share in progress, and answered_ says its result has arrived.
 */
#include "platform/sdk/web_share_sheet.h"

#include <emscripten/emscripten.h>

#include <cstdint>
#include <string>
#include <vector>

#include "platform/core/engine.h"
#include "platform/core/log.h"
#include "platform/device/files.h"

namespace {

// Shares or downloads the file's bytes; answers through pellora_share_answered.
// The body is JavaScript.
// clang-format off
EM_JS(void, webShareFile, (void* sheet, const char* name, const unsigned char* bytes, int size,
                            const char* subject, const char* text), {
    const fileName = UTF8ToString(name);
    const data = HEAPU8.slice(bytes, bytes + size);
    const title = UTF8ToString(subject);
    const body = UTF8ToString(text);
    const answer = function(result, how) { _pellora_share_answered(sheet, result, how); };
    let file = null;
    try {
        // If the constructor throws, `file` stays null and the download below is used.
        file = new File([data], fileName, {type : 'image/png'});
    } catch (e) {
    }
    if (file && navigator.canShare && navigator.share && navigator.canShare({files : [file]})) {
        // The promise settles after this function has returned, so the sheet behind the pointer
        // must still exist then.
        navigator.share({files : [file], title : title, text : body})
            .then(function() { answer(1, 1); })
            .catch(function(e) {
                // The browser reports a closed sheet as AbortError. It differs from other failures
                // only in the log; both answer NotShared.
                console.log('share: ' + (e && e.name === 'AbortError' ? 'closed by the user'
                                                                        : 'failed: ' + e));
                answer(2, 0);
            });
        return;
    }
    const url = URL.createObjectURL(new Blob([data], {type : 'image/png'}));
    const a = document.createElement('a');
    a.href = url;
    a.download = fileName;
    document.body.appendChild(a);
    a.click();
    a.remove();
    setTimeout(function() { URL.revokeObjectURL(url); }, 0);
    console.log('share: this browser cannot share files; ' + fileName + ' was downloaded');
    answer(1, 2);
});
// clang-format on

}  // namespace

// how: 1 through the browser's sheet, 2 as a download.
extern "C" EMSCRIPTEN_KEEPALIVE void pellora_share_answered(pl::WebShareSheet* sheet, int result,
                                                            int how) {
    sheet->answered(result, how == 1 ? "web-share" : how == 2 ? "download" : "");
}

namespace pl {

WebShareSheet::WebShareSheet(Engine& engine) : engine_(engine) {}

WebShareSheet::~WebShareSheet() = default;

void WebShareSheet::present(ShareContent content, ShareCallback done) {
    if (done_) {
        engine_.log().write("share: a share is already open; this one is not shared");
        if (done) done(ShareResult::NotShared, {});
        return;
    }
    if (content.files.empty()) {
        engine_.log().write("share: nothing to share");
        if (done) done(ShareResult::NotShared, {});
        return;
    }
    const std::string& path = content.files.front();
    std::vector<std::uint8_t> bytes;
    std::string error;
    if (!readFile(path, bytes, &error)) {
        engine_.log().write("share: cannot read " + path + " (" + error + "); not shared");
        if (done) done(ShareResult::NotShared, {});
        return;
    }
    // done_ doubles as the open flag, so a request without a callback gets one that does nothing;
    // an empty one would make the share look finished.
    done_ = done ? std::move(done) : ShareCallback([](ShareResult, const std::string&) {});
    // Must be cleared before webShareFile(): the download route answers inside that call, and
    // clearing later would lose its answer.
    answered_ = false;
    // Without a slash, npos + 1 wraps to 0 and the whole path is the name; "/data/a.png" gives
    // "a.png".
    const std::string name = path.substr(path.find_last_of('/') + 1);
    // The pointers need to last only for this call, since the script copies the bytes and strings
    // before doing anything else.
    webShareFile(this, name.c_str(), bytes.data(), static_cast<int>(bytes.size()),
                 content.subject.c_str(), content.text.c_str());
}

void WebShareSheet::answered(int result, const char* app) {
    answered_ = true;
    result_ = result == 1   ? ShareResult::Shared
              : result == 2 ? ShareResult::NotShared
                            : ShareResult::Unknown;
    app_ = app ? app : "";
}

void WebShareSheet::pollHost(Engine&) {
    if (!done_ || !answered_) return;
    // The slot is emptied before the call, so the callback can start a new share and is not run
    // again at the next poll.
    ShareCallback done = std::move(done_);
    done_ = nullptr;
    done(result_, app_);
}

}  // namespace pl
