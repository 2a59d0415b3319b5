#pragma once

#include <string>
#include <vector>

#include "engine/core/scene/data_report.h"

namespace app {

/// Rules of the battle controllers' numbers in the templates under `dataDir`: the normal
/// battle's wave tables hold one entry per stage of a chapter, each minimum at most its
/// maximum. Adds to `notes` (not problems) each enemy template the normal battle spawns whose
/// `health` or `damage` is not what that battle gives it at the first stage: the battle sets
/// both on every spawn, so the template's value is not the knob there.
engine::DataReport CheckBattleDataRules(const std::string& dataDir,
                                        std::vector<std::string>& notes);

}  // namespace app
