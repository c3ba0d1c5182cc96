/*
 * Saves the transfer conditions to an ini file and loads them back, and tests dates against the
 * period. Tables pair each file key with a pointer to the field it fills, and both directions walk
 * the same tables, so most fields need an entry in one place only. AutoCalc and Dir are handled by
 * hand in both functions. The CodeType fields are not stored, only the combo indexes.
 */
#include "exchange/files/IECond.h"

#include <QDir>

#include "base/Dates.h"
#include "base/Globals.h"
#include "platform/fs/Path.h"
#include "platform/ini/IniFile.h"

namespace lmw::exchange {

namespace {

const QString kSec = QStringLiteral("Options");

// The keys of the file and the fields they hold, in the order they are written.
struct BoolKey {
  const char* key;
  bool TIECond::*field;
};
struct IntKey {
  const char* key;
  int TIECond::*field;
};
struct CodeKey {
  const char* key;
  int32_t TIECond::*field;
};

constexpr BoolKey kBools[] = {{"CBoxUsePrh", &TIECond::UsePrh},   {"CBoxUseNkl", &TIECond::UseNkl},
                              {"CBoxUseVnk", &TIECond::UseVnk},   {"CBoxUseRePr", &TIECond::UseRePr},
                              {"CBoxUseWork", &TIECond::UseWork}, {"CBoxUseAc", &TIECond::UseAc}};
// The key names are easily confused: "ComBoxTypeIndNkl" holds the mode (FlagTypeNkl), while
// "ComBoxTypeNkl" holds the index of the chosen type (IndTypeNkl). The other document kinds follow
// the same pattern.
constexpr IntKey kNkl[] = {{"ComBoxTypeIndNkl", &TIECond::FlagTypeNkl}, {"ComBoxKlIndNkl", &TIECond::FlagKlNkl},
                           {"ComBoxShIndNkl", &TIECond::FlagShNkl},     {"ComBoxNalIndNkl", &TIECond::FlagNalNkl},
                           {"ComBoxWbIndNkl", &TIECond::FlagWbNkl},     {"ComBoxTypeNkl", &TIECond::IndTypeNkl}};
constexpr CodeKey kNklCodes[] = {{"CodeKlNkl", &TIECond::CodeKlNkl}, {"CodeShNkl", &TIECond::CodeShNkl}};
constexpr IntKey kPrh[] = {{"ComBoxTypeIndPrh", &TIECond::FlagTypePrh},
                           {"ComBoxKlIndPrh", &TIECond::FlagKlPrh},
                           {"ComBoxShIndPrh", &TIECond::FlagShPrh},
                           {"ComBoxTypePrh", &TIECond::IndTypePrh}};
constexpr CodeKey kPrhCodes[] = {{"CodeKlPrh", &TIECond::CodeKlPrh}, {"CodeShPrh", &TIECond::CodeShPrh}};
constexpr IntKey kRest[] = {{"ComBoxTypeIndVnk", &TIECond::FlagTypeVnk},  {"ComBoxTypeVnk", &TIECond::IndTypeVnk},
                            {"ComBoxTypeIndAc", &TIECond::FlagTypeAc},    {"ComBoxTypeIndAcNal", &TIECond::FlagTypeAcNal},
                            {"ComBoxTypeAc", &TIECond::IndTypeAc},        {"ComBoxTypeAcNal", &TIECond::IndTypeAcNal}};

QString k(const char* key) { return QString::fromLatin1(key); }

}  // namespace

TIECond::TIECond() {
  // Equal bounds make an empty period: InPeriod is false for every date until the caller sets DtB
  // and DtE.
  DtB = DtE = EncodeDateSafe(1, 1, 0);  // 01.01.00, as the window opens
}

// With DtB 01.03.24 and DtE 01.04.24, InPeriod(31, 3, 24) is true and InPeriod(1, 4, 24) is false.
bool TIECond::InPeriod(int d, int m, int g) const {
  const TDateTime t = EncodeDateSafe(d, m, g);
  return t >= DtB && t < DtE;
}

void SaveIECond(const QString& path, const TIECond& c) {
  // Entries are gathered first and handed over in a single write, in the order they were added.
  QList<ini::IniFile::Entry> e;
  auto add = [&](const char* key, const QString& v) { e.push_back({kSec, k(key), v}); };
  auto num = [&](const char* key, int v) { add(key, QString::number(v)); };
  add("CBoxAutoCalc", c.AutoCalc ? QStringLiteral("1") : QStringLiteral("0"));
  add("EdDir", c.Dir);
  for (const BoolKey& b : kBools) add(b.key, c.*b.field ? QStringLiteral("1") : QStringLiteral("0"));
  for (const IntKey& i : kNkl) num(i.key, c.*i.field);
  for (const CodeKey& i : kNklCodes) num(i.key, c.*i.field);
  for (const IntKey& i : kPrh) num(i.key, c.*i.field);
  for (const CodeKey& i : kPrhCodes) num(i.key, c.*i.field);
  for (const IntKey& i : kRest) num(i.key, c.*i.field);
  ini::IniFile f(path);
  // A failed write is thrown, not returned, so callers need a handler; the path goes into the
  // message as UTF-8.
  if (!f.writeStrings(e)) throw std::runtime_error(("cannot write " + path).toStdString());
}

void LoadIECond(const QString& path, TIECond& c) {
  ini::IniFile f(path);
  c.AutoCalc = f.readBool(kSec, QStringLiteral("CBoxAutoCalc"), c.AutoCalc);
  c.Dir = f.readString(kSec, QStringLiteral("EdDir"), c.Dir);
  for (const BoolKey& b : kBools) c.*b.field = f.readBool(kSec, k(b.key), c.*b.field);
  // One loop can take both tables only because they have the same length, six entries, and so the
  // same array type. kPrh has four and needs its own loop; lengthening just one of this pair stops
  // the code from compiling.
  for (const auto* list : {&kNkl, &kRest})
    for (const IntKey& i : *list) c.*i.field = f.readInteger(kSec, k(i.key), c.*i.field);
  for (const IntKey& i : kPrh) c.*i.field = f.readInteger(kSec, k(i.key), c.*i.field);
  for (const auto* list : {&kNklCodes, &kPrhCodes})
    for (const CodeKey& i : *list) c.*i.field = f.readInteger(kSec, k(i.key), c.*i.field);
}

QString IEUslDir() { return fs::joinPath(globals().DirBase, QStringLiteral("IEUSL")); }

}  // namespace lmw::exchange
