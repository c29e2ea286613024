// The share sheet stand-ins: the request in its native order, the scripted answers of headless
// runs, and the player's dialog saving into a Pictures folder, opening a viewer or cancelling.

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>

#include "platform/ui/button.h"
#include "tests/view/view_world.h"

namespace pellora {
namespace {

namespace fs = std::filesystem;

// Sends share requests to the scripted sheet and to the dialog sheet and checks what each reports
// back. A request is filled by chained calls and handed over with share(); its answer comes
// through a callback while a later frame runs, so the tests run frames before they look at the
// recorded answer. The dialog tests press its buttons by touch or call the sheet directly. The
// last tests need no sheet and check file naming and the search for the Pictures folder.
struct Answer {
    int calls = 0;
    pl::ShareResult result = pl::ShareResult::Unknown;
    std::string app;
    // The callback keeps a pointer to this object, so an Answer has to stay where it is until the
    // sheet has replied.
    pl::ShareCallback callback() {
        return [this](pl::ShareResult r, const std::string& a) {
            ++calls;
            result = r;
            app = a;
        };
    }
};

class Sheet : public test::ViewWorld {
  protected:
    // The content is plain text, since the sheets only pass the file on. The stream closes at the
    // end of its statement, so the file is complete when the path is returned.
    std::string photo() {
        const std::string path = folders.cache + "/shared img.png";
        std::ofstream(path) << "png bytes";
        return path;
    }
};

TEST(ShareResultNames, RoundTrip) {
    for (pl::ShareResult r :
         {pl::ShareResult::Unknown, pl::ShareResult::Shared, pl::ShareResult::NotShared}) {
        pl::ShareResult back = pl::ShareResult::Unknown;
        ASSERT_TRUE(pl::parseShareResult(pl::shareResultName(r), back));
        EXPECT_EQ(back, r);
    }
    // A failed parse must leave the output alone, hence a start value other than Unknown. Names
    // are matched with their case, so "shared" is refused.
    pl::ShareResult r = pl::ShareResult::Shared;
    EXPECT_FALSE(pl::parseShareResult("shared", r));
    EXPECT_EQ(r, pl::ShareResult::Shared);
    EXPECT_EQ(pl::shareResultName(pl::ShareResult::NotShared), "NotShared");
}

TEST_F(Sheet, TheScriptedSheetAnswersOnTheNextFrame) {
    Answer answer;
    pl::ShareRequest(*share)
        .addFile(photo())
        .setSubject("Subject goes here")
        .setText("Pellora 3D")
        .setCallback(answer.callback())
        .share();
    EXPECT_EQ(answer.calls, 0) << "never inside the call";
    frame();
    EXPECT_EQ(answer.calls, 1);
    EXPECT_EQ(answer.result, pl::ShareResult::Shared);
    // Further frames would show an answer that is given twice.
    frames(3);
    EXPECT_EQ(answer.calls, 1) << "once";
    ASSERT_EQ(share->requests().size(), 1u);
    EXPECT_EQ(share->requests()[0].subject, "Subject goes here");
    EXPECT_EQ(share->requests()[0].text, "Pellora 3D");
}

TEST_F(Sheet, AMissingFileIsNotShared) {
    Answer answer;
    // Nothing creates this file. The sheet must answer NotShared here, although its script says
    // Shared for a file that exists.
    pl::ShareRequest(*share)
        .addFile(folders.cache + "/gone.png")
        .setCallback(answer.callback())
        .share();
    frame();
    EXPECT_EQ(answer.result, pl::ShareResult::NotShared);
    EXPECT_TRUE(logs.contains("share: no file at"));
}

class Dialog : public Sheet {
  protected:
    // The Pictures folder is only named here; the first save has to create it.
    Dialog() {
        pictures = scratch.path() + "/Pictures";
        pl::ShareDialogOptions options;
        options.picturesFolder = pictures;
        options.viewerProgram = "true";  // exits at once, like a viewer handing off
        // The engine owns the sheet; dialog only points to it.
        dialog = &engine.addSystemService(std::make_unique<pl::DialogShareSheet>(engine, options));
    }
    // The frame at the end lets the dialog appear before tap() looks for its buttons. The answer
    // is taken by reference and must outlive the request.
    void present(Answer& answer) {
        pl::ShareRequest(*dialog)
            .addFile(photo())
            .setSubject("Subject goes here")
            .setText("Pellora 3D")
            .setCallback(answer.callback())
            .share();
        frame();
    }
    // Taps the dialog's button `name` through the real pointer path.
    void tap(const char* name) {
        pl::Vec2 at;
        pl::GameObject* o = engine.find(name);
        // A failed ASSERT leaves only this function, so the calling test still goes on to its own
        // checks.
        ASSERT_TRUE(o && pl::UiEvents::screenCentreOf(*o, at)) << name;
        input->feedTouch(5, pl::TouchPhase::Began, at.x, at.y);
        frame();
        input->feedTouch(5, pl::TouchPhase::Ended, at.x, at.y);
        frame();
        // The tests read the answer right after tap(), so it must have arrived by the end of this
        // frame.
        frame();
    }
    // With an error code a missing folder gives an empty list instead of an exception. The names
    // are sorted because a directory is listed in no fixed order.
    std::vector<std::string> saved() const {
        std::vector<std::string> names;
        std::error_code ec;
        for (const auto& e : fs::directory_iterator(pictures, ec))
            names.push_back(e.path().filename().string());
        std::sort(names.begin(), names.end());
        return names;
    }

    std::string pictures;
    pl::DialogShareSheet* dialog = nullptr;
};

TEST_F(Dialog, SavingCopiesIntoPicturesUnderANewName) {
    Answer first, second;
    present(first);
    EXPECT_TRUE(dialog->isOpen());
    ASSERT_NE(engine.find("ShareSheetCanvas"), nullptr);
    tap("ShareSheetSave");
    EXPECT_EQ(first.result, pl::ShareResult::Shared);
    EXPECT_EQ(first.app, "pictures");
    EXPECT_FALSE(dialog->isOpen());
    // The sheet counts as closed straight away, while its canvas gets further frames to disappear.
    frames(2);
    EXPECT_EQ(engine.find("ShareSheetCanvas"), nullptr) << "the dialog went away";

    present(second);
    tap("ShareSheetSave");
    const std::vector<std::string> names = saved();
    ASSERT_EQ(names.size(), 2u) << "the second copy did not overwrite the first";
    for (const std::string& n : names) {
        // rfind() from position 0 can match only at the start, so this tests the prefix.
        EXPECT_EQ(n.rfind("Pellora 3D ", 0), 0u) << n;
        EXPECT_EQ(fs::path(n).extension(), ".png");
        std::ifstream in(pictures + "/" + n);
        std::string body;
        std::getline(in, body);
        EXPECT_EQ(body, "png bytes");
    }
}

TEST_F(Dialog, OpenStartsTheViewerAndCancelSharesNothing) {
    Answer opened, cancelled, missing;
    present(opened);
    tap("ShareSheetOpen");
    EXPECT_EQ(opened.result, pl::ShareResult::Shared);
    EXPECT_EQ(opened.app, "true");

    present(cancelled);
    tap("ShareSheetCancel");
    EXPECT_EQ(cancelled.result, pl::ShareResult::NotShared);
    EXPECT_EQ(cancelled.app, "");
    // Neither opening nor cancelling may leave a copy in Pictures.
    EXPECT_TRUE(saved().empty());
}

TEST_F(Dialog, AViewerThatCannotStartIsNotShared) {
    pl::ShareDialogOptions options;
    options.viewerProgram = "pellora-no-such-viewer";
    // A second sheet beside the fixture's, with a viewer that does not exist. It is driven by a
    // direct call instead of a tap.
    pl::DialogShareSheet sheet(engine, options);
    Answer answer;
    pl::ShareRequest(sheet).addFile(photo()).setCallback(answer.callback()).share();
    sheet.openWithViewer();
    frame();
    EXPECT_EQ(answer.result, pl::ShareResult::NotShared);
    EXPECT_TRUE(logs.contains("share: cannot start pellora-no-such-viewer"));
}

TEST_F(Dialog, ASecondRequestWhileOpenIsRefused) {
    Answer first, second;
    present(first);
    // The sheet holds one request at a time. The newcomer gets its own refusal, and the first must
    // remain answerable, as the tap below shows.
    pl::ShareRequest(*dialog).addFile(photo()).setCallback(second.callback()).share();
    frame();
    EXPECT_EQ(second.result, pl::ShareResult::NotShared);
    EXPECT_EQ(first.calls, 0) << "the first still waits for the user";
    tap("ShareSheetCancel");
    EXPECT_EQ(first.calls, 1);
}

TEST_F(Dialog, ASaveThatFailsIsNotShared) {
    // With a file of that name in the way, the folder can be neither created nor written into.
    std::ofstream(pictures) << "a file where the folder should be";
    Answer answer;
    present(answer);
    tap("ShareSheetSave");
    EXPECT_EQ(answer.result, pl::ShareResult::NotShared);
    EXPECT_TRUE(logs.contains("share: cannot save into " + pictures));
}

// The out folder does not exist at first, so the first copy has to make it. A free name is used as
// it is; after that the count starts at 2 and goes before the extension. A given name replaces the
// source's, keeps the extension and counts separately.
TEST(UniqueCopies, NamesCountUpAndTheSourceMustExist) {
    test::ScratchFolder dir;
    const std::string src = dir.path() + "/shot.png";
    std::ofstream(src) << "x";
    const std::string folder = dir.path() + "/out";
    EXPECT_EQ(pl::copyWithUniqueName(src, folder), folder + "/shot.png");
    EXPECT_EQ(pl::copyWithUniqueName(src, folder), folder + "/shot (2).png");
    EXPECT_EQ(pl::copyWithUniqueName(src, folder, "Photo"), folder + "/Photo.png");
    EXPECT_EQ(pl::copyWithUniqueName(src, folder, "Photo"), folder + "/Photo (2).png");
    EXPECT_EQ(pl::copyWithUniqueName(src, folder, "Photo"), folder + "/Photo (3).png");
    std::string error;
    // The failure is told by an empty path, with the reason in error; the calls above show that
    // error may be left out.
    EXPECT_EQ(pl::copyWithUniqueName(dir.path() + "/none.png", folder, {}, &error), "");
    EXPECT_FALSE(error.empty());
}

// Sets an environment variable for one scope.
struct Env {
    // A null value unsets the variable. The old value is copied because the pointer from getenv()
    // may not survive the change, and had_ tells a variable that was unset from one that was
    // empty.
    Env(const char* name, const char* value) : name_(name) {
        if (const char* old = std::getenv(name)) old_ = old, had_ = true;
        if (value)
            setenv(name, value, 1);
        else
            unsetenv(name);
    }
    // Restores the value from before. Nested scopes undo themselves in reverse order, which puts
    // the outermost value back last.
    ~Env() {
        if (had_)
            setenv(name_.c_str(), old_.c_str(), 1);
        else
            unsetenv(name_.c_str());
    }
    std::string name_, old_;
    bool had_ = false;
};

TEST(PicturesFolder, FromTheEnvironmentTheUserDirsFileOrHome) {
    test::ScratchFolder dir;
    // Points the home folder at the scratch folder, so the settings of the user running the tests
    // play no part.
    Env home("HOME", dir.path().c_str());
    // Left unset, so the settings file is looked for in .config under the home folder.
    Env config("XDG_CONFIG_HOME", nullptr);
    {
        // The variable wins over the other sources; it is gone again at the end of this block.
        Env pics("XDG_PICTURES_DIR", "/srv/pics");
        EXPECT_EQ(pl::userPicturesFolder(), "/srv/pics");
    }
    Env pics("XDG_PICTURES_DIR", nullptr);
    // There is neither a variable nor a settings file yet, so the fixed name under the home folder
    // is used.
    EXPECT_EQ(pl::userPicturesFolder(), dir.path() + "/Pictures");
    fs::create_directories(dir.path() + "/.config");
    // The comment and the desktop entry have to be passed over and $HOME filled in. "Bilder"
    // differs from the fallback name, so the result can only come from this file.
    std::ofstream(dir.path() + "/.config/user-dirs.dirs")
        << "# written by xdg-user-dirs-update\nXDG_DESKTOP_DIR=\"$HOME/Desktop\"\n"
        << "XDG_PICTURES_DIR=\"$HOME/Bilder\"\n";
    EXPECT_EQ(pl::userPicturesFolder(), dir.path() + "/Bilder");
}

}  // namespace
}  // namespace pellora
