/*
 * Turns the command line into flags and modes for the rest of the start. ParseStartKeys matches
 * each argument against the key table and collects the flags, the workplace number and the copy
 * folder. ReadStartKeyFlags stores that result for the whole process and copies the modes into
 * globals(), so it has to run before code that calls startKeys() or the IsAutoRun without
 * arguments.
 */
#include "shell/start/StartKeys.h"

#include "base/Globals.h"

namespace lmw::shell {

// Several keys may lead to one flag: DADEZ1, DADEZ7 and DADEZ30 all set DADEZ, so the job code
// tests one name. A job row whose flag is absent here could never be started.
const std::vector<StartKeyDef>& StartKeyTable() {
  static const std::vector<StartKeyDef> table = [] {
    std::vector<StartKeyDef> t = {
        {"MASTER", "MASTER", false}, {"CD", "CD", false},       {"FLASH", "FLASH", false},
        {"SHOP", "SHOP", false},     {"SHOP2", "SHOP2", false}, {"SHOP3", "SHOP3", false},
        {"SKLAD", "SKLAD", false},   {"HELLO", "HELLO", true},
    };
    // Keys that set a flag of their own name.
    for (const char* k :
         {"MARVIK",     "KVARNEL",   "DENVARGROUP", "BREVIK",     "HALBRIN",   "NORVEL",         "NAKLNET",
          "TESSOR",     "NEON",      "ZORVIN",      "ORBINAR",    "FLN",       "FLN2",           "VQD",
          "LIVMOR",     "KRZK1",     "KRZK2",       "KRZK2020",   "VEDAMOR",   "PERS",           "VELDEN",
          "MEDVYANA7",  "MEDVYANA30", "VESTALI",    "VESTALIREP", "CORVASH",   "QLX",            "ZQX",
          "YA2023",     "QPX",       "YARVEN",      "IRVEL",      "TALVERREP", "TALVERREPM",     "TALVERDB",
          "OMPROD1",    "OMPROD2",   "OMPROD3",     "SWE",        "AGENTPLUS", "CDC",            "DASHBOARD",
          "DASHBOARDVITR", "DASHBOARD3", "DASHBOARD4", "RUNBONUSOBOROT", "STATSALE", "DBTEST", "DBCOPY",
          "SENDPST",    "SENDPRICE", "SENDMINI",    "SENDDISCOUNT", "TPAUTOLOADFTP", "TPAUTOLOADLOCAL", "FASTOST"})
      t.push_back({k, k, true});
    // Keys that share a flag.
    for (const StartKeyDef& d : std::initializer_list<StartKeyDef>{{"REGREPW", "REGREPW", true},
                                                                   {"RR0", "REGREPW", true},
                                                                   {"REGREPM", "REGREPM", true},
                                                                   {"RR1", "REGREPM", true},
                                                                   {"REGREPDEC", "REGREPDEC", true},
                                                                   {"RR2", "REGREPDEC", true},
                                                                   {"DADEZ1", "DADEZ", true},
                                                                   {"DADEZ7", "DADEZ", true},
                                                                   {"DADEZ30", "DADEZ", true}})
      t.push_back(d);
    return t;
  }();
  return table;
}

// Separate from the job mark in the table: of these five flags only HELLO is also an unattended
// job.
bool StartKeys::kiosk() const {
  for (const char* k : {"SHOP", "SHOP2", "SHOP3", "SKLAD", "HELLO"})
    if (has(k)) return true;
  return false;
}

namespace {
// Upper case of the Latin letters only, as the keys are compared.
QString upperLatin(const QString& s) {
  // Cuts before converting, so a longer argument is compared by its first 255 characters. Cyrillic
  // letters stay as typed.
  QString out = s.left(255);
  for (QChar& c : out)
    if (c >= QLatin1Char('a') && c <= QLatin1Char('z')) c = QChar(c.unicode() - 32);
  return out;
}
}  // namespace

// Unknown arguments set nothing and raise no error. The originals stay in args, since folder names
// and numbers are later needed as typed.
StartKeys ParseStartKeys(const QStringList& args) {
  StartKeys k;
  k.args = args;
  for (int i = 0; i < args.size(); ++i) {
    const QString a = upperLatin(args[i]);
    for (const StartKeyDef& d : StartKeyTable())
      if (a == QLatin1String(d.key)) k.flags.insert(QString::fromLatin1(d.flag));
    // Takes the original argument, not the upper-cased copy, to keep the folder's spelling. With
    // DBCOPY as the last argument the folder stays empty, and the job then refuses to copy.
    if (a == QLatin1String("DBCOPY") && i + 1 < args.size()) k.dbCopyTarget = args[i + 1].left(255);
    if (a.contains(QLatin1String("NETUSER="))) {
      // The number is read from the ninth character on, wherever the key stands.
      bool ok = false;
      const int n = a.mid(8).toInt(&ok);
      // "NETUSER=12" leaves "12" after the first eight characters and gives 12; "NETUSER=abc"
      // gives 0, the same as no key.
      k.netUser = ok ? n : 0;
    }
  }
  return k;
}

StartKeys& startKeys() {
  static StartKeys k;
  return k;
}

void ReadStartKeyFlags(const QStringList& args) {
  StartKeys& k = startKeys();
  // Replaces the whole object, so a second call keeps nothing from the first.
  k = ParseStartKeys(args);
  Globals& g = globals();
  g.FlagCD = k.has("CD");
  g.FlashMode = k.has("FLASH");
  // A negative number such as -3 is stored as 0, so globals() holds either 0 or a positive
  // workplace number.
  g.NetUserNum = k.netUser > 0 ? k.netUser : 0;
  g.FlagMaster = k.has("MASTER");
}

// One job flag is enough, even when kiosk or mode keys stand beside it.
bool IsAutoRun(const StartKeys& k) {
  for (const StartKeyDef& d : StartKeyTable())
    if (d.job && k.flags.contains(QString::fromLatin1(d.flag))) return true;
  return false;
}

bool IsAutoRun() { return IsAutoRun(startKeys()); }

}  // namespace lmw::shell
