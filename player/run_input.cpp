/*
 * Builds a run's settings and scenario from the options, stopping at the first bad input with its
 * message in `error`.
 */
#include "player/run_input.h"

#include "player/settings_file.h"
#include "player/tour.h"

namespace pellora {

bool readRunInput(const Options& options, pl::Settings& settings, Scenario& scenario,
                  std::string& error) {
    // Later layers override earlier ones: defaults, tour, settings file, then --set.
    settings = defaultSettings();
    if (!options.tour.empty())
        for (const auto& [key, value] : tourSettings())
            settings.set(key, value);
    if (!options.settings.empty() && !applySettingsFile(options.settings, settings, error))
        return false;
    if (!applySettingOverrides(options.sets, settings, error)) return false;
    ScenarioError scenarioError;
    if (!options.script.empty() && !loadScenario(options.script, scenario, scenarioError)) {
        error = scenarioError.text();
        return false;
    }
    // parseScenario clears its output, so a tour replaces a script loaded above.
    if (!options.tour.empty() &&
        !parseScenario(tourScenario(options.tour), "tour", scenario, scenarioError)) {
        error = scenarioError.text();
        return false;
    }
    return true;
}

}  // namespace pellora
