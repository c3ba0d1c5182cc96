#pragma once
// The "name=codes" settings lines of the analyses by goods-group lines: one
// report column or row per line, its goods groups as codes joined by ";".
// Kept in a text file of the COMMON folder (Windows-1251, CR LF) that every
// workstation reads. QtCore.
#include <QString>
#include <vector>

namespace lmw::reports {

struct TSettingLine {
  QString key;    // the heading
  QString codes;  // "1;4;17"
};
using TSettingLines = std::vector<TSettingLine>;

// The file of that name in the COMMON folder of the data folder.
QString CommonSettingsPath(const QString& fileName);
// The lines of the file; false (and no lines) when it cannot be read.
bool LoadSettingLines(const QString& path, TSettingLines& out);
// Writes the lines under the store's write lock through a temporary file
// and a rename, so a reader never sees half a file and two workstations
// saving at once leave one of the two whole. Raises FileIoError.
void SaveSettingLines(const QString& path, const TSettingLines& lines);
// The lines sorted by their whole text ("key=codes"), equal lines kept.
TSettingLines SortedSettingLines(const TSettingLines& lines);
// The goods group belongs to a code list when ";" + group + ";" occurs in
// ";" + codes + ";" (so " 4" after a ";" is not group 4).
bool CodeInList(const QString& codes, int group);

}  // namespace lmw::reports
