/*
 * Collects the revaluation acts of a period, either from the flat files or through an SQL query,
 * and turns them into a printed text and a grid. Work resets the rows and totals, reads the period
 * from the shared ParamRec and hands both loaders to RunTwin. Each loader builds rows and passes
 * them to addRow, which also keeps the totals. Sorting follows the loading, and Print and
 * VideoGrid then read the finished rows, so they have to come last.
 */
#include "reports/registers/ListRp.h"

#include <algorithm>

#include "base/Dates.h"
#include "base/Globals.h"
#include "base/NumberText.h"
#include "clients/KlientDir.h"
#include "common/office/ReportFrame.h"
#include "common/Utilities.h"
#include "db/dm/Docs.h"
#include "db/dm/Reports.h"
#include "platform/fb/Query.h"
#include "platform/sys/Clock.h"
#include "reports/framework/RepConditions.h"
#include "reports/framework/RepCopy.h"
#include "reports/framework/RepStorage.h"
#include "reports/registers/ListPr.h"
#include "reports/registers/RegisterFiles.h"
#include "reports/registers/RegisterRows.h"
#include "shell/operators/OperRights.h"
#include "store/FileTable.h"
#include "store/lock/FlatStoreLock.h"
#include "store/records/RecordsDocs.h"

namespace lmw::reports {

using namespace regfiles;

namespace {

// Shared by both loaders, so a row gets the same heading fields from a file record as from a query
// record.
void fillHead(TRecReport& r, const Prihod_1& h) {
  FillRowHead(r, h.d(), h.m(), h.g(), h.n(), h.k_p(), h.h());
}

}  // namespace

// The sole place where the totals grow, so they match the rows as long as the loaders add rows
// through it. Each price column is split by its own sign: acts of 100 and -30 give a total of 70,
// with 100 raised and -30 lowered. The row is moved away last, after its sums have been read.
void TListRp::addRow(TRecReport r) {
  db_sum += r.dsum;
  zb_sum += r.zsum;
  (r.dsum > 0 ? db_sum1 : db_sum2) += r.dsum;
  (r.zsum > 0 ? zb_sum1 : zb_sum2) += r.zsum;
  StGRep.push_back(std::move(r));
}

void TListRp::Work() {
  StGRep.clear();
  // The stamp is taken when none is set yet; a further run of the same object keeps the first one.
  if (StartTime == 0) StartTime = fromQDateTime(sys::clock().now());
  const TParamRec& p = ParamRec();
  // The period is kept in two forms: db and de go to the query, the packed datb and date are
  // compared with the file records.
  db = EncodeDateSafe(p.db, p.mb, p.gb);
  de = EncodeDateSafe(p.de, p.me, p.ge);
  datb = DMYToPackDate(p.db, p.mb, p.gb);
  date = DMYToPackDate(p.de, p.me, p.ge);
  // addRow adds to these, so without the reset a second run would include the sums of the first.
  db_sum = zb_sum = db_sum1 = zb_sum1 = db_sum2 = zb_sum2 = 0;
  repStorage().RunTwin([&] { ListRpFile(); }, [&] { ListRpSQL(); });
  SortByDateAndNumber(StGRep);
  Print();
  VideoGrid();
}

// Walks all headers, keeps the acts that pass the conditions and sums the lines of each. The
// locals are released in reverse order: the files first, then the lock, then the copy switch. Keep
// their declarations in this order.
void TListRp::ListRpFile() {
  RepCopySwitch copy;
  copy.UseCopy();
  ProgressHide hide{Progress};
  FlatStoreLocker lock(FlatLockRead);
  const TParamRec& p = ParamRec();
  const bool r31 = shell::CurrentOperDopRight(31);
  const bool useRub = globals().UseRub;
  OpenFile<Prihod_1> az(fileTable().az_a);
  OpenFile<Prihod_2> at(fileTable().at_a);
  const qint64 n = az.file.count();
  for (qint64 i = 0; i < n; ++i) {
    // Reports once in 256 records to keep the calls few; record 512 of 2048 gives 25.
    if (Progress && i % 256 == 0) Progress(1, int(i * 100 / std::max<qint64>(n, 1)));
    const Prihod_1 h = az.file.read(i);
    if (h.n() < 1 || !h.f1() || !h.f2()) continue;
    const int32_t dt = DMYToPackDate(h.d(), h.m(), h.g());
    // The end day is not part of the period: a document dated exactly "date" is left out.
    if (dt < datb || dt >= date) continue;
    // -1 stands for any account or any supplier.
    if (p.h != -1 && h.h() != p.h) continue;
    if (p.k != -1 && h.k_p() != p.k) continue;
    TRecReport r;
    fillHead(r, h);
    double f = 1;
    // A sums choice that is neither item leaves the amounts unconverted.
    if (!CurrencyFactor(RGValRub, useRub, h.kurs(), f)) f = 1;
    // A header's lines are the records after bp up to and including ep: bp 10 and ep 13 give
    // records 11, 12 and 13. With no lines the act still becomes a row, with zero sums.
    if (h.ep() > h.bp())
      for (const Prihod_2& t : at.file.readMany(h.bp() + 1, h.ep() - h.bp())) {
        // Quantity times the price difference: 5 pieces going from 10 to 12 add 10, and a falling
        // price adds a negative amount. The purchase side needs operator right 31; without it zsum
        // and its totals stay 0.
        r.dsum += t.kol() * (t.sum() - t.cen()) * f;
        if (r31) r.zsum += t.kol() * (t.czg() - t.cz()) * f;
      }
    addRow(std::move(r));
  }
}

void TListRp::ListRpSQL() {
  ProgressHide hide{Progress};
  if (Progress) Progress(0, 20);
  const TParamRec& p = ParamRec();
  const bool r31 = shell::CurrentOperDopRight(31);
  // Without a query the register stays empty, and Work still prints its heading and zero totals.
  fb::Query* q = DataModReports().SelectRepRePrSum(db, de, -1, 1000, p.k, p.h);
  if (!q) return;
  // Declared before the query is opened, so it also does its work when open or next throws.
  QueryCloser closer{q};
  try {
    q->open();
    for (; !q->eof(); q->next()) {
      TRecReport r;
      fillHead(r, TDmDocs::FieldsToZagPrh(*q));
      // The query gives the sums of a whole act, so one subtraction replaces the loop over lines
      // in ListRpFile.
      r.dsum = TDmDocs::FieldsToSum(*q) - TDmDocs::FieldsToCen(*q);
      if (r31) r.zsum = TDmDocs::FieldsToCzg(*q) - TDmDocs::FieldsToCz(*q);
      addRow(std::move(r));
    }
  } catch (const std::exception& e) {
    qWarning("revaluation register: %s", e.what());
  }
}

// The same list of lines goes to the file and to MemoPrint, so the two cannot differ.
void TListRp::Print() {
  const TParamRec& p = ParamRec();
  PrintFN = QStringLiteral("report4-") + ComponentName + QStringLiteral(".txt");
  const QString bar = QStringLiteral("|");
  QStringList t;
  t << LogStampOperator(StartTime)
    << QStringLiteral(" Список актов переоценки по поставщику на счете ") + KlientDir().NameKS(p.h) +
           QStringLiteral(" /") + QString::number(p.h) + QLatin1Char('/')
    << QStringLiteral(" по поставщику ") + KlientDir().NameKS(p.k) + QStringLiteral(" /") + QString::number(p.k) +
           QLatin1Char('/') + QStringLiteral(" с ") + DMYToStr(p.db, p.mb, p.gb) + QStringLiteral(" по ") +
           DMYToStr(p.de, p.me, p.ge) + QLatin1Char('.')
    << (RGValRub == 1 ? QStringLiteral(" суммы в валюте") : QStringLiteral(" суммы в рублях")) << QString();
  // 92 is 16 for number and date, 25 for each party and 13 for each sum, bars included. The
  // totals' captions take 64 characters between two bars, which ends them at the same 66 as the
  // parties.
  const QString line = frame(92);
  t << line
    << QStringLiteral("|Номер|  Дата  |        Получил         |        Сдал            | Зак.сумма  | Учет.сумма |")
    << line;
  for (const TRecReport& r : StGRep)
    t << bar + num(5, r.n) + bar + DMYToStr(r.d, r.m, r.g) + bar + right(padCut(r.pst, 17), 18) + QLatin1Char(' ') +
             num(4, r.pk) + QLatin1Char(' ') + bar + right(padCut(r.ist, 17), 18) + QLatin1Char(' ') + num(4, r.ik) +
             QLatin1Char(' ') + bar + money(12, r.zsum) + bar + money(12, r.dsum) + bar;
  t << line;
  t << bar + right(QStringLiteral("Итого "), 64) + bar + money(12, zb_sum) + bar + money(12, db_sum) + bar;
  t << bar + right(QStringLiteral("В том числе наценка "), 64) + bar + money(12, zb_sum1) + bar + money(12, db_sum1) +
           bar;
  t << bar + right(QStringLiteral("В том числе уценка "), 64) + bar + money(12, zb_sum2) + bar + money(12, db_sum2) +
           bar;
  t << line << QString() << QString();
  WriteTextLines(globals().DirTemp + QLatin1Char('/') + PrintFN, t);
  MemoPrint = t;
}

// One heading row and one row per act; the totals appear in the printed text, not here.
void TListRp::VideoGrid() {
  StGrid.clear();
  StGrid.resize(int(StGRep.size()) + 1, 6);
  StGrid.fixedRows = StGRep.empty() ? 0 : 1;
  StGrid.widthsPx = {40, 50, 150, 150, 70, 70};
  const char16_t* heads[] = {u"Номер", u"Дата", u"Получил", u"Сдал", u"Зак.сумма", u"Учет.сумма"};
  for (int c = 0; c < 6; ++c) StGrid.cell(c, 0) = QString::fromUtf16(heads[c]);
  for (size_t i = 0; i < StGRep.size(); ++i) {
    const TRecReport& r = StGRep[i];
    const int y = int(i) + 1;
    StGrid.cell(0, y) = QString::asprintf("%5d", r.n);
    StGrid.cell(1, y) = DMYToStr(r.d, r.m, r.g);
    StGrid.cell(2, y) = QString::asprintf("%4d ", r.pk) + r.pst;
    StGrid.cell(3, y) = QString::asprintf("%4d ", r.ik) + r.ist;
    StGrid.cell(4, y) = QString::asprintf("%10.2f", r.zsum);
    StGrid.cell(5, y) = QString::asprintf("%10.2f", r.dsum);
  }
}

}  // namespace lmw::reports
