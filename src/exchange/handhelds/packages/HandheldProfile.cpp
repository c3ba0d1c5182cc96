/*
 * Maps the sections of mob.ini to typed profiles through one table of keys, each with a getter and
 * a setter working on text. Loading starts from the defaults and runs the setters of the keys
 * present; saving collects the getters' texts and writes them together. The time of the last
 * receipt has its own read and write functions, apart from the profile save. The unattended
 * schedule and the information folder use other sections of the same file, and the writes here are
 * made under the store's write lock.
 */
#include "exchange/handhelds/packages/HandheldProfile.h"

#include <QTime>

#include "base/Globals.h"
#include "platform/fs/Path.h"
#include "platform/ini/IniFile.h"
#include "store/NamedLists.h"
#include "store/lock/FlatStoreLock.h"

namespace lmw::reps {

namespace {

using P = HandheldProfile;
using K = ProfileKind;

QString b(bool v) { return v ? QStringLiteral("1") : QStringLiteral("0"); }
// Any non-zero whole number is true. Other text, an empty value included, is false, even for a key
// whose default is true.
bool toBool(const QString& s) {
  bool ok = false;
  const int v = s.trimmed().toInt(&ok);
  return ok ? v != 0 : false;
}
int toInt(const QString& s, int def) {
  bool ok = false;
  const int v = s.trimmed().toInt(&ok);
  return ok ? v : def;
}

// The lambdas capture the member pointer by value, since they live on in the table after this
// function has returned.
ProfileKey check(const char* key, const char* control, bool P::*f) {
  return {QString::fromLatin1(key), QString::fromLatin1(control), K::Check, [f](const P& p) { return b(p.*f); },
          [f](P& p, const QString& v) { p.*f = toBool(v); }};
}
// The current value is the fallback, so an unreadable code leaves what Defaults gave: "GrupKl"
// with the text "abc" stays 101.
ProfileKey code(const char* key, const char* control, int P::*f) {
  return {QString::fromLatin1(key), QString::fromLatin1(control), K::Code,
          [f](const P& p) { return QString::number(p.*f); },
          [f](P& p, const QString& v) { p.*f = toInt(v, p.*f); }};
}
// Trimming is done on reading only; the getter returns the field as it stands.
ProfileKey text(const char* key, const char* control, QString P::*f, K kind = K::Text) {
  return {QString::fromLatin1(key), QString::fromLatin1(control), kind, [f](const P& p) { return p.*f; },
          [f, kind](P& p, const QString& v) { p.*f = kind == K::Trimmed ? v.trimmed() : v; }};
}

// The order of the table is the order in which SaveHandheldProfile lists the entries. A new
// profile field is loaded and saved only once it has a row here.
std::vector<ProfileKey> makeKeys() {
  std::vector<ProfileKey> t = {
      check("DolgKl", "CBoxDolg", &P::DolgKl),
      check("Hist", "CBoxHist", &P::Hist),
      check("DolgKlDop", "CBoxDolgDop", &P::DolgKlDop),
      check("HistDop", "CBoxHistDop", &P::HistDop),
      check("InitDolg", "CBoxInitDolg", &P::InitDolg),
      check("AutoOst", "CBoxAutoOst", &P::AutoOst),
      check("NotControlBox", "CBoxNotControlBox", &P::NotControlBox),
      code("GrupKl", "ComBoxKl", &P::GrupKl),
  };
  // Key numbers start at 1 and array indexes at 0: "GrupDopKl1" is element 0 and "GrupDopKl24"
  // element 23.
  for (int i = 0; i < 24; ++i)
    t.push_back({QStringLiteral("GrupDopKl%1").arg(i + 1), QStringLiteral("ComBoxDopKl%1").arg(i + 1), K::Code,
                 [i](const P& p) { return QString::number(p.GrupDopKl[size_t(i)]); },
                 [i](P& p, const QString& v) { p.GrupDopKl[size_t(i)] = toInt(v, p.GrupDopKl[size_t(i)]); }});
  t.push_back(code("SelMg", "ComBoxMg", &P::SelMg));
  t.push_back(code("CodeDL", "ComBoxDL", &P::CodeDL));
  t.push_back(code("Sh", "ComBoxSh", &P::Sh));
  t.push_back(code("ShVAN", "ComBoxShVAN", &P::ShVAN));
  t.push_back(code("ShMoney", "ComBoxMoney", &P::ShMoney));
  // These keys start at 2, so "DopSh2" is element 0 and "DopSh4" element 2.
  for (int i = 0; i < 3; ++i)
    t.push_back({QStringLiteral("DopSh%1").arg(i + 2), QStringLiteral("ComBoxDopSh%1").arg(i + 2), K::Code,
                 [i](const P& p) { return QString::number(p.DopSh[size_t(i)]); },
                 [i](P& p, const QString& v) { p.DopSh[size_t(i)] = toInt(v, p.DopSh[size_t(i)]); }});
  t.push_back(text("Price", "ComBoxPrice", &P::Price, K::ItemText));
  t.push_back(text("PriceDC", "ComBoxPriceDC", &P::PriceDC, K::ItemText));
  for (int i = 0; i < 15; ++i) {
    t.push_back({QStringLiteral("DopPrice%1").arg(i + 1), QStringLiteral("ComBoxDopPrice%1").arg(i + 1), K::ItemText,
                 [i](const P& p) { return p.DopPrice[size_t(i)]; },
                 [i](P& p, const QString& v) { p.DopPrice[size_t(i)] = v; }});
    t.push_back({QStringLiteral("NameDopPrice%1").arg(i + 1), QStringLiteral("EdDopPrice%1").arg(i + 1), K::Text,
                 [i](const P& p) { return p.NameDopPrice[size_t(i)]; },
                 [i](P& p, const QString& v) { p.NameDopPrice[size_t(i)] = v; }});
  }
  // The numbering goes on from the 15 extra price lists above: "DP16" is element 0 and "DP18"
  // element 2.
  for (int i = 0; i < 3; ++i)
    t.push_back({QStringLiteral("DP%1").arg(i + 16), QStringLiteral("ComBoxDP%1").arg(i + 16), K::Code,
                 [i](const P& p) { return QString::number(p.DP[size_t(i)]); },
                 [i](P& p, const QString& v) { p.DP[size_t(i)] = toInt(v, p.DP[size_t(i)]); }});
  // Saving writes the text as typed, while loading normalises it: " 7 " comes back as "7", and
  // "5.5" or "7%" as "0".
  for (int i = 0; i < 3; ++i)
    t.push_back({QStringLiteral("Proc%1").arg(i + 16), QStringLiteral("EdProc%1").arg(i + 16), K::Number,
                 [i](const P& p) { return p.Proc[size_t(i)]; },
                 // Read back as a whole number: a text that is none loads as 0.
                 [i](P& p, const QString& v) { p.Proc[size_t(i)] = QString::number(ProfileNumber(v)); }});
  t.push_back(text("MobDir", "EdMobDir", &P::MobDir));
  t.push_back(text("FTPDir", "EdFTPDir", &P::FTPDir));
  t.push_back(text("FTP", "EdFTP", &P::FTP));
  t.push_back(text("Input", "EdInput", &P::Input));
  t.push_back({QStringLiteral("SetGr"), QStringLiteral("CLBoxGr"), K::GroupSet,
               [](const P& p) { return Set200ToStr(p.SetGr); },
               [](P& p, const QString& v) { p.SetGr = StrToSet200(v); }});
  t.push_back(text("MaxSaleProc", "EdMaxSaleProc", &P::MaxSaleProc, K::Trimmed));
  t.push_back(text("TotalNac", "EdTotalNac", &P::TotalNac, K::Trimmed));
  t.push_back(text("PriceNac", "EdPriceNac", &P::PriceNac, K::Trimmed));
  t.push_back(text("MinSum", "EdMinSum", &P::MinSum, K::Trimmed));
  t.push_back(check("UseSaleGr", "CBoxUseSaleGr", &P::UseSaleGr));
  // The Stamp kind lets loading fill this field but keeps the key out of the profile save.
  t.push_back(text("LastTime", "VLEd", &P::LastTime, K::Stamp));
  return t;
}

ini::IniFile mobIni() { return ini::IniFile(MobIniPath()); }

}  // namespace

// Sets the values that depend on the workstation's settings or fill whole arrays; the other fields
// keep the initialisers of the struct.
HandheldProfile HandheldProfile::Defaults(int indM) {
  HandheldProfile p;
  p.IndM = indM;
  p.GrupDopKl.fill(-1);
  const Globals& g = globals();
  p.Sh = p.ShVAN = g.DefShSkl;
  p.DopSh.fill(g.DefShSkl);
  p.ShMoney = g.DefShMoney;
  p.DopPrice.fill(QStringLiteral("(нет)"));
  p.Proc.fill(QStringLiteral("0"));
  return p;
}

// The main group is element 0 and extra group N is element N, so the result can hold -1 for extra
// groups left at their default.
std::array<int32_t, 25> HandheldProfile::Groups() const {
  std::array<int32_t, 25> g{};
  g[0] = GrupKl;
  for (size_t i = 0; i < 24; ++i) g[i + 1] = GrupDopKl[i];
  return g;
}

// Built on the first call and kept until the program ends, so the references and the pointers from
// FindProfileKey stay valid.
const std::vector<ProfileKey>& ProfileKeys() {
  static const std::vector<ProfileKey> keys = makeKeys();
  return keys;
}

// Compares without regard to case and returns null for an unknown key.
const ProfileKey* FindProfileKey(const QString& key) {
  for (const ProfileKey& k : ProfileKeys())
    if (k.key.compare(key, Qt::CaseInsensitive) == 0) return &k;
  return nullptr;
}

QString MobIniPath() { return fs::joinPath(globals().DirCommon, QStringLiteral("mob.ini")); }

int ProfileNumber(const QString& text) { return toInt(text, 0); }

HandheldProfile LoadHandheldProfile(int indM) {
  HandheldProfile p = HandheldProfile::Defaults(indM);
  const ini::IniFile f = mobIni();
  const QString section = QString::number(indM);
  for (const ProfileKey& k : ProfileKeys()) {
    // A missing key must not reach its setter: an empty text would turn a check box off and clear
    // a text default.
    if (!f.valueExists(section, k.key)) continue;
    k.set(p, f.readString(section, k.key, QString()));
  }
  // This has to follow the loop, when Price has its final value. A "PriceDC" key that is present
  // but empty does not take the fallback.
  if (!f.valueExists(section, QStringLiteral("PriceDC"))) p.PriceDC = p.Price;
  return p;
}

bool SaveHandheldProfile(const HandheldProfile& p) {
  QList<ini::IniFile::Entry> e;
  const QString section = QString::number(p.IndM);
  // The profile's LastTime may be older than the file's, and writing it back would undo a later
  // WriteLastTime.
  for (const ProfileKey& k : ProfileKeys())
    if (k.kind != ProfileKind::Stamp) e.push_back({section, k.key, k.get(p)});
  // The lock is taken before the file object is made and, being declared first, is released after
  // that object is gone.
  FlatStoreLocker lock(FlatLockWrite);
  ini::IniFile f = mobIni();
  return f.writeStrings(e);
}

QString ReadLastTime(int indM) {
  return mobIni().readString(QString::number(indM), QStringLiteral("LastTime"), QString());
}

bool WriteLastTime(int indM, const QString& text) {
  FlatStoreLocker lock(FlatLockWrite);
  ini::IniFile f = mobIni();
  return f.writeString(QString::number(indM), QStringLiteral("LastTime"), text);
}

AutoLoadSchedule LoadAutoLoad() {
  AutoLoadSchedule s;
  const ini::IniFile f = mobIni();
  const QString sec = QStringLiteral("AutoLoad");
  for (int i = 0; i < 7; ++i) {
    // The time keys have two digits, "Time01" to "Time07", while the set keys are "SetMg1" to
    // "SetMg7".
    const QTime t = QTime::fromString(f.readString(sec, QStringLiteral("Time%1").arg(i + 1, 2, 10, QLatin1Char('0')),
                                                   QString()).trimmed(),
                                      QStringLiteral("H:mm:ss"));
    // "8:30:00" gives 30600. A missing or unreadable time gives 0, the same value as "0:00:00".
    s.Time[size_t(i)] = t.isValid() ? t.msecsSinceStartOfDay() / 1000 : 0;
    s.SetMg[size_t(i)] = StrToSet200(f.readString(sec, QStringLiteral("SetMg%1").arg(i + 1), QString()));
  }
  return s;
}

bool SaveAutoLoad(const AutoLoadSchedule& s) {
  QList<ini::IniFile::Entry> e;
  const QString sec = QStringLiteral("AutoLoad");
  for (int i = 0; i < 7; ++i) {
    // The reverse of the reading: 30600 is written as "8:30:00". QTime wraps at midnight, so 86400
    // would be written as "0:00:00".
    e.push_back({sec, QStringLiteral("Time%1").arg(i + 1, 2, 10, QLatin1Char('0')),
                 QTime(0, 0).addSecs(s.Time[size_t(i)]).toString(QStringLiteral("H:mm:ss"))});
    e.push_back({sec, QStringLiteral("SetMg%1").arg(i + 1), Set200ToStr(s.SetMg[size_t(i)])});
  }
  FlatStoreLocker lock(FlatLockWrite);
  ini::IniFile f = mobIni();
  return f.writeStrings(e);
}

QString ReadInfoDir() { return mobIni().readString(QStringLiteral("Info"), QStringLiteral("Dir"), QString()); }

bool WriteInfoDir(const QString& dir) {
  FlatStoreLocker lock(FlatLockWrite);
  ini::IniFile f = mobIni();
  return f.writeString(QStringLiteral("Info"), QStringLiteral("Dir"), dir);
}

// Numbers run from 1 to 200 while the list is indexed from 0, so representative 1 is element 0.
// Unused entries are left out, and the numbers returned can have gaps.
std::vector<Representative> Representatives() {
  std::vector<Representative> r;
  const TGrupNameList& l = namedLists().ManagerNames;
  for (int i = 1; i <= 200; ++i) {
    const TGrupName& e = l[size_t(i - 1)];
    if (e.inUse()) r.push_back({i, e.Name()});
  }
  return r;
}

QString RepresentativeName(int kod) {
  // The range test has to come before the indexing, as kod - 1 would otherwise fall outside the
  // list.
  if (kod < 1 || kod > 200) return {};
  const TGrupName& e = namedLists().ManagerNames[size_t(kod - 1)];
  return e.inUse() ? e.Name() : QString();
}

QString BracketName(const QString& name) {
  const int a = name.indexOf(QLatin1Char('['));
  const int z = name.indexOf(QLatin1Char(']'));
  // "North [ n1 ]" gives "n1". In "a] [b]" the first "]" stands before the first "[", so the
  // result is empty.
  if (a < 0 || z < a) return {};
  return name.mid(a + 1, z - a - 1).trimmed();
}

QString ExchangeCode(const QString& ftpDir) {
  // Separators are normalised first because the split below knows only "/": "out/TP07" gives
  // "tp07".
  QString s = fs::normalizeSeparators(ftpDir.trimmed());
  return s.section(QLatin1Char('/'), -1).trimmed().toLower();
}

}  // namespace lmw::reps
