/*
 * Adds up sold invoice lines into rows by goods and price and prints them as a fixed-width text
 * table with sums and gross profit. Work turns the run's parameters into period bounds, lets SetNk
 * walk the invoices under a read lock, then has the rows ordered and calls Print1. SetNk needs the
 * bounds and SeesPurchase set beforehand, and Print1 relies on the row order to spot repeated
 * goods. The finished text goes both to Text and to a file in the temporary folder.
 */
#include "reports/sales/movements/RepMoveT1.h"

#include "base/Dates.h"
#include "base/Globals.h"
#include "base/NumberText.h"
#include "base/Rounding.h"
#include "base/SmallProcs.h"
#include "clients/KlCondOnce.h"
#include "common/CodeSets.h"
#include "common/Utilities.h"
#include "common/office/ReportFrame.h"
#include "clients/KlientDir.h"
#include "reports/framework/RepConditions.h"
#include "reports/framework/RepCopy.h"
#include "reports/framework/RepGrid.h"
#include "reports/sales/ProgressGuard.h"
#include "reports/sales/SalesRepStorage.h"
#include "reports/sales/SalesText.h"
#include "shell/Kurs.h"
#include "shell/operators/OperRights.h"
#include "store/DocumentWalk.h"
#include "store/FileTable.h"
#include "store/lock/FlatStoreLock.h"

namespace lmw::reports {

using namespace salestext;

void TRepMoveT1::Work() {
  PrintFN = QStringLiteral("movet1-") + ComponentName + QStringLiteral(".txt");
  ClearRows();
  Text.clear();
  // The store's files only: refused in SQL mode.
  if (!salesRepStorage().ReadsDataFolder()) return;
  const TParamRec& p = ParamRec();
  // The bounds are kept twice: packed days for the invoice date, TDateTime for the payment time.
  // SetNk treats both as half-open, so bounds of the 1st and the 10th take the 1st through the
  // 9th.
  datb = DMYToPackDate(p.db, p.mb, p.gb);
  date = DMYToPackDate(p.de, p.me, p.ge);
  db = EncodeDateSafe(p.db, p.mb, p.gb);
  de = EncodeDateSafe(p.de, p.me, p.ge);
  SeesPurchase = shell::CurrentOperDopRight(31);
  {
    // The block releases the lock before the rows are ordered and printed, so the store is held
    // only while invoices are read.
    RepCopySwitch copy;
    copy.UseCopy();
    FlatStoreLocker lock(FlatLockRead);
    ProgressHidden hidden{progress};
    SetNk();
  }
  OrderRows();
  Print1();
}

void TRepMoveT1::SetNk() {
  const TParamRec& p = ParamRec();
  const FileTable& ft = fileTable();
  HeaderGauge g(progress, ft.nz_a.path, Naklad_1::kSize, 1, 1);
  const KlCondOnce klPasses(p.k, p.k_set);
  forEachDocument<Naklad_1>(ft.nz_a.path, ft.nt_a.path, [&](const Naklad_1& h, auto lines) {
    g.next();
    if (!counts(h)) return;
    // A KodProv of 0 means any document type.
    if (KodProv != 0 && KodProv != int32_t(h.prov())) return;
    if (!InSelKS(h.h()) || !klPasses(h.kod())) return;
    if (CBoxADat) {
      if (!(h.ptime() >= db && h.ptime() < de)) return;
    } else {
      datt = DMYToPackDate(h.d(), h.m(), h.g());
      if (datt < datb || datt >= date) return;
    }
    // With the split off each invoice passes 0, so its number cannot separate rows.
    const int32_t nom = CBoxDivDocNom ? h.n() : 0;
    for (const Prihod_2& t : lines()) {
      // Without the purchase-price right the purchase price counts as 0.
      const double cz = SeesPurchase ? t.cz() : 0;
      TRepMTSale& r = SaleOf(t, CBoxDatPr ? t.dt_pr() : 0, nom, cz, CBoxDatPr);
      r.Kol += t.kol();
      // The last invoice walked wins: a row gathered from invoices 12 and 15, in that order, shows
      // 15.
      r.DNom = h.n();
    }
  });
}

void TRepMoveT1::Print1() {
  const TParamRec& p = ParamRec();
  bool ok = false;
  int N = EdCount.trimmed().toInt(&ok);
  // Text that is not a number, or a width below 1, falls back to 50.
  if (!ok || N < 1) N = 50;
  // The frame must grow with the optional columns: a name width of 50 gives 105, and 153 with
  // document number, Name5 and receipt date all on.
  int W = N + (CBoxDocNom ? 64 : 55);
  if (CBoxName5) W += 30;
  if (CBoxDatPr) W += 9;
  QStringList out;
  out << LogStampOperator(0) << QString();
  if (CBoxADat)
    out << QStringLiteral(" Отчет о продажах по дате оплаты") + QStringLiteral(" с ") + DateToShortStr(db) +
               QStringLiteral(" по ") + DateToShortStr(de) + QLatin1Char('.');
  else
    out << QStringLiteral(" Отчет о продажах") + QStringLiteral(" с ") + DMYToStr(p.db, p.mb, p.gb) +
               QStringLiteral(" по ") + DMYToStr(p.de, p.me, p.ge) + QLatin1Char('.');
  if (KodProv != 0) out << codeLine(u" только документы типа ", ProvName, KodProv);
  KSSetToMemo(p.h, p.h_set, out);
  KlSelToMemo(p.k, p.k_set, out);
  double rate = 1;
  if (InCurrency) {
    out << QStringLiteral(" суммы в валюте");
  } else {
    rate = shell::GetKursToday();
    // A rate of 0 would turn all the amounts into 0, so it counts as 1.
    if (rate == 0) rate = 1;
    out << QStringLiteral(" суммы в рублях / курс ") + num(4, 2, rate) + QStringLiteral(" /");
  }
  out << QString();
  const QString frame(W, QLatin1Char('-'));
  out << frame;
  QString head = right(N, QStringLiteral("Наименование товара   ")) + right(10, QStringLiteral("Прод.кол.")) +
                 right(11, QStringLiteral("Зак.цена")) + right(11, QStringLiteral("Прод.цена")) +
                 right(11, QStringLiteral("Прод.сумма")) + right(11, QStringLiteral("Вал.приб."));
  if (CBoxDocNom) head += right(9, QStringLiteral("Док.ном."));
  if (CBoxName5) head += right(30, QStringLiteral("Код производителя"));
  if (CBoxDatPr) head += right(9, QStringLiteral("Дата пр."));
  out << head << frame;
  const QString ditto = right(N, QStringLiteral("----- \"\" -----     "));
  double total = 0, profit = 0;
  const TRepMTSale* prev = nullptr;
  for (const TRepMTSale& r : StGRep2) {
    double z = r.ZCen, c = r.RCen;
    // Prices are rounded before multiplying, so the printed sum agrees with the printed price:
    // 0.3333 at rate 10 becomes 3.33, and 3 pieces give 9.99. Amounts in currency skip this
    // rounding.
    if (!InCurrency) z = RoundDig(2, z * rate), c = RoundDig(2, c * rate);
    const double sum = c * r.Kol, pr = (c - z) * r.Kol;
    // Only the row just before is compared, so rows of one item must stand together for the ditto
    // mark to replace the name.
    QString line = prev && prev->NN == r.NN ? ditto : r.Name.leftJustified(N, QLatin1Char(' '), true);
    line += num(10, KolDigits(r.Kol), r.Kol) + num(11, 2, z) + num(11, 2, c) + num(11, 2, sum) + num(11, 2, pr);
    if (CBoxDocNom) line += right(9, QString::number(r.DNom));
    if (CBoxName5) line += QLatin1Char(' ') + r.Name5.leftJustified(29, QLatin1Char(' '), true);
    if (CBoxDatPr) line += QLatin1Char(' ') + DateToShortStr(PackDateToDate(r.DatPr));
    out << line;
    total += sum, profit += pr;
    prev = &r;
  }
  out << frame;
  // N + 32 spans the name, the quantity and both prices (10 + 11 + 11), which puts the totals
  // under the sale sum and the gross profit.
  out << right(N + 32, QStringLiteral("Итого ")) + num(11, 2, total) + num(11, 2, profit);
  out << frame << QString() << QString();
  Text = out;
  WriteTextLines(globals().DirTemp + QLatin1Char('/') + PrintFN, out);
}

}  // namespace lmw::reports
