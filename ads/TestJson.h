#pragma once
// A diagnostic: reads the local ad list file and logs three of its values, to check the JSON
// reader against a known file.

#include <string>

#include "platform/core/component.h"

namespace pellora {

class TestJson : public pl::ComponentOf<TestJson> {
    PL_COMPONENT("TestJson");

  public:
    // The file read; relative paths are taken from the working folder.
    static constexpr const char* kPath = "Assets/MyLibs/AdsLibs/jsonReklamlar.json";

    void onFirstEnabled() override;
};

}  // namespace pellora
