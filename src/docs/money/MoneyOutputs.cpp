/*
 * Writes a text statement of opening balance, income, expense and closing balance per code, and
 * builds semicolon-separated export lines for marked payments. The statement starts from the
 * stored initial balances and replays the operations over them, taken from the journal's list or
 * from a second journal reaching back to the beginning. Initial balances, invoice sums and the
 * choice of source come from moneyStorage().
 */
#include "docs/money/MoneyOutputs.h"
#include "docs/money/MoneyStorage.h"

#include <map>

#include "base/text/CodePage.h"
#include "base/Dates.h"
#include "base/Globals.h"
#include "base/NumberText.h"
#include "clients/KlientDir.h"
#include "clients/KlientLookups.h"
#include "common/office/ReportFrame.h"
#include "common/Utilities.h"
#include "docs/money/MoneyJournal.h"
#include "docs/money/MoneySettle.h"
#include "model/clients/KlientLookup.h"
#include "platform/fb/Query.h"
#include "platform/fs/Path.h"
#include "store/Documents.h"
#include "store/FileTable.h"
#include "store/lock/FlatStoreLock.h"
#include "store/records/RecordsDocs.h"
#include "store/records/RecordsGoods.h"
#include "store/TypedFile.h"

namespace lmw::money {

namespace {

std::map<int32_t, double> initialBalances() { return moneyStorage().InitialBalances(); }

// Rounds to whole units for print only. Totals add the unrounded values, so two rows of 0.4 print
// as 0 and 0 above a total of 1.
QString num12(double v) { return QString::number(v, 'f', 0).rightJustified(12); }

}  // namespace

void RunVedom(const TMoneyJournal& j, TDateTime datB, TDateTime datE, const QString& fileName) {
  // Where the loaded list holds the journal's own period only, the
  // operations up to the end are read anew.
  TAccList fromStore;
  // Points either at the journal's list or at fromStore, which is declared outside the branch so
  // that it lives as long as the pointer is used.
  const TAccList* list = &j.StGList;
  if (moneyStorage().ListReadsPeriod()) {
    TMoneyJournal k(false, &j.dm());
    // The begin is zero rather than datB because operations before the period are needed for the
    // opening balance.
    k.DTPBegin = 0;
    k.DTPEnd = datE;
    k.StGListSetData();
    fromStore = std::move(k.StGList);
    list = &fromStore;
  }
  const std::map<int32_t, double> init = initialBalances();
  // Packed dates compare as plain integers in date order; kb is included in the period and ke is
  // not.
  const int32_t kb = DateToPackDate(datB), ke = DateToPackDate(datE);
  struct V {
    double open = 0, in = 0, out = 0;
  };
  // KodP is the receiving side and KodI the giving one. With an initial 100, 50 received before
  // kb, then 30 received and 20 given inside the period, the code opens at 150 and closes at 160.
  // An operation with the same code on both sides adds to income and expense alike and leaves the
  // balance unchanged.
  auto values = [&](int32_t code) {
    V v;
    auto it = init.find(code);
    if (it != init.end()) v.open = it->second;
    // Runs for every code over the whole list: the items' own fields, no
    // element built.
    const TAccList& l = *list;
    for (size_t i = 0; i < l.size(); ++i) {
      if (l.N(i) <= 0) continue;
      const int32_t k = DMYToPackDate(l.D(i), l.M(i), l.G(i));
      if (k >= ke) continue;
      const double s = l.Sum(i);
      if (k < kb) {
        if (l.KodP(i) == code) v.open += s;
        if (l.KodI(i) == code) v.open -= s;
      } else {
        if (l.KodP(i) == code) v.in += s;
        if (l.KodI(i) == code) v.out += s;
      }
    }
    return v;
  };
  TextReportFile& f = RepTextFile();
  f.assign(fs::joinPath(globals().DirTemp, fileName));
  f.rewrite();
  f.writeLine(LogStampOperator(0));
  f.writeLine(QStringLiteral("Оборотно-сальдовая ведомость (деньги)") + QStringLiteral(" с ") + DateToShortStr(datB) +
              QStringLiteral(" по ") + DateToShortStr(datE) + QLatin1Char('.'));
  f.writeLine();
  auto heading = [&](const QString& first) {
    f.writeLine(first.rightJustified(26) + QStringLiteral("Остаток").rightJustified(12) +
                QStringLiteral("Приход").rightJustified(12) + QStringLiteral("Расход").rightJustified(12) +
                QStringLiteral("Остаток").rightJustified(12));
    f.writeLine();
  };
  auto block = [&](int32_t from, int32_t to) {
    V tot;
    for (int32_t c = from; c <= to; ++c) {
      const V v = values(c);
      // Only codes with neither balance nor turnover are left out; one that received and gave
      // equal sums is still printed.
      if (v.open == 0 && v.in == 0 && v.out == 0) continue;
      const double close = v.open + v.in - v.out;
      f.writeLine(QLatin1Char(' ') + QString::number(c).rightJustified(4) + QLatin1Char(' ') +
                  NameKl(c, false).left(20).leftJustified(20) + num12(v.open) + num12(v.in) + num12(v.out) +
                  num12(close));
      tot.open += v.open, tot.in += v.in, tot.out += v.out;
    }
    f.writeLine();
    // The 26 blanks equal the row prefix (1 + 4 + 1 + 20), which keeps the totals under their
    // columns.
    f.writeLine(QString(26, QLatin1Char(' ')) + num12(tot.open) + num12(tot.in) + num12(tot.out) +
                num12(tot.open + tot.in - tot.out));
  };
  heading(QStringLiteral("Уч.счет    "));
  block(0, 100);
  f.writeLine();
  heading(QStringLiteral("Клиент     "));
  block(1001, 2000);
  f.close();
}

double InvoiceSum(int32_t nom) { return moneyStorage().InvoiceSum(nom); }

QByteArray Exp1CText(const std::vector<TAccountRec>& marked, TDateTime today) {
  QByteArray out;
  const QString day = toQDate(today).toString(globals().ShortDateFormat);
  for (const TAccountRec& b : marked) {
    // The payment's document number is preferred; without one its own operation number is
    // exported.
    const int32_t nom = b.DocNom() > 0 ? b.DocNom() : b.n();
    // The amount field is the total of the invoice linked through DNom, not the payment's own sum.
    const QString line = QStringLiteral("НЛ;") + day + QLatin1Char(';') + QString::number(nom) + QLatin1Char(';') +
                         QString::number(b.KodI()) + QLatin1Char(';') + NameKl(b.KodI(), false) +
                         QStringLiteral(";ПРХ;") + QString::number(InvoiceSum(b.DNom()), 'f', 2) + QLatin1Char(';') +
                         InnKS(b.KodI()).trimmed() + QLatin1Char(';') + KppKS2(b.KodI()).trimmed() +
                         QStringLiteral(";\r\n");
    out += cp::toCp1251(line);
  }
  return out;
}

}  // namespace lmw::money
