#include "engine/store/store.h"

#include <bit>
#include <cassert>

#include "engine/platform/log.h"
#include "engine/platform/wall_clock.h"
#include "engine/store/store_file.h"

namespace engine {
namespace {

Store* currentStore = nullptr;

bool SameValue(const StoreValue& a, const StoreValue& b) {
  if (a.index() != b.index()) {
    return false;
  }
  if (const auto* f = std::get_if<float>(&a)) {
    return std::bit_cast<uint32_t>(*f) == std::bit_cast<uint32_t>(std::get<float>(b));
  }
  return a == b;
}

}  // namespace

StoreOpenResult Store::Open(const std::string& path, const WallClock* clock) {
  const SystemWallClock systemClock;
  StoreFile::OpenResult opened = StoreFile::Open(path, clock != nullptr ? *clock : systemClock);
  StoreOpenResult result;
  result.messages = std::move(opened.messages);
  if (opened.file == nullptr) {
    for (const std::string& line : result.messages) {
      LogError(line);
    }
    return result;
  }
  for (const std::string& line : result.messages) {
    LogWarning(line);
  }
  result.store.reset(new Store(path, std::move(opened.file), std::move(opened.values)));
  return result;
}

std::unique_ptr<Store> Store::InMemory() {
  return std::unique_ptr<Store>(new Store("", nullptr, {}));
}

StoreOpenResult Store::ReadCopy(const std::string& path) {
  std::map<std::string, StoreValue, std::less<>> values;
  StoreOpenResult result;
  if (std::optional<std::string> problem = StoreFile::ReadValues(path, values, result.messages)) {
    result.messages.insert(result.messages.begin(), std::move(*problem));
    return result;
  }
  result.store.reset(new Store("", nullptr, std::move(values)));
  return result;
}

Store::Store(std::string filePath, std::unique_ptr<StoreFile> storeFile,
             std::map<std::string, StoreValue, std::less<>> initial)
    : path(std::move(filePath)), file(std::move(storeFile)), values(std::move(initial)) {}

Store::~Store() {
  Flush();
  if (currentStore == this) {
    currentStore = nullptr;
  }
}

const StoreValue* Store::Find(std::string_view key) const {
  const auto it = values.find(key);
  return it == values.end() ? nullptr : &it->second;
}

bool Store::HasKey(std::string_view key) const {
  return Find(key) != nullptr;
}

int32_t Store::GetInt(std::string_view key) const {
  const StoreValue* value = Find(key);
  const auto* i = value != nullptr ? std::get_if<int32_t>(value) : nullptr;
  return i != nullptr ? *i : 0;
}

float Store::GetFloat(std::string_view key) const {
  const StoreValue* value = Find(key);
  const auto* f = value != nullptr ? std::get_if<float>(value) : nullptr;
  return f != nullptr ? *f : 0.0f;
}

std::string Store::GetString(std::string_view key) const {
  const StoreValue* value = Find(key);
  const auto* s = value != nullptr ? std::get_if<std::string>(value) : nullptr;
  return s != nullptr ? *s : std::string();
}

void Store::Set(std::string_view key, StoreValue value) {
  auto it = values.find(key);
  if (it != values.end()) {
    if (SameValue(it->second, value)) {
      return;
    }
    it->second = std::move(value);
  } else {
    it = values.emplace(std::string(key), std::move(value)).first;
  }
  if (file != nullptr) {
    dirty.insert(it->first);
  }
}

void Store::SetInt(std::string_view key, int32_t value) {
  Set(key, value);
}
void Store::SetFloat(std::string_view key, float value) {
  Set(key, value);
}
void Store::SetString(std::string_view key, std::string_view value) {
  Set(key, std::string(value));
}

bool Store::DeleteKey(std::string_view key) {
  const auto it = values.find(key);
  if (it == values.end()) {
    return false;
  }
  if (file != nullptr) {
    dirty.insert(it->first);
  }
  values.erase(it);
  return true;
}

std::vector<StoreEntry> Store::Keys() const {
  std::vector<StoreEntry> entries;
  entries.reserve(values.size());
  for (const auto& [key, value] : values) {
    entries.push_back({key, value});
  }
  return entries;
}

bool Store::Flush() {
  if (dirty.empty()) {
    return true;
  }
  std::vector<StoreChange> changes;
  changes.reserve(dirty.size());
  for (const std::string& key : dirty) {
    changes.push_back({key, Find(key)});
  }
  if (const std::optional<std::string> error = file->Commit(changes)) {
    // The changes stay in memory and dirty, so the next Tick or Flush tries again.
    LogError("cannot save the store to \"" + path + "\": " + *error);
    return false;
  }
  dirty.clear();
  return true;
}

void Store::Tick(double nowSeconds) {
  if (dirty.empty()) {
    return;
  }
  // A clock that went backwards counts as a fresh start of the interval.
  if (hasCommitted && nowSeconds >= lastCommitSeconds &&
      nowSeconds - lastCommitSeconds < COMMIT_INTERVAL_SECONDS) {
    return;
  }
  Flush();
  // Failed commits wait the interval too, so a full disk is not hammered every frame.
  hasCommitted = true;
  lastCommitSeconds = nowSeconds;
}

Store& Store::Current() {
  if (currentStore == nullptr) {
    assert(false && "Store::Current() read before Store::SetCurrent()");
    static std::unique_ptr<Store> scratch = [] {
      LogError("no store is set; using a throw-away store in memory");
      return InMemory();
    }();
    return *scratch;
  }
  return *currentStore;
}

bool Store::HasCurrent() {
  return currentStore != nullptr;
}

void Store::SetCurrent(Store* store) {
  currentStore = store;
}

}  // namespace engine
