#pragma once
// What the four sales-force exchange windows share: the table of members
// (captions, settings file, key, package folders, registry, FTP masks),
// the goods-group set, the settings profile of a per-system ini file in the
// COMMON folder, the cluster menu's items, and the texts the export files
// take. The windows and the runs of ОПТИМУМ and Агент+ are built over it;
// SalesWorks and КУБ take their rows of the same table.
#include <QString>
#include <QStringList>
#include <array>
#include <bitset>
#include <utility>
#include <vector>

#include "base/dates/DateTime.h"
#include "base/Dates.h"

namespace lmw::ini {
class IniFile;
}

namespace lmw::sfa {

enum class Member { Cdc, SalesWorks, AgentPlus, Kub };

struct SfaMemberRow {
  Member member;
  const char* className;    // the window's class in the window registry
  const char* caption;      // the window's caption
  const char* iniName;      // the settings file in the COMMON folder
  const char* jobKey;       // the command-line key
  const char* packageDir;   // the order packages' folder under the exchange folder
  const char* moneyDir;     // the payment packages' folder, or ""
  const char* registry;     // the registry of processed documents in COMMON, or ""
  const char* sendMask;     // what "Отправить на FTP" sends
  const char* receiveMask;  // what "Получить с FTP" fetches
  bool modeCaption;         // the caption says the storage mode
  bool everyCluster;        // the cluster menu lists every named cluster
  int branches;             // branch boxes on the export page
  int daysBack, daysAhead;  // the default period from today
};

const std::vector<SfaMemberRow>& SfaMembers();
const SfaMemberRow& SfaMemberOf(Member m);

// Goods groups 0..207; empty stands for every group.
using GroupSet = std::bitset<208>;
// "n;m;...;" in code order.
QString GroupSetText(const GroupSet& s);
GroupSet GroupSetOf(const QString& text);
// Whether group g passes the set (an empty set passes every group).
inline bool GroupPasses(const GroupSet& s, int g) { return s.none() || (g >= 0 && g < int(s.size()) && s.test(size_t(g))); }
// Whether the goods list of the groups s takes a card of this code and
// group: codes above 1000 only.
inline bool ListTakes(double model, int group, const GroupSet& s) { return model > 1000 && GroupPasses(s, group); }

// One branch of the export page: its accounts, organisations and name.
struct SfaBranch {
  int Sh = 0, ShMoney = 0, Org01 = 0, Org02 = 0;
  QString Name;
};

// The settings profile, section "1". The password is held open in memory
// and written sealed (the installation's box in COMMON, which every
// workstation reads); a value written in clear earlier still reads.
struct SfaProfile {
  std::array<SfaBranch, 3> Branch;
  QString MobDir, Server, SDir, User, Pass;
  bool PassUnreadable = false;  // sealed with another installation's key: read as empty
  QString SetGr, SetTO, SetGrK;  // as stored, "<code>;..."
  bool NotName5 = true;          // "не выгружать коды производителя"
  // Агент+ only.
  QString DefMerchID = QStringLiteral("2800010");
  std::array<QString, 5> DopPrice{}, NameDopPrice{};

  // Defaults for keys the file lacks: the workstation's accounts and
  // organisation.
  static SfaProfile Load(const ini::IniFile& ini, Member m);
  // Writes the member's keys; false when the file could not be written.
  // The caller holds the store's write lock.
  bool Save(ini::IniFile& ini, Member m) const;
};

// The member's settings file (COMMON\mob….ini).
QString ProfilePath(Member m);

// The cluster menu: clusters 1..200 with a positive number and a name; with
// everyCluster false only those holding two goods groups or more.
std::vector<std::pair<int, QString>> ClusterItems(bool everyCluster);
// The cluster code of goods group g (0 when none).
int ClusterOfGroup(int g);

// The goods groups of the group list: groups 1..200 with a positive number,
// (code, name).
std::vector<std::pair<int, QString>> GoodsGroupItems();
// The client groups of the directory: (code, "<code> <name> (<note>)").
std::vector<std::pair<int, QString>> ClientGroupItems();
// The accounts of the directory's buffer with a name: (code, "<code> <name>").
std::vector<std::pair<int, QString>> AccountItems();
// The own organisations: (code, text).
std::vector<std::pair<int, QString>> OrgItems();

// A value of an export file: "|", CR and LF become blanks (a name holding
// "|" would shift every later column for the peer).
QString FieldText(const QString& v);
// A peer's value used as a part of a file name: not empty, no "/", "\",
// "..", control characters.
bool IsPlainNamePart(const QString& s);
// The goods name as the packages carry it: the card name without trailing
// blanks and underscores, cleaned for export.
QString PackageName(const QString& cardName);

// Numbers with a point: D decimals, no grouping.
QString Num(double x, int d);
// The ASCII text of FmtNumPoint(1, d, x) into out (room for 64): a whole
// number well inside the exact range by its digits and the decimals'
// zeros, any other through the exact formatter; its length, -1 where the
// general formatter is needed.
int NumPointBytes(char* out, int d, double x);
// A goods code's decimal text (the code truncated).
QString CodeText(double model);
// A document header's date (day, month, two-digit year).
template <class Head>
TDateTime HeadDate(const Head& z) {
  return EncodeDateSafe(z.d(), z.m(), z.g());
}
// A date and a date with time in the program's formats.
QString ProgDate(TDateTime t);
QString ProgDateTime(TDateTime t);

}  // namespace lmw::sfa
