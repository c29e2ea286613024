#pragma once
// The scenario language: one command per line. '#' starts a comment at the start of a line or
// when followed by a space; a word that begins with '#' names a tag (call #sceneObj ...).
//
//   wait SECONDS | frames N       SECONDS of the game's unscaled clock, N frames
//   wait-for log "TEXT" [SECONDS] frames run, paced to the wall clock, until a line containing
//                                 TEXT has been logged; fails after SECONDS (10) of real time
//   settle [SECONDS]              frames run until no real-time work is pending; fails after
//                                 SECONDS (10) of real time naming what still is
//   tap NAME                      press and release at the centre of the shown UI object NAME
//   touch down|move|up ID X Y     screen pixels, origin bottom left
//   key NAME down|up
//   call TARGET Component.Operation [ARG]   TARGET: an object name, #tag, or @Component
//   set-pref int|float|string KEY VALUE
//   expect-log "TEXT" | expect-active NAME true|false | expect-text NAME "TEXT"
//   expect-pref KEY VALUE
//   expect-sound CLIP [COUNT]     CLIP began (exactly COUNT times) since the start or the last
//   expect-no-sound CLIP          clear-sounds; the clip's name as the scene or generator gives it
//   clear-sounds
//   screenshot PATH
//   quit

#include <string>
#include <string_view>
#include <vector>

namespace pellora {

enum class CommandKind {
    Wait,
    WaitFor,
    Settle,
    Frames,
    Tap,
    Touch,
    Key,
    Call,
    SetPref,
    ExpectLog,
    ExpectActive,
    ExpectText,
    ExpectPref,
    ExpectSound,
    ExpectNoSound,
    ClearSounds,
    Screenshot,
    Quit
};

struct ScenarioCommand {
    CommandKind kind;
    int line = 0;                   // 1-based line in the file
    std::vector<std::string> args;  // the words after the command, quotes removed
    float seconds = 0;              // wait; the real-time limit of wait-for and settle
    int count = 0;                  // frames; touch id; expect-sound's count (-1: any)
    float x = 0, y = 0;             // touch position
};

struct Scenario {
    std::string file;
    std::vector<ScenarioCommand> commands;
};

struct ScenarioError {
    std::string file;
    int line = 0;
    std::string message;
    // "FILE:LINE: message"
    std::string text() const;
};

// Splits a line into words: whitespace separates, "double quotes" group (\" and \\ escape), and
// a comment (see above) ends the line. False when a quote is left open.
bool splitWords(std::string_view line, std::vector<std::string>& words);

// Parses a whole scenario (a UTF-8 byte-order mark before the first line is skipped). False, with
// the first error, when a line is not a valid command.
bool parseScenario(std::string_view text, const std::string& file, Scenario& out,
                   ScenarioError& error);

// Reads and parses a scenario file.
bool loadScenario(const std::string& path, Scenario& out, ScenarioError& error);

}  // namespace pellora
