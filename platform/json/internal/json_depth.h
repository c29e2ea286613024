#pragma once
// A cheap scan of JSON text for its nesting depth, run before the real parser so that a hostile
// document ("[[[[..." a million levels deep) is turned away before anything recurses over it.

#include <string_view>

namespace pl {

// The deepest nesting of arrays and objects in `text` ("[]" is 1, "[{}]" is 2), counting
// brackets outside strings only. Stops early and returns a value above `limit` as soon as the
// nesting passes `limit`. Malformed text gives some count; the parser rejects it afterwards.
int jsonNestingDepth(std::string_view text, int limit);

}  // namespace pl
