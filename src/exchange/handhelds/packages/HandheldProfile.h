#pragma once
// A sales representative's handheld profile: section N of COMMON\mob.ini
// for representative N. The keys are one table (key, the window's control,
// how the value is kept, its default), which the batch window binds to its
// controls and the package run reads as typed fields. The same file holds
// the schedule of the unattended loading ([AutoLoad]) and the information
// message's folder ([Info]).
#include <QString>
#include <array>
#include <functional>
#include <vector>

#include "common/CodeSets.h"

namespace lmw::reps {

struct HandheldProfile {
  int IndM = 0;  // the representative's number, the section's name
  bool DolgKl = true, Hist = true, DolgKlDop = true, HistDop = true, InitDolg = false, AutoOst = true,
       NotControlBox = false, UseSaleGr = false;
  int GrupKl = 101;
  std::array<int, 24> GrupDopKl{};  // extra client groups 1..24 (-1 by default)
  int SelMg = -1, CodeDL = 0;
  int Sh = 0, ShVAN = 0, ShMoney = 100;
  std::array<int, 3> DopSh{};  // "DopSh2".."DopSh4"
  QString Price, PriceDC;
  std::array<QString, 15> DopPrice, NameDopPrice;
  std::array<int, 3> DP{{-1, -1, -1}};  // price kinds of the lists 16..18
  std::array<QString, 3> Proc;          // their percentages as typed
  QString MobDir, FTPDir, FTP, Input;
  Set200 SetGr{};
  QString MaxSaleProc = QStringLiteral("100"), TotalNac = QStringLiteral("0"), PriceNac = QStringLiteral("0"),
          MinSum = QStringLiteral("0");
  QString LastTime;  // written only by the intake of returned files

  // The workstation's defaults of a section not written yet.
  static HandheldProfile Defaults(int indM);
  // The 25 client groups: the main one and the 24 extra ones.
  std::array<int32_t, 25> Groups() const;
};

// How a key is kept and which kind of control shows it.
enum class ProfileKind {
  Check,     // a check box; "1"/"0"
  Code,      // a combo box by the code of its item
  ItemText,  // a combo box by the text of its item
  Text,      // an edit, as typed
  Trimmed,   // an edit, trimmed
  Number,    // an edit read back as a whole number (0 when it is none)
  GroupSet,  // the goods groups' check list, "n;" per group
  Stamp      // a row of the last-receipt table, never saved from the window
};

struct ProfileKey {
  QString key;
  QString control;  // the object name of the window's control
  ProfileKind kind;
  std::function<QString(const HandheldProfile&)> get;
  std::function<void(HandheldProfile&, const QString&)> set;
};

// Every key of a section in the order it is written.
const std::vector<ProfileKey>& ProfileKeys();
const ProfileKey* FindProfileKey(const QString& key);

QString MobIniPath();

// Reads section N of mob.ini (missing keys and a missing file give the
// defaults; "PriceDC" falls back to the main price list's text).
HandheldProfile LoadHandheldProfile(int indM);
// Writes every key but "LastTime" under the store's write lock; false when
// the file could not be written.
bool SaveHandheldProfile(const HandheldProfile& p);
// "LastTime" of section N (empty when missing) and its write.
QString ReadLastTime(int indM);
bool WriteLastTime(int indM, const QString& text);

// A percentage edit: its whole number, 0 when it is none.
int ProfileNumber(const QString& text);

// [AutoLoad]: the seven schedules' times (seconds of the day) and sets.
struct AutoLoadSchedule {
  std::array<int, 7> Time{};
  std::array<Set200, 7> SetMg{};
};
AutoLoadSchedule LoadAutoLoad();
bool SaveAutoLoad(const AutoLoadSchedule& s);

// [Info] "Dir": the folder of the information message.
QString ReadInfoDir();
bool WriteInfoDir(const QString& dir);

// The representatives in use of the managers list, by number.
struct Representative {
  int Kod = 0;
  QString Name;
};
std::vector<Representative> Representatives();
// A representative's name (empty when not in use).
QString RepresentativeName(int kod);
// The short folder name between the first "[" and the first "]" of a name
// (empty when none or blank).
QString BracketName(const QString& name);

// The representative's exchange code: the last component of the profile's
// "FTPDir", trimmed and lower-cased.
QString ExchangeCode(const QString& ftpDir);

}  // namespace lmw::reps
