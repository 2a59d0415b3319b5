/*
 * Keeps a signed 64-bit record in the store as decimal text, formatted on writing and strictly
 * parsed on reading. The overloads without a store argument work on the current one.
 */
#include "game/core/time_record.h"

#include <charconv>

#include "engine/platform/log.h"
#include "engine/store/store.h"
#include "game/core/constant.h"

namespace game {

std::string TimeRecordText(int64_t record) {
  return std::to_string(record);
}

std::optional<int64_t> ParseTimeRecord(std::string_view text) {
  // from_chars takes a leading minus but no plus and no spaces, exactly the written form.
  int64_t value = 0;
  const char* end = text.data() + text.size();
  const auto [ptr, ec] = std::from_chars(text.data(), end, value);
  // All of the text must be consumed: "12x" yields 12 but stops at the x, so it is refused, and a
  // number too large for 64 bits sets `ec`.
  if (text.empty() || ec != std::errc() || ptr != end) {
    return std::nullopt;
  }
  return value;
}

int64_t ReadTimeRecord(engine::Store& store) {
  if (!store.HasKey(Constant::TimeRecordData)) {
    return 0;
  }
  const std::string text = store.GetString(Constant::TimeRecordData);
  const std::optional<int64_t> record = ParseTimeRecord(text);
  if (!record) {
    // The unreadable text stays in the store, so each read logs again until a record is written.
    engine::LogWarning("stored time record \"" + text + "\" does not parse; reading it as 0");
    return 0;
  }
  return *record;
}

void WriteTimeRecord(engine::Store& store, int64_t record) {
  store.SetString(Constant::TimeRecordData, TimeRecordText(record));
}

int64_t ReadTimeRecord() {
  return ReadTimeRecord(engine::Store::Current());
}

void WriteTimeRecord(int64_t record) {
  WriteTimeRecord(engine::Store::Current(), record);
}

}  // namespace game
