#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace engine {
class Store;
}

namespace game {

/// The text form of the best time-battle damage: decimal digits of a signed 64-bit integer,
/// a minus sign only when negative, nothing else.
std::string TimeRecordText(int64_t record);

/// Parses the text form; nullopt for anything else (spaces, a plus sign, out of range).
std::optional<int64_t> ParseTimeRecord(std::string_view text);

/// The stored record under `TimeRecordData`. An absent key reads 0; a record that does not
/// parse is logged and reads 0, so the next record written replaces it.
int64_t ReadTimeRecord();
int64_t ReadTimeRecord(engine::Store& store);

/// Stores `record` under `TimeRecordData` in its text form.
void WriteTimeRecord(int64_t record);
void WriteTimeRecord(engine::Store& store, int64_t record);

}  // namespace game
