#pragma once
// The real creature catalogue and a factory over it, shared by the generator's tests.

#include <gtest/gtest.h>

#include "content/creature_catalogue.h"
#include "content/generator/creature_factory.h"
#include "platform/core/log.h"

namespace pellora::test {

// The catalogue of the source tree, read once.
inline const CreatureCatalogue& realCatalogue() {
    static const CreatureCatalogue catalogue = [] {
        pl::Log log;
        log.setStderr(false);
        return loadCatalogue(defaultCataloguePath(), log);
    }();
    return catalogue;
}

// A factory over the real catalogue with its own quiet log.
struct FactoryFixture : ::testing::Test {
    FactoryFixture() { log.setStderr(false); }
    pl::Log log;
    pl::LogCapture capture{log};
    CreatureFactory factory{realCatalogue(), log};
};

}  // namespace pellora::test
