/*
 * Picks one package's member out of the JSON text and copies it into an AdConfig. An unusable
 * member rejects the whole result, while a bad period is only replaced.
 */
#include "app/ad_config.h"

#include "platform/json/json_node.h"

namespace pellora {

std::optional<AdConfig> parseAdConfig(std::string_view body, std::string_view packageId,
                                      int defaultPeriod, pl::Log* log) {
    const pl::JsonNode member = pl::JsonNode::parse(body, log)[packageId];
    if (!member.isObject() || member.count() == 0) return std::nullopt;
    AdConfig config;
    config.firmaBanner = member["firmaBanner"].asTextArray();
    config.firmaGecis = member["firmaGecis"].asTextArray();
    config.firmaOdullu = member["firmaOdullu"].asTextArray();
    config.reklamYuzdesi = member["reklamYuzdesi"].toInt();
    // 0 and 16 are replaced, 1 and 15 are kept; defaultPeriod itself is not checked against the
    // range.
    if (config.reklamYuzdesi < 1 || config.reklamYuzdesi > 15) config.reklamYuzdesi = defaultPeriod;
    return config;
}

}  // namespace pellora
