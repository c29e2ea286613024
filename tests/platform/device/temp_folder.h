#pragma once
// A fresh folder for one test, removed with everything in it afterwards.

#include <string>
#include <vector>

namespace pl::test {

class TempFolder {
  public:
    TempFolder();
    ~TempFolder();
    TempFolder(const TempFolder&) = delete;
    TempFolder& operator=(const TempFolder&) = delete;

    const std::string& path() const { return path_; }
    std::string operator/(const std::string& name) const { return path_ + "/" + name; }
    // Names of the entries in the folder (not recursive), sorted.
    std::vector<std::string> entries() const;

  private:
    std::string path_;
};

// Sets an environment variable (or unsets it, for a null value) for one scope.
class ScopedEnv {
  public:
    ScopedEnv(const char* name, const char* value);
    ~ScopedEnv();
    ScopedEnv(const ScopedEnv&) = delete;
    ScopedEnv& operator=(const ScopedEnv&) = delete;

  private:
    std::string name_;
    bool had_ = false;
    std::string old_;
};

// Whole file as text; empty when it cannot be read.
std::string readText(const std::string& path);
void writeText(const std::string& path, const std::string& text);

}  // namespace pl::test
