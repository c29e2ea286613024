/*
 * Reads a whole JSON file into memory when first enabled, parses it and logs one text value from
 * each of three top-level members; an unreadable file is logged and nothing is parsed.
 */
#include "ads/TestJson.h"

#include <fstream>
#include <sstream>

#include "platform/core/engine.h"
#include "platform/json/json_node.h"

namespace pellora {

void TestJson::onFirstEnabled() {
    std::ifstream in(kPath, std::ios::binary);
    if (!in) {
        log(std::string("TestJson: cannot read ") + kPath);
        return;
    }
    std::stringstream text;
    text << in.rdbuf();
    const pl::JsonNode root = pl::JsonNode::parse(text.str(), &engine().log());
    log(root["play"][1]["banner"].toText());
    log(root["ios"][0]["gecis"].toText());
    log(root["amazon"][1]["odullu"].toText());
}

}  // namespace pellora
