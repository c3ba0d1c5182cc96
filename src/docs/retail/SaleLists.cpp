/*
 * Reads typed numbers, orders and creates rows for the discount lists, and moves the scale by sum
 * between rows and the store. LoadSysSaleRows and SaveSysSaleRows hand the work to
 * sysSaleStorage(), whose File and Sql specializations take and return the same row type, so a
 * caller does not see which store is in use. The general discount lives in saleState():
 * SetSaleFromText changes and stores it, and SetSaleText formats it.
 */
#include "docs/retail/SaleLists.h"

#include <cmath>
#include <stdexcept>

#include "base/text/CodePage.h"
#include "base/dates/FormatSettings.h"
#include "base/Globals.h"
#include "base/NumberText.h"
#include "base/Rounding.h"
#include "db/dm/Journals.h"
#include "db/journals/ModelLists.h"
#include "docs/retail/SaleFiles.h"
#include "docs/retail/SaleRules.h"

namespace lmw {

namespace {
// A row placed among equal keys goes before them.
int saleListsOrder(bool less) { return less ? -1 : 1; }
}  // namespace

QString SaleMarkText(bool del, int ind) { return del ? QStringLiteral("Удал.") : QString::number(ind + 1); }

// v is written only on success, so the caller's old value survives a text that is no number.
bool ReadSaleNumber(const QString& text, double& v) {
  double x = 0;
  if (!TryStrToFloat(text, DefaultFormatSettings(), x)) return false;
  v = x;
  return true;
}

QString SaleDecimalText(const QString& text) {
  QString t = text;
  const QChar sep = globals().DecimalSeparator;
  return t.replace(QLatin1Char(','), sep).replace(QLatin1Char('.'), sep);
}

int CompSysSaleRows(const TSysSaleElem& have, const TSysSaleElem& add) { return saleListsOrder(have.Rec.Sum() < add.Rec.Sum()); }

int CompSysSaleBankRows(const TSysSaleBankElem& have, const TSysSaleBankElem& add) {
  return saleListsOrder(have.Rec.Sum() < add.Rec.Sum());
}

// Byte order puts capitals before small letters, and Ё (0xA8) ahead of А (0xC0).
int CompSaleNames(const TSaleElem& have, const TSaleElem& add) {
  return saleListsOrder(cp::toCp1251(have.Rec.Name()) < cp::toCp1251(add.Rec.Name()));
}

int CompTovSaleRows(const TTovSaleElem& have, const TTovSaleElem& add) {
  // Sums are compared only within one goods code; the early stop in TestTovSale depends on the
  // codes rising.
  if (have.Rec.NN() != add.Rec.NN()) return saleListsOrder(have.Rec.NN() < add.Rec.NN());
  return saleListsOrder(have.Rec.Sum() < add.Rec.Sum());
}

TSysSale NewSysSaleRow(const TSysSale* last) {
  TSysSale r;
  // After a last threshold of 5000 the new row gets 5001, so it belongs at the end of an ordered
  // list.
  r.setSum(last ? last->Sum() + 1 : 0);
  r.setSale(0);
  return r;
}

TSysSaleBank NewSysSaleBankRow(const TSysSaleBank* last) {
  TSysSaleBank r;
  r.setSum(last ? last->Sum() + 1 : 0);
  return r;
}

TSale NewSaleRow(int32_t code, const QString& name) {
  TSale r;
  r.setCode(code);
  r.setName(name.left(40));
  r.setSale(0);
  return r;
}

TTovSale NewTovSaleRow(double model, const QString& name) {
  TTovSale r;
  r.setNN(model);
  r.setName(name.left(40));
  r.setSum(0);
  r.setSale(0);
  return r;
}

QString TovSaleGoodsText(const TTovSale& r) {
  // The fraction of the code is cut, not rounded: 42.7 shows as 42, padded to five places.
  return QString::asprintf("%5lld", static_cast<long long>(std::trunc(r.NN()))) + QLatin1Char(' ') + r.Name();
}

std::vector<TSysSale> LoadSysSaleRows() { return sysSaleStorage().LoadRows(); }

template <>
std::vector<TSysSale> SysSaleStorageSide<StoreSide::File>::LoadRows() {
  return ReadSaleFile<TSysSale>(fileTable().fsyssale);
}

template <>
std::vector<TSysSale> SysSaleStorageSide<StoreSide::Sql>::LoadRows() {
  std::vector<TSysSale> rows;
  for (const TSysSaleStep& s : DataModJournals().LoadSysSale()) {
    TSysSale r;
    r.setSum(s.DocSum);
    r.setSale(s.Proc);
    rows.push_back(r);
  }
  return rows;
}

void SaveSysSaleRows(const std::vector<TSysSale>& rows) { sysSaleStorage().SaveRows(rows); }

template <>
void SysSaleStorageSide<StoreSide::File>::SaveRows(const std::vector<TSysSale>& rows) {
  WriteSaleFile(fileTable().fsyssale, rows);
}

template <>
void SysSaleStorageSide<StoreSide::Sql>::SaveRows(const std::vector<TSysSale>& rows) {
  std::vector<TSysSaleStep> steps;
  for (const TSysSale& r : rows) steps.push_back({r.Sum(), r.Sale()});
  // The scale is replaced in one transaction: a failure keeps the old one.
  if (!DataModJournals().ReplaceSysSale(steps))
    throw std::runtime_error(("Система скидок не сохранена: " + DataModJournals().lastError()).toStdString());
}

bool SetSaleFromText(const QString& text) {
  double v = 0;
  if (!ReadSaleNumber(SaleDecimalText(text.trimmed()), v)) return false;
  // Rounding comes before the comparison: with 5 in force, a typed 5,001 becomes 5 and nothing is
  // stored.
  v = RoundDig(2, v);
  if (v == saleState().SetSale) return false;
  // SaveSetSale writes what saleState() holds, so the value has to be put there first.
  saleState().SetSale = v;
  SaveSetSale();
  return true;
}

QString SetSaleText() {
  // asprintf writes a point whatever the locale, so the replacement below finds it.
  QString t = QString::asprintf("%4.2f", saleState().SetSale);
  return t.replace(QLatin1Char('.'), globals().DecimalSeparator);
}

}  // namespace lmw
