/*
 * Keeps the exchange's settings in an ini file and gives the runs their small shared helpers:
 * folder paths, representative codes, the pass log and the lists of documents. Loading fills a
 * separate Profile and leaves the object's own state alone. Saving collects the entries first,
 * writes them under the store's write lock and refreshes the members the runs read, ListDopPrice
 * and ReplMemo, after a successful write. EmployeeCode answers from ReplMemo, not from the file.
 */
#include "exchange/salesforce/chicago/ChicagoExchange.h"

#include <QList>
#include <QRandomGenerator>

#include "base/Globals.h"
#include "model/clients/KlientCard.h"
#include "platform/fs/Path.h"
#include "platform/ini/IniFile.h"
#include "store/FileTable.h"
#include "store/lock/FlatStoreLock.h"

namespace lmw::salesforce {

namespace {

const QString kSection = QStringLiteral("1");
const QString kRepl = QStringLiteral("Repl");
constexpr int kDopPriceKeys = 100;

ini::IniFile profileIni() { return ini::IniFile(fileTable().iniMobC.path); }

// The value a name-value list gives for a key: the part after the first
// "=" of the first line whose part before it is the key.
QString memoValue(const QStringList& lines, const QString& key) {
  for (const QString& l : lines) {
    const qsizetype eq = l.indexOf(QLatin1Char('='));
    // Keys match in any case and the value keeps further equals signs: the line "ab=c=d" gives
    // "c=d" for the key "AB".
    if (eq >= 0 && l.left(eq).compare(key, Qt::CaseInsensitive) == 0) return l.mid(eq + 1);
  }
  return {};
}

}  // namespace

QStringList ChicagoSectionCaptions() {
  return {QStringLiteral("Свои организации"), QStringLiteral("Покупатели"),
          QStringLiteral("Склады"),           QStringLiteral("Торговые представители"),
          QStringLiteral("Товарные группы"),  QStringLiteral("Товары"),
          QStringLiteral("Единицы измерения"), QStringLiteral("Валюты"),
          QStringLiteral("Ставки НДС"),       QStringLiteral("Типы цен"),
          QStringLiteral("Остатки товаров"),  QStringLiteral("Долги покупателей")};
}

ChicagoExchange::ChicagoExchange() : ListDPI(KeyCase::Insensitive, KeyDuplicates::Ignore) {
  random = [] { return int(QRandomGenerator::global()->bounded(10000)); };
}

ChicagoExchange::Profile ChicagoExchange::LoadProfile() const {
  const ini::IniFile ini = profileIni();
  const Globals& g = globals();
  Profile p;
  p.Sh = ini.readInteger(kSection, QStringLiteral("Sh"), g.DefShSkl);
  p.ShMoney = ini.readInteger(kSection, QStringLiteral("ShMoney"), g.DefShMoney);
  p.MobDir = ini.readString(kSection, QStringLiteral("MobDir"), QString());
  p.SetGr = StrToSet200(ini.readString(kSection, QStringLiteral("SetGr"), QString()));
  p.SetGrK = ini.readString(kSection, QStringLiteral("SetGrK"), QString());
  // Blank names are skipped, so the list closes its gaps: with keys 1 and 3 filled and 2 blank it
  // holds two names, and saving that profile writes them under keys 1 and 2.
  for (int i = 1; i <= kDopPriceKeys; ++i) {
    const QString name = ini.readString(kSection, QStringLiteral("NameDopPrice") + QString::number(i), QString()).trimmed();
    if (!name.isEmpty()) p.DopPrice << name;
  }
  p.Repl = ini.readSectionValues(kRepl);
  return p;
}

bool ChicagoExchange::SaveProfile(const Profile& p) {
  IndM = 1;
  // Past the end of DopPrice, value() gives an empty string, which LoadProfile takes as no name.
  QList<ini::IniFile::Entry> e;
  e.append({kSection, QStringLiteral("Sh"), QString::number(p.Sh)});
  e.append({kSection, QStringLiteral("ShMoney"), QString::number(p.ShMoney)});
  e.append({kSection, QStringLiteral("MobDir"), p.MobDir});
  e.append({kSection, QStringLiteral("SetGr"), Set200ToStr(p.SetGr)});
  e.append({kSection, QStringLiteral("SetGrK"), p.SetGrK});
  // Every key is written, so a shorter list leaves no stale names behind.
  for (int i = 1; i <= kDopPriceKeys; ++i)
    e.append({kSection, QStringLiteral("NameDopPrice") + QString::number(i), p.DopPrice.value(i - 1)});
  ini::IniFile ini = profileIni();
  FlatStoreLockerIfFree lock(FlatLockWrite);
  if (!ini.writeStrings(e)) return false;
  ListDopPrice = p.DopPrice;
  return true;
}

bool ChicagoExchange::SaveRepl(const QStringList& memoLines) {
  QList<ini::IniFile::Entry> e;
  for (const QString& l : memoLines) {
    const qsizetype eq = l.indexOf(QLatin1Char('='));
    if (eq < 0) continue;
    const QString key = l.left(eq);
    if (key.isEmpty()) continue;
    // The value is looked up instead of cut from this line, so a repeated key carries its first
    // value each time: "5=a" and "5=b" both store "a" under 5, as EmployeeCode would find it.
    e.append({kRepl, key, memoValue(memoLines, key)});
  }
  ini::IniFile ini = profileIni();
  FlatStoreLockerIfFree lock(FlatLockWrite);
  ini.eraseSection(kRepl);
  // An emptied memo has nothing to write after the erase and counts as saved.
  const bool ok = e.isEmpty() || ini.writeStrings(e);
  if (ok) ReplMemo = memoLines;
  return ok;
}

QString ChicagoExchange::EmployeeCode(int32_t kod) const {
  const QString code = QString::number(GrupKl(kod));
  // With a memo line "205=M-7" a client of group 205 gets "M-7"; with "205=" or no such line the
  // group number itself stands.
  if (!ReplMemo.isEmpty()) {
    const QString v = memoValue(ReplMemo, code);
    if (!v.isEmpty()) return v;
  }
  return code;
}

QString ChicagoExchange::destPath(const QString& name) const { return fs::joinPath(DestDir, name); }

QString ChicagoExchange::commonPath(const QString& name) { return fs::joinPath(globals().DirCommon, name); }

QString ChicagoExchange::priceFolder() { return fs::joinPath(globals().DirBase, QStringLiteral("PRICE")); }

void ChicagoExchange::memo(const QString& line) {
  MemoInf.prepend(line);
  if (onMemo) onMemo(line);
}

void ChicagoExchange::resetDocLists() {
  // The four lists are parallel: one index is one document in each, so they are cleared together
  // here and grow together in listDoc.
  ListUID.clear();
  ListPdaDocNum.clear();
  ListPdaRouteCode.clear();
  ListCrDate.clear();
}

void ChicagoExchange::listDoc(const QString& inner, const QString& pdaNum, const QString& route, const QString& crDate) {
  ListUID << inner;
  ListPdaDocNum << pdaNum;
  ListPdaRouteCode << route;
  ListCrDate << crDate;
}

}  // namespace lmw::salesforce
