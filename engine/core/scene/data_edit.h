#pragma once

#include <map>
#include <string>
#include <string_view>

namespace engine {

/// A field of a data file, named as check-data names places: the file inside the data folder
/// ("templates/EnemySlime.json") and the place inside the file ("components[0].health").
struct DataFieldPath {
  std::string file;
  std::string place;
};

/// Reads "FILE:PLACE" (a space may follow the colon, as in check-data's lines). FILE is
/// project.json or a name.json directly in templates/, scenes/ or sounds/, so that no path can
/// reach outside the data folder. Returns false with a message otherwise.
bool ParseDataFieldPath(std::string_view text, DataFieldPath& path, std::string& error);

/// Sets the field at `place` of the data file `text` to `value`: JSON (3, 0.5, true, [1, 2],
/// "a text") or, when it does not read as JSON, that plain text. Every step of the place must
/// exist, except that the last may be a key its object leaves out (a field at its default).
/// `text` is rewritten with the edit; on a problem it is left as it was and `error` names the
/// place. Whether the value suits the field is for the data check to say.
bool SetDataField(std::string& text, const DataFieldPath& path, std::string_view value,
                  std::string& error);

/// Makes `targetDir` (which must not exist) a data folder that reads as `baseDir` with the
/// files of `replaced` (paths inside the folder -> their text) written in: every other entry
/// is a link to the base's own. Returns false with a message when the folder cannot be made.
bool WriteDataOverlay(const std::string& baseDir,
                      const std::map<std::string, std::string>& replaced,
                      const std::string& targetDir, std::string& error);

}  // namespace engine
