#pragma once
// The sixteen manufacturer report windows as one table: what each window is
// (class, caption, settings file and section, print-file word, keywords),
// which controls its conditions page adds and in which order its settings
// keep them, when it loads them, how it picks its default period, and which
// file set its run writes. One window class builds itself from a row.
#include <QString>
#include <vector>

#include "base/dates/DateTime.h"

namespace lmw {
struct TParamRec;
}

namespace lmw::maker {

// A setting of the conditions page, in the settings' key order. Groups
// stands for the "Grup"+N keys of the goods groups; Field is kept in the
// settings with no control of its own.
struct MakerControl {
  // Pairs: a name=value list; Lines: one item a line, kept as comma text;
  // Choice: a fixed list (def "a|b|c", the first shown at the start).
  enum Kind { Edit, Check, Field, Groups, Pairs, Lines, Choice } kind = Edit;
  const char* key = "";
  const char* objectName = "";
  const char* label = "";
  const char* def = "";  // a check box: "1" ticked
  bool trimmed = false;  // written trimmed
  bool masked = false;   // a password: typed unseen, kept sealed
  bool readOnly = false; // read with the settings, never written back
  bool unsaved = false;  // neither read nor written: the default at every load
};

// How a window picks the default period when it is shown.
enum class MakerPeriod {
  LivmorMonth,  // tomorrow; the 1st of its month, the month before on the 1st to 5th
  Today,        // today; the start stays (the run counts back its days)
  Days45,       // tomorrow; 45 days before
  Days10,       // tomorrow; 10 days before
  VestaliMonth, // tomorrow; the 1st of this month, of the previous one on the 1st
  Medvyana,     // unattended: a week or the previous month; else tomorrow and 20 days
  Qlx,          // unattended: 3 days back from today; else tomorrow and 20 days
  OmProd,       // by form
  Days20,       // tomorrow; 20 days before
  Yesterday,    // today; yesterday
  Hours1080,    // today; 1080 hours before now
  Days14,       // today; 14 days before
  Keep,         // the dates stay as they are
  Hours720,     // today; 720 hours (30 days) before now
};

// The file set a run writes beside its print file.
enum class MakerSet { PrintOnly, Ruzediv2020, Vedamor, Velden, Beltan, Fromvel, Tormed, OmProd,
                      Corvash, Czu, Pers, Medvyana, Vestali, Qlx, Krzk, Livmor,
                      SixFile, Devidudi, Vodalis,  // family B (familyb/) from here
                      Neon, Folnari, Dadez, Zorvin, Orbinar,
                      Scvk, Txw, Pelmax, Mercury, Halbrin, Xvm, Viro01,
                      // Family C (exchange/makers/familyc) from here: written by the
                      // writers that family installs (InstallMakerFamilySets).
                      Marvik, K2, Tessor, Filvan, NorvelSale,
                      QPX, Yarven, ZQX,
                      Irvel,  // Irvel's files on the Folnari writer (family C)
                      };

// Where a run's results go.
enum class MakerSender { None, Http, Ftp, Mail, Batch, MailByButtonAndAuto, MailByButton };

struct MakerWindowRow {
  const char* className;
  const char* caption;
  bool takesCode;       // the constructor takes a report code
  const char* iniFile;  // in the COMMON folder
  const char* section;
  const char* word;     // the print file is "sale" + word + "-" + component + ".txt"
  bool hasFS;           // Russian number settings with ',' (made at creation)
  std::vector<const char*> keywords;  // the command-line keys
  const char* unitWareh;              // WarehCode's default, or null
  const char* storeCode;              // StoreCode's default, or null
  bool localBaseName;                 // keeps LocalBaseName
  bool loadIniOnCreate, loadIniOnShow;
  bool modeCaption;  // the caption says the storage mode
  MakerPeriod period;
  bool startEditDisabled;   // the run counts back from the end date
  bool progressWhenAuto;    // the progress window shows in unattended runs
  bool stampWithStart;      // the stamp line carries the elapsed time
  const char* files;        // what the report produces
  MakerSender sender;
  MakerSet set;
  std::vector<MakerControl> controls;
};

extern const std::vector<MakerWindowRow> kMakerWindows;
// The row of a class name, or null.
const MakerWindowRow* FindMakerWindow(const QString& className);

// The window's state that the period and caption rules read.
struct MakerCode {
  int RepCode = 0;
  bool FlagOldM = false;
};
// OmProd's code 3 is form 1 in the old monthly mode.
MakerCode MakerCodeOf(const MakerWindowRow& row, int newRepCode);

// The caption by the row's rules (the storage mode's prefix, OmProd's form).
QString MakerCaption(const MakerWindowRow& row, const MakerCode& code);

// The settings' section: Folnari's report code 2 keeps its own.
QString MakerSection(const MakerWindowRow& row, int repCode);

// The period a window sets when shown, on the day `now`: written into p
// (day, month, two-digit year) after clearing the account and client
// choice; datb/date/DayCount are set where the rule gives them.
struct MakerPeriodOut {
  TDateTime datb = 0, date = 0;
  int DayCount = 0;
};
MakerPeriodOut ApplyDefaultPeriod(const MakerWindowRow& row, const MakerCode& code, bool flagAutoRep,
                                  const QDateTime& now, TParamRec& p);

}  // namespace lmw::maker
