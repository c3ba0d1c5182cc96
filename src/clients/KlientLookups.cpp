/*
 * Answers small questions about counterparties for the user interface: single card fields, list
 * entries, a picked code, linked clients and bonus balances. Field lookups fetch the card through
 * KlientDir(), and the lists are built from the buffers the directory already holds. The picker
 * and the chosen group are process-wide values returned by reference, so one part of the program
 * sets them and another reads them. Bonus calls go to the showcase database, to the main one
 * through clientStorage(), or to both.
 */
#include "clients/KlientLookups.h"
#include "clients/ClientStorageImpl.h"

#include "base/Globals.h"
#include "base/text/StrUtils.h"
#include "clients/KlientDir.h"
#include "db/dm/Trade.h"
#include "db/DataModSQLite.h"
#include "db/showcase/DataModVitr.h"
#include "model/ShortText.h"
#include "platform/sys/Clock.h"

#include <cmath>
#include "platform/fs/Path.h"
#include "platform/ini/IniFile.h"
#include "platform/lite/Lite.h"
#include "store/NamedLists.h"

namespace lmw {

namespace {

Pk card(int32_t Kod) { return KlientDir().AttrKS(Kod); }

bool klientLookupsIsAccount(int32_t k) { return (k >= 0 && k <= 100) || (k >= 500 && k <= 699); }

}  // namespace

// A cell code outside 1..200 means no cell and gives the placeholder text, while CellAndNameKS
// then leaves the prefix out altogether.
QString CellKS(const Pk& Rec) {
  const int32_t c = Rec.CellCode();
  return c >= 1 && c <= 200 ? TrimCtl(ListEntryName(namedLists().CellNames, c)) : QStringLiteral("(нет)");
}
QString CellKS(int32_t Kod) { return CellKS(card(Kod)); }

QString CellAndNameKS(const Pk& Rec) {
  const int32_t c = Rec.CellCode();
  if (c < 1 || c > 200) return Rec.name();
  return QStringLiteral("(") + TrimCtl(ListEntryName(namedLists().CellNames, c)) + QStringLiteral(") ") + Rec.name();
}
QString CellAndNameKS(int32_t Kod) { return CellAndNameKS(card(Kod)); }

QString TTNameKl(int32_t Kod) { return ListEntryName(namedLists().TTNames, KlientDir().TTCodeKl(Kod)); }

QString DopNameKS(int32_t Kod) { return card(Kod).DopName(); }
QString DopAdresKS(int32_t Kod) { return card(Kod).DopAdres(); }
QString DopBankKS(int32_t Kod) { return card(Kod).DopBank(); }
QString DopBikKS(int32_t Kod) { return card(Kod).DopBik(); }
QString DopRsKS(int32_t Kod) { return card(Kod).DopRs(); }
QString DopKrsKS(int32_t Kod) { return card(Kod).DopKrs(); }
QString DopTelKS(int32_t Kod) { return card(Kod).DopTel(); }
QString DopKppKS(int32_t Kod) { return card(Kod).DopKpp(); }
QString DopInnKS(int32_t Kod) { return card(Kod).DopInn(); }
QString RsKS(int32_t Kod) { return card(Kod).rs(); }
QString BankKS(int32_t Kod) { return card(Kod).bank(); }
QString KppKS(int32_t Kod) { return card(Kod).kpp(); }
QString KppKS2(int32_t Kod) { return card(Kod).kpp(); }
QString KrsKS(int32_t Kod) { return card(Kod).krs(); }
QString BikKS(int32_t Kod) { return card(Kod).bik(); }
QString PrimKl(int32_t Kod) { return card(Kod).okkod01(); }
QString OkKod02KS(int32_t Kod) { return card(Kod).okkod02(); }
QString OkKod02KS2(int32_t Kod) { return card(Kod).okkod02(); }
QString Prim3KS(int32_t Kod) { return card(Kod).Prim3(); }
int TestInGrupKl(int32_t Kod, int32_t KodGr) { return KlientDir().TestInGrup(Kod, KodGr); }
bool TestInGrupBKl(int32_t Kod, int32_t KodGr) { return KlientDir().TestInGrupB(Kod, KodGr); }
bool IsGrupKl(int32_t Kod) { return KlientDir().IsGrup(Kod); }

CodeItems LoadShCombo() {
  CodeItems r;
  const TStGCollect& sh = KlientDir().StGBufSh;
  for (int i = 0; i < sh.Count(); ++i) {
    const auto* e = sh.As<TKlElemOpt>(i);
    if (e->Name.trimmed().isEmpty()) continue;
    r.emplace_back(QString::number(e->Kod) + QLatin1Char(' ') + e->Name, e->Kod);
  }
  return r;
}

CodeItems LoadShComboFilter(const QString& Filter) {
  CodeItems r;
  if (Filter.trimmed().isEmpty()) return r;
  const QString f = Filter.toUpper();
  // The comparison starts after the first blank, so the code itself is not searched: for "51 Bank"
  // the filter "ban" matches and "51" does not.
  for (auto& it : LoadShCombo())
    if (it.first.mid(it.first.indexOf(QLatin1Char(' ')) + 1).toUpper().contains(f)) r.push_back(it);
  return r;
}

CodeItems LoadOrgCombo() {
  CodeItems r;
  const auto all = KlientDir().LoadOrgStrings();
  for (const auto& it : all)
    if (!it.first.trimmed().isEmpty()) r.push_back(it);
  if (r.empty() && !all.empty()) r.push_back(all.front());
  return r;
}

CodeItems LoadOrgComboSort(bool& sorted) {
  // The items are not reordered here. The flag tells the caller whether the texts carry the UID
  // prefix that a sort by text would use.
  sorted = globals().UseSortOrg;
  CodeItems r;
  TKlientDir& d = KlientDir();
  for (const auto& [name, code] : d.LoadOrgStrings()) {
    if (!sorted) {
      r.emplace_back(name, code);
      continue;
    }
    QString uid;
    // The UID is looked up by code in the organisation buffer; an organisation missing there gets
    // no prefix.
    for (int i = 0; i < d.StGBufOrg.Count(); ++i) {
      const auto* e = d.StGBufOrg.As<TKlElemOpt>(i);
      if (e->Kod == code) uid = e->UID.trimmed();
    }
    r.emplace_back(uid + name, code);
  }
  return r;
}

int32_t& ChosenNewGr() {
  static int32_t g = -1;
  return g;
}

CodeItems NewGrItems() {
  CodeItems r;
  TKlientDir& d = KlientDir();
  if (d.FlagWriteGr) d.StGBufGrSetData();  // a group just added or renamed
  auto add = [&](const TKlElemOpt* e) { r.emplace_back(QString::number(e->Kod) + QLatin1Char(' ') + e->Name, e->Kod); };
  for (int i = 0; i < d.StGBufGr.Count(); ++i) add(d.StGBufGr.As<TKlElemOpt>(i));
  // With the client tree on, clients flagged as groups can also be parents, so they follow the
  // ordinary groups in the list.
  if (globals().UseTreeK)
    for (int i = 0; i < d.StGBufKl.Count(); ++i)
      if (d.StGBufKl.As<TKlElemOpt>(i)->FGrup) add(d.StGBufKl.As<TKlElemOpt>(i));
  return r;
}

// Returned by reference so that a window can assign its function. Until then the function is empty
// and tests as false, which SelectKl and SelectSh check first.
std::function<int32_t(int, int32_t)>& klientPicker() {
  static std::function<int32_t(int, int32_t)> f;
  return f;
}

int32_t SelectKl(int32_t GrKod) {
  if (!klientPicker()) return -1;
  for (;;) {
    // A group of 100 or less opens the list of groups, a higher one the clients of that group. A
    // chosen group code such as 205 is not above 1000, so the picker opens again.
    const int32_t k = klientPicker()(GrKod <= 100 ? 3 : 2, GrKod);
    if (k > 1000) return k;
  }
}

int32_t SelectSh() {
  if (!klientPicker()) return -1;
  for (;;) {
    const int32_t k = klientPicker()(1, -1);
    if (klientLookupsIsAccount(k)) return k;
  }
}

bool MercuryOn() {
  const Globals& g = globals();
  if (g.ConfigCode == QLatin1String("Varnet")) return true;
  // An error while reading the settings file counts as the hub being off, so callers need not
  // handle exceptions.
  try {
    return ini::IniFile(fs::joinPath(g.DirCommon, QStringLiteral("\\MercuryHub.ini")))
        .readBool(QStringLiteral("Hub"), QStringLiteral("FUseMercury"), false);
  } catch (...) {
    return false;
  }
}

std::set<int32_t> LoadMercuryLink() { return clientStorage().loadMercuryLink(); }

std::set<int32_t> SqlClientStorage::loadMercuryLink() { return {}; }

std::set<int32_t> FileClientStorage::loadMercuryLink() {
  std::set<int32_t> r;
  try {
    // Both a missing result and an exception end quietly; codes collected before an exception are
    // still returned.
    auto t = DataModSQLite().SelectMercuryKlLink();
    if (!t) return r;
    for (t->first(); !t->eof(); t->next()) r.insert(static_cast<int32_t>(t->asInt64(QStringLiteral("LOCAL_CODE"))));
  } catch (...) {
    // a broken link table only loses the colours
  }
  return r;
}

bool BonusShown() { return globals().VitrSQLMode || globals().UseBonus; }

double BonusBalance(int32_t Kod, bool FlagBon) {
  // FlagBon matters only for the showcase database; the main balance ignores it, and in file mode
  // that balance is 0.
  if (globals().VitrSQLMode)
    return FlagBon ? DataModVitr().SelectBonusSumItog(Kod) : DataModVitr().SelectBonusSumItogEconom(Kod);
  return clientStorage().mainBonusSum(Kod);
}

QString BonusLabel(double balance) {
  // A balance of 12 is shown as "12" and 12.34 as "12.3".
  return QStringLiteral("Бонусы ") + QString::number(balance, 'f', balance == std::floor(balance) ? 0 : 1);
}

bool WriteOffBonus(int32_t Kod, double Sum, int32_t DocN) {
  // Callers may pass either sign. The stores get negated values: a sum of 50 for invoice 7 is
  // recorded as -50 under document -7.
  Sum = std::abs(Sum);
  DocN = std::abs(DocN);
  if (Sum <= 0 || DocN <= 0) return false;
  // The whole part of a TDateTime is the day, so rounding down drops the time.
  const TDateTime today = std::floor(fromQDateTime(sys::clock().now()));
  // The two stores are tested separately, so one call can write to both.
  if (globals().VitrSQLMode) DataModVitr().UpdateBonusInfo(-DocN, Kod, today, true, -Sum, 0, 0);
  if (globals().UseBonus) clientStorage().writeOffMainBonus(DocN, Kod, today, Sum);
  return true;
}

// The main database exists only in SQL mode.
double FileClientStorage::mainBonusSum(int32_t) { return 0.0; }
double SqlClientStorage::mainBonusSum(int32_t kod) { return DataModTrade().SelectBonusSumItog(kod); }
void FileClientStorage::writeOffMainBonus(int32_t, int32_t, TDateTime, double) {}
void SqlClientStorage::writeOffMainBonus(int32_t docN, int32_t kod, TDateTime day, double sum) {
  // The caller passes positive values, and the signs are turned here just as for the showcase
  // database.
  DataModTrade().UpdateBonusInfo(-docN, kod, day, true, -sum, 0, 0);
}

}  // namespace lmw
