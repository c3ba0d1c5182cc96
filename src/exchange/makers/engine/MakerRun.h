#pragma once
// One run of a manufacturer report, without a window: the period, the
// goods groups, the working lists, the page's settings and what the run
// writes. The window fills it from its controls; tests and unattended runs
// fill it directly. Also the settings file of a window (LoadIni, SaveIni)
// and the frame's print file.
#include <QMap>
#include <QString>
#include <QStringList>
#include <array>
#include <bitset>
#include <functional>
#include <optional>

#include "base/dates/DateTime.h"
#include "clients/KlCondOnce.h"
#include "common/text/TextKeyMap.h"
#include "reports/framework/RepGrid.h"

namespace lmw::maker {

struct MakerWindowRow;

// Goods groups 0..207 ticked on the conditions page; none ticked lets
// every group pass, a group above 207 never passes a ticked set.
using GroupSet = std::bitset<208>;
inline bool GroupPasses(const GroupSet& set, int group) {
  return set.none() || (group >= 0 && group <= 207 && set.test(static_cast<size_t>(group)));
}
// The data module's form of the set: bit k of byte k / 8.
std::array<uint8_t, 26> GroupBytes(const GroupSet& set);

// What a window's settings hold: each key's text ("1"/"0" for a check box)
// and the tick of each goods group in use.
struct MakerSettings {
  QMap<QString, QString> values;
  QMap<int, bool> groups;
  QStringList unreadable;  // keys of sealed passwords that did not open here
  QString value(const char* key) const { return values.value(QString::fromLatin1(key)); }
  bool isUnreadable(const char* key) const { return unreadable.contains(QString::fromLatin1(key)); }
};

// The settings file of a window in the COMMON folder.
QString MakerIniPath(const MakerWindowRow& row);
// Reads the row's keys in order (missing ones take their defaults); a group
// with no key comes up unticked. A sealed password that does not open reads
// as empty and its key is listed as unreadable, so that its use says so.
MakerSettings LoadMakerIni(const MakerWindowRow& row, const QList<int>& groupsInUse, int repCode = 0);
// Writes every key in the row's order, under the store lock, in one
// replacement of the file: a failed write keeps the old file and raises
// std::runtime_error saying so. Passwords are written sealed.
void SaveMakerIni(const MakerWindowRow& row, const MakerSettings& s, const QList<int>& groupsInUse,
                  int repCode = 0);

struct MakerRun {
  const MakerWindowRow* row = nullptr;
  QString component;  // the window's component name (its object name)
  MakerSettings settings;
  bool FlagAutoRep = false;
  TDateTime StartTime = 0;  // set by the run button, 0 unattended
  int RepCode = 0;
  // The progress window's gauge: position of count within stage of stages.
  std::function<void(int pos, int count, int stage, int stages)> progress;

  // Set by the run.
  TDateTime datb = 0, date = 0;
  int DayCount = 0;
  GroupSet GrSet;
  bool FlagS = false;
  int ShS = -2;
  TextKeyMap<bool> LT, LK;
  // The buyers' condition of the run's headers (AcceptsHeader), every code
  // asked when the run starts: the families' walks only read it, in parts or
  // not. A run filled by hand, without RunMakerReport, asks each header.
  std::optional<KlCondOnce> buyerPasses;
  QString LocalBaseName, StoreCode, WarehCode;
  QString Stamp;         // "_yyyymmddhhnnss.csv", one per run
  QStringList written;   // the report files of the run, full paths
  QStringList notes;     // print-file lines a set adds after the stamp
  QStringList ownPrint;  // a set's own print text after the stamp, in place of the closing lines
  bool ownPrintFile = false;  // the set wrote the whole print file itself
  QString sendError;     // a sending after the files were written that failed
  QStringList sentNotes; // what a sending that went well tells the operator
  reports::RepGrid grid; // the grid page a set fills (Zorvin's sold goods)

  QString ExpDir() const;     // trimmed "Dir"
  QString PrintFN() const;    // "sale" + word + "-" + component + ".txt"
  QString PrintPath() const;  // in the temporary folder
};

// The end of the shared conditions, through the safe date encoder.
TDateTime ConditionsEndDate();
// The goods groups ticked.
GroupSet TickedGroups(const MakerSettings& s);
// The named goods groups in list order, each with the code a report's
// choice of groups takes (its own, or its place in the list where it has
// none) and its name.
void ForEachMakerGroup(const std::function<void(int code, const QString& name)>& f);

// The closing lines of every print file.
QStringList MakerPrintLines(TDateTime start, const QString& expDir);
// A print file rewritten with these lines (Windows-1251, CR LF).
void WriteMakerPrintFile(const QString& path, const QStringList& lines);

}  // namespace lmw::maker
