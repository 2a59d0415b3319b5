/*
 * Keeps typed values in a sorted map and saves the changed ones to a file in batches. A write that
 * really changes something updates the map at once and notes the key in two lists: changes_, which
 * TakeChanges hands to the game, and dirty_, which Flush turns into one commit. Tick spaces those
 * commits out, and the destructor makes a last one. A store without a file goes through the same
 * code but never marks a key dirty. One store at a time can be the current one, reached through a
 * plain pointer that does not own it.
 */
#include "engine/store/store.h"

#include <bit>
#include <cassert>

#include "engine/platform/log.h"
#include "engine/platform/page_storage.h"
#include "engine/platform/wall_clock.h"
#include "engine/store/store_file.h"

namespace engine {
namespace {

Store* currentStore = nullptr;

// Floats are compared by their bits. Storing the same NaN again then counts as no change, where ==
// would see a new value every time, while going from 0.0 to -0.0 does count as one.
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
  StoreOpenOptions options;
  options.clock = clock;
  return Open(path, options);
}

StoreOpenResult Store::Open(const std::string& path, const StoreOpenOptions& options) {
  const SystemWallClock systemClock;
  StoreFile::OpenResult opened =
      StoreFile::Open(path, options.clock != nullptr ? *options.clock : systemClock,
                      options.readOnly, options.exclusive);
  StoreOpenResult result;
  result.messages = std::move(opened.messages);
  result.clean = opened.clean;
  result.damagedCopy = opened.damagedCopy;
  // A missing file is not a failure: the caller gets an empty store with no path behind it, and
  // Ok() is true.
  if (opened.missing) {
    result.store = InMemory();
    return result;
  }
  if (opened.file == nullptr) {
    switch (opened.failure) {
      case StoreFile::Failure::InUse:
        result.failure = StoreOpenFailure::InUse;
        break;
      case StoreFile::Failure::Damaged:
        result.failure = StoreOpenFailure::Damaged;
        break;
      default:
        result.failure = StoreOpenFailure::Unavailable;
        break;
    }
    for (const std::string& line : result.messages) {
      LogError(line);
    }
    return result;
  }
  for (const std::string& line : result.messages) {
    LogWarning(line);
  }
  // A read-only store keeps what it read and lets the file go at once: its writes stay in
  // memory and nothing is ever committed.
  if (options.readOnly) {
    // The values were read into `opened` already. With a null file_, Set and DeleteKey mark
    // nothing dirty, so Flush returns before it would use the file. Path() still names it.
    opened.file.reset();
  }
  result.store.reset(new Store(path, std::move(opened.file), std::move(opened.values)));
  result.store->damagedCopy_ = result.damagedCopy;
  return result;
}

std::unique_ptr<Store> Store::InMemory() {
  return std::unique_ptr<Store>(new Store("", nullptr, {}));
}

StoreOpenResult Store::ReadCopy(const std::string& path) {
  std::map<std::string, StoreValue, std::less<>> values;
  StoreOpenResult result;
  if (std::optional<std::string> problem = StoreFile::ReadValues(path, values, result.messages)) {
    // The reason goes in front of the notes about skipped rows, so the first message says why
    // there is no store.
    result.messages.insert(result.messages.begin(), std::move(*problem));
    return result;
  }
  result.store.reset(new Store("", nullptr, std::move(values)));
  return result;
}

// Values passed in count as neither changed nor dirty: a freshly opened store has nothing to
// report and nothing to save.
Store::Store(std::string filePath, std::unique_ptr<StoreFile> storeFile,
             std::map<std::string, StoreValue, std::less<>> initial)
    : path_(std::move(filePath)), file_(std::move(storeFile)), values_(std::move(initial)) {}

Store::~Store() {
  // Runs in the destructor's body, while the file and the values still exist.
  Flush();
  if (currentStore == this) {
    currentStore = nullptr;
  }
}

// The pointer leads into the map. It stays valid while other keys come and go, until this key is
// deleted. The map's std::less<> lets a string_view be looked up without building a string.
const StoreValue* Store::Find(std::string_view key) const {
  const auto it = values_.find(key);
  return it == values_.end() ? nullptr : &it->second;
}

bool Store::HasKey(std::string_view key) const {
  return Find(key) != nullptr;
}

// Kinds are not converted: a key holding the float 2.5 reads as 0 here. A stored 0 and an absent
// key look the same; HasKey tells them apart.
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

// Every setter ends here. Setting the value a key already holds returns early, so it is neither
// reported as a change nor written to the file.
void Store::Set(std::string_view key, StoreValue value) {
  auto it = values_.find(key);
  if (it != values_.end()) {
    if (SameValue(it->second, value)) {
      return;
    }
    it->second = std::move(value);
  } else {
    it = values_.emplace(std::string(key), std::move(value)).first;
  }
  changes_.Add(it->first);
  // Only a store with a file gets dirty keys. Flush relies on this: when dirty_ is not empty,
  // file_ is not null.
  if (file_ != nullptr) {
    dirty_.insert(it->first);
  }
}

void Store::SetInt(std::string_view key, int32_t value) {
  Set(key, value);
}
void Store::SetFloat(std::string_view key, float value) {
  Set(key, value);
}
void Store::SetString(std::string_view key, std::string_view value) {
  // A text over the limit is refused whole, not cut, and the key keeps its earlier value.
  if (value.size() > MAX_STORED_TEXT_BYTES) {
    LogError("not stored: a text of " + std::to_string(value.size()) + " bytes under \"" +
             std::string(key) + "\"; a stored text has at most " +
             std::to_string(MAX_STORED_TEXT_BYTES));
    return;
  }
  Set(key, std::string(value));
}

bool Store::DeleteKey(std::string_view key) {
  const auto it = values_.find(key);
  if (it == values_.end()) {
    return false;
  }
  // Both lists take the key before the erase, because it->first is gone with the map entry. A
  // dirty key without a value is what tells Flush to commit a deletion.
  if (file_ != nullptr) {
    dirty_.insert(it->first);
  }
  changes_.Add(it->first);
  values_.erase(it);
  return true;
}

void Store::TakeChanges(ChangedKeys& into) {
  // Cleared before the swap, since the caller's old list becomes the store's new one; its stale
  // keys would otherwise be reported as changes.
  into.Clear();
  into.Swap(changes_);
}

std::vector<StoreEntry> Store::Keys() const {
  std::vector<StoreEntry> entries;
  entries.reserve(values_.size());
  for (const auto& [key, value] : values_) {
    entries.push_back({key, value});
  }
  return entries;
}

bool Store::Flush() {
  if (dirty_.empty()) {
    return true;
  }
  std::vector<StoreChange> changes;
  changes.reserve(dirty_.size());
  for (const std::string& key : dirty_) {
    // Find gives null for a deleted key. Only the latest state is written: a key set to 5 and then
    // to 7 since the last commit makes one change holding 7. The pointers hold because the map is
    // not touched before the commit ends.
    changes.push_back({key, Find(key)});
  }
  std::optional<std::string> error = CommitOnce(changes);
  if (error) {
    // A full disk: the log beside the file grows with every commit; folded back into the
    // file, the room it already holds takes this commit without asking the disk for more.
    if (const std::optional<std::string> foldError = file_->FoldLog()) {
      *error += "; folding the log back failed too: " + *foldError;
    } else {
      // A second try that works leaves error empty, and Flush goes on as if the first had
      // succeeded.
      error = CommitOnce(changes);
    }
  }
  if (error) {
    // The changes stay in memory and dirty, so the next Tick or Flush tries again. Only the
    // first failure of a series is logged, so a full disk does not flood the log.
    if (!saveFailing_) {
      LogError("cannot save the store to \"" + path_ + "\": " + *error +
               "; progress is kept in memory and saving is tried again");
    }
    saveFailing_ = true;
    // Updated on every failure, including those that are not logged.
    saveFailureReason_ = *error;
    return false;
  }
  if (saveFailing_) {
    LogInfo("the store saves to \"" + path_ + "\" again");
  }
  saveFailing_ = false;
  saveFailureReason_.clear();
  // Cleared only once the commit has worked; until then these keys are the only record of what the
  // file lacks.
  dirty_.clear();
  // In a browser the commit is in the page's memory until the page copies it out.
  PersistFileWrites();
  return true;
}

// A reason from the test hook counts as a failed commit and leaves the file untouched. The lock is
// checked after a real commit whether it worked or not.
std::optional<std::string> Store::CommitOnce(const std::vector<StoreChange>& changes) {
  if (commitFault_) {
    if (std::optional<std::string> reason = commitFault_()) {
      return reason;
    }
  }
  std::optional<std::string> problem = file_->Commit(changes);
  if (file_->TakeLockRetaken()) {
    LogWarning("the lock file of the save \"" + path_ +
               "\" was removed while the game ran; it was made and taken again");
  }
  return problem;
}

// The first change is committed on the first Tick that sees it; later ones wait for the interval.
// After a commit at 10.0, a Tick at 10.1 does nothing and one at 10.25 commits.
void Store::Tick(double nowSeconds) {
  if (dirty_.empty()) {
    return;
  }
  // A clock that went backwards counts as a fresh start of the interval.
  if (hasCommitted_ && nowSeconds >= lastCommitSeconds_ &&
      nowSeconds - lastCommitSeconds_ < COMMIT_INTERVAL_SECONDS) {
    return;
  }
  Flush();
  // Failed commits wait the interval too, so a full disk is not hammered every frame.
  hasCommitted_ = true;
  lastCommitSeconds_ = nowSeconds;
}

Store& Store::Current() {
  if (currentStore == nullptr) {
    assert(false && "Store::Current() read before Store::SetCurrent()");
    // Made on the first such call and kept until the program ends, so the error is logged once and
    // later calls see the values written before.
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
