/*
 * Sends log lines to a sink or stderr, and also to a file when one is set, and turns numbers into
 * text. One shared state holds the sink and file; its mutex is held while logging and while either
 * is changed, so lines from different threads do not mix.
 */
#include "engine/platform/log.h"

#include <charconv>
#include <cstdio>
#include <mutex>
#include <string>

namespace engine {
namespace {

struct LogState {
  std::mutex mutex;
  std::FILE* file = nullptr;
  std::function<void(LogLevel, std::string_view)> sink;

  ~LogState() {
    if (file != nullptr) {
      std::fclose(file);
    }
  }
};

LogState& State() {
  // Built on first use, so logging works even during static initialisation.
  static LogState state;
  return state;
}

void WriteLine(std::FILE* out, LogLevel level, std::string_view text) {
  std::string line;
  // 10 covers the longest case: "warning", the colon and space, and the newline.
  line.reserve(text.size() + 10);
  line.append(LogLevelName(level));
  line.append(": ");
  line.append(text);
  line.push_back('\n');
  std::fwrite(line.data(), 1, line.size(), out);
  // Flushed per line so that a crash does not lose lines already logged.
  std::fflush(out);
}

}  // namespace

std::string_view LogLevelName(LogLevel level) {
  switch (level) {
    case LogLevel::Info:
      return "info";
    case LogLevel::Warning:
      return "warning";
    case LogLevel::Error:
      return "error";
  }
  return "log";
}

void Log(LogLevel level, std::string_view text) {
  LogState& state = State();
  std::lock_guard lock(state.mutex);
  if (state.sink) {
    // Runs with the mutex held, so a sink must not log or change the log settings itself.
    state.sink(level, text);
  } else {
    WriteLine(stderr, level, text);
  }
  if (state.file != nullptr) {
    WriteLine(state.file, level, text);
  }
}

void LogInfo(std::string_view text) {
  Log(LogLevel::Info, text);
}
void LogWarning(std::string_view text) {
  Log(LogLevel::Warning, text);
}
void LogError(std::string_view text) {
  Log(LogLevel::Error, text);
}

bool SetLogFile(const std::string& path) {
  LogState& state = State();
  std::lock_guard lock(state.mutex);
  if (state.file != nullptr) {
    std::fclose(state.file);
    state.file = nullptr;
  }
  // An empty path turns file logging off and counts as success.
  if (path.empty()) {
    return true;
  }
  state.file = std::fopen(path.c_str(), "a");
  return state.file != nullptr;
}

void SetLogSink(std::function<void(LogLevel, std::string_view)> sink) {
  LogState& state = State();
  std::lock_guard lock(state.mutex);
  state.sink = std::move(sink);
}

namespace {
template <class T>
std::string ShortestText(T value) {
  char buffer[64];
  const auto [end, error] = std::to_chars(buffer, buffer + sizeof buffer, value);
  return error == std::errc() ? std::string(buffer, end) : std::string("?");
}
}  // namespace

std::string NumberText(float value) {
  return ShortestText(value);
}

std::string NumberText(double value) {
  return ShortestText(value);
}

}  // namespace engine
