#pragma once

#include <string>
#include <vector>

#include "engine/core/scene/data_report.h"

namespace engine {

/// Checks a whole data folder without starting the game: the project file, every template
/// and every scene, each against the others, in a world of its own. Lists every problem.
/// `checkedFiles`, when given, receives the number of files read. Each of `requiredScenes`
/// (names such as "MainScene") must have its file.
DataReport CheckDataDir(const std::string& dataDir, int* checkedFiles = nullptr,
                        const std::vector<std::string>& requiredScenes = {});

}  // namespace engine
