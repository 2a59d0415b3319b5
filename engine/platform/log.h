#pragma once

#include <functional>
#include <string>
#include <string_view>

namespace engine {

enum class LogLevel { Info, Warning, Error };

/// Diagnostic lines for developers and support: written to standard error, and also appended
/// to a file after SetLogFile. Not shown to the player.
void LogInfo(std::string_view text);
void LogWarning(std::string_view text);
void LogError(std::string_view text);
void Log(LogLevel level, std::string_view text);

/// Appends every following line to the file at path (created when missing). An empty path
/// stops file logging. Returns false, and keeps logging to standard error only, when the file
/// cannot be opened.
bool SetLogFile(const std::string& path);

/// Test hook: while a sink is set, every line goes to it instead of standard error (the log
/// file, if any, still receives it). Pass an empty function to restore standard error.
void SetLogSink(std::function<void(LogLevel, std::string_view)> sink);

/// The shortest text that reads back as the same value, for log lines: "35", "0.5", "-1e-07",
/// "inf", "nan".
std::string NumberText(float value);
std::string NumberText(double value);

/// The word written before a line of this level ("info", "warning", "error").
std::string_view LogLevelName(LogLevel level);

}  // namespace engine
