/*
 * Works out what a client still owes on each invoice and keeps the amounts to collect. LoadDolg
 * fills Rows through the storage in use, whose loadDolg lists the invoices first and then adds the
 * payments to them by document number. It then drops the paid ones and lays the amounts of the
 * cheque text on the rest. SetChSum and DblClick change those amounts, and ChInStr turns them back
 * into text.
 */
#include "logistics/ListDolg.h"

#include <QDate>
#include <exception>

#include "base/Dates.h"
#include "base/dates/FormatSettings.h"
#include "base/Globals.h"
#include "base/NumberText.h"
#include "db/QueryWalk.h"
#include "db/dm/Docs.h"
#include "db/dm/Money.h"
#include "db/dm/Reports.h"
#include "logistics/LogisticsStorageImpl.h"
#include "platform/fb/Query.h"
#include "platform/sys/Clock.h"
#include "store/Documents.h"
#include "store/FileTable.h"
#include "store/records/RecordsDocs.h"
#include "store/records/RecordsMoney.h"
#include "store/TypedFile.h"
#include "store/lock/FlatStoreLock.h"

namespace lmw {

namespace {

// A real in the program's format settings; false when it is none.
bool readAmount(const QString& text, double& out) {
  const TFormatSettings fs = DefaultFormatSettings();
  QString t = text.trimmed();
  t.replace(fs.DecimalSeparator, QLatin1Char('.'));
  bool ok = false;
  out = t.toDouble(&ok);
  return ok;
}

}  // namespace

void FileLogisticsStorage::loadDolg(int32_t kl, std::vector<TRecDogList>& rows) {
  rows.clear();
  withInvoiceFiles([&](TypedFile<Naklad_1>& hz, TypedFile<Prihod_2>& tl) {
    for (const Naklad_1& z : hz.readMany(0, hz.count())) {
      if (z.n() < 1 || !z.f1() || !z.f2() || z.kod() != kl) continue;
      double sum = 0;
      for (const Prihod_2& t : ReadDocumentLines(tl, z)) sum += t.kol() * t.czg();
      rows.push_back(TRecDogList::Create(z.n(), EncodeDateSafe(z.d(), z.m(), z.g()), sum, z.kod()));
    }
    // Still under the read lock: the payments of the client as payer.
    TypedFile<TAccountRec> money(fileTable().balans);
    // Leaves just this lambda: the invoices found stay in the list, with no payments added.
    if (!money.tryOpen()) return;
    for (const TAccountRec& b : money.readMany(0, money.count())) {
      if (b.n() < 1 || b.KodI() != kl) continue;
      for (TRecDogList& r : rows)
        if (r.DocNom == b.DNom()) r.MoneySum += b.Sum();
    }
    money.close();
  });
}

void SqlLogisticsStorage::loadDolg(int32_t kl, std::vector<TRecDogList>& rows) {
  rows.clear();
  const QDate today = sys::clock().now().date();
  // Reaches a year and a day ahead, so documents dated in the future are asked for too: on 10
  // March 2024 the bound is 11 March 2025.
  const TDateTime to = fromQDate(today.addMonths(12).addDays(1));
  TDmReports& rep = DataModReports();
  try {
    forEachRow(rep.SelectRepNklSumNoBuf(0, to, -1, 1000, kl, -1), nullptr, [&](fb::Query& q) {
      const Naklad_1 z = TDmDocs::FieldsToZagNkl(q);
      rows.push_back(TRecDogList::Create(z.n(), EncodeDateSafe(z.d(), z.m(), z.g()), TDmDocs::FieldsToCzg(q), z.kod()));
    });
    forEachRow(rep.SelectRepBalansNoBuf(0, to, 1000, kl, -1), nullptr, [&](fb::Query& q) {
      TAccountRec b;
      TDmMoney::FieldsToBalans(q, b);
      if (b.KodI() != kl) return;
      for (TRecDogList& r : rows)
        if (r.DocNom == b.DNom()) r.MoneySum += b.Sum();
    });
  } catch (const std::exception&) {
    // A failure between the two reads would leave invoices without their payments, and paid ones
    // would look like debts, so a partial list is dropped.
    rows.clear();
  }
}

// Takes one entry per "#" and passes over what it cannot read: "12^100#x^5#7#" gives just 12 with
// 100, as x is no number and 7 has no "^". Text after the last "#" is ignored.
std::vector<std::pair<int32_t, double>> TListDolg::ParseCheques(const QString& cheques) {
  std::vector<std::pair<int32_t, double>> out;
  QString rest = cheques.trimmed();
  for (int hash = rest.indexOf(QLatin1Char('#')); hash >= 0; hash = rest.indexOf(QLatin1Char('#'))) {
    const QString entry = rest.left(hash);
    rest = rest.mid(hash + 1);
    const int caret = entry.indexOf(QLatin1Char('^'));
    bool ok = false;
    const int32_t n = caret < 0 ? 0 : entry.left(caret).trimmed().toInt(&ok);
    double sum = 0;
    if (!ok || !readAmount(entry.mid(caret + 1), sum)) continue;
    out.emplace_back(n, sum);
  }
  return out;
}

void TListDolg::LoadDolg(int32_t kl, const QString& cheques) {
  KlCode = kl;
  logisticsStorage().loadDolg(kl, Rows);
  // Runs backwards, so that an erase moves only rows already checked. The limit lies just under
  // 0.01 because a debt of one hundredth may come out slightly smaller as a double.
  for (size_t i = Rows.size(); i-- > 0;)
    if (Rows[i].DolgSum() < 0.009) Rows.erase(Rows.begin() + long(i));
  for (const auto& [n, sum] : ParseCheques(cheques)) {
    if (n < 1 || sum <= 0) continue;
    // An entry whose invoice was dropped above finds no row, so ChInStr will not write it again.
    for (TRecDogList& r : Rows)
      if (r.DocNom == n) {
        r.ChSum = sum;
        break;
      }
  }
}

QString TListDolg::ChInStr() const {
  QString s;
  for (const TRecDogList& r : Rows)
    if (r.ChSum > 0)
      s += QString::number(r.DocNom) + QLatin1Char('^') + FmtNumPoint(1, globals().DigCen, r.ChSum) + QLatin1Char('#');
  return s;
}

QString TListDolg::FitCheques(const QString& cheques, QStringList* leftOut) {
  QString kept;
  QString rest = cheques;
  for (int hash = rest.indexOf(QLatin1Char('#')); hash >= 0; hash = rest.indexOf(QLatin1Char('#'))) {
    const QString entry = rest.left(hash + 1);
    rest = rest.mid(hash + 1);
    // An entry that does not fit does not end the loop, as a shorter one may follow: with 70
    // characters kept, one of 12 is left out and the next of 10 still fills the 80.
    if (kept.size() + entry.size() <= kChequeListWidth)
      kept += entry;
    else if (leftOut)
      leftOut->append(entry.left(entry.indexOf(QLatin1Char('^'))));
  }
  return kept;
}

QStringList TListDolg::Headers() {
  return {QStringLiteral("Номер"), QStringLiteral("Дата"), QStringLiteral("Сумма док-та"), QStringLiteral("Оплата"),
          QStringLiteral("Долг"), QStringLiteral("Сумму чека")};
}

QString TListDolg::CellText(int col, size_t row) const {
  if (row >= Rows.size()) return {};
  const TRecDogList& r = Rows[row];
  const int d = globals().DigCen;
  switch (col) {
    case 0: return QString::number(r.DocNom);
    case 1: return DateToShortStr(r.DocDate);
    case 2: return FmtNumDash(10, d, r.DocSum);
    case 3: return FmtNumDash(10, d, r.MoneySum);
    case 4: return FmtNumDash(10, d, r.DolgSum());
    case 5: return FmtNumPoint(10, d, r.ChSum);
    default: return {};
  }
}

// Unreadable text keeps the old amount. Typing 0 takes the invoice out of the cheque list, since
// ChInStr writes only amounts above zero.
void TListDolg::SetChSum(size_t row, const QString& text) {
  double v = 0;
  if (row < Rows.size() && readAmount(text, v)) Rows[row].ChSum = v;
}

void TListDolg::DblClick(size_t row) {
  if (row < Rows.size()) Rows[row].ChSum = Rows[row].DolgSum();
}

}  // namespace lmw
