// "Оборотно-сальдовая ведомость по отгрузке и оплате": the shipments' and
// payments' sums of the period, from the files or the database.
#include "reports/settlements/books/FirmBooks.h"

#include "base/Dates.h"
#include "base/NumberText.h"
#include "common/Utilities.h"
#include "common/office/ReportFrame.h"
#include "db/dm/Docs.h"
#include "db/dm/Money.h"
#include "db/dm/Reports.h"
#include "db/QueryWalk.h"
#include "reports/framework/RepConditions.h"
#include "reports/settlements/books/BookPages.h"
#include "reports/settlements/books/BookWalk.h"
#include "reports/settlements/SettlementStorage.h"
#include "store/records/RecordsDocs.h"
#include "store/records/RecordsMoney.h"

namespace lmw::reports {

namespace {

QString periodText() {
  const TParamRec& p = ParamRec();
  return QStringLiteral(" с ") + DMYToStr(uint8_t(p.db), uint8_t(p.mb), uint8_t(p.gb)) + QStringLiteral(" по ") +
         DMYToStr(uint8_t(p.de), uint8_t(p.me), uint8_t(p.ge)) + QLatin1Char('.');
}

}  // namespace

// The price already contains the tax, so the tax is taken out of it, not added on top. Two pieces
// at 120 with a rate of 20 add 240 to Sum62D and 2 * (120 * 20 / 120) = 40 to Sum76K.
void TBuhOb::AddLine(const Prihod_2& t) {
  Sum62D += t.kol() * t.czg();
  Sum76K += t.kol() * (t.czg() * t.pnds() / (100 + t.pnds()));
}

void TBuhOb::Work() {
  bookPeriod(datb, date);
  // The readers only add to these sums, so a second run on the same object would otherwise carry
  // the first run's amounts.
  Sum62D = Sum62K = Sum76D = Sum76K = Sum68D = Sum68K = 0;
  SetR1 = BookTypeSet(CheckedR1), SetR2 = BookTypeSet(CheckedR2);
  SetP1 = BookTypeSet(CheckedP1), SetP2 = BookTypeSet(CheckedP2);
  {
    // The inner block ends before the print, so the progress window is hidden by then, and also
    // when the read throws. In that case Print is not reached and the earlier report file is not
    // rewritten.
    HideProgress hide{progress};
    if (progress) progress(1, 0);
    settlementReportStorage().ReadBuhOb(*this);
  }
  Print();
}

template <>
void SettlementStorageSide<StoreSide::File>::ReadBuhOb(TBuhOb& r) {
  // Held to the end of the method, so the invoices and the payments are read under one lock.
  BookStoreRead read;
  walkBookFile<Naklad_1>(fileTable().nz_a, fileTable().nt_a, 1, r.progress, [&](const Naklad_1& h, auto lines) {
    const TDateTime d = EncodeDateSafe(h.d(), h.m(), h.g());
    // The period is half-open: a document dated exactly r.date is left out. The lines are asked
    // for only once the header has passed every test.
    if (h.n() < 1 || !h.f1() || !h.f2() || d < r.datb || d >= r.date || !r.SaleType(h.prov())) return;
    for (const Prihod_2& t : lines()) r.AddLine(t);
  });
  walkMoneyFile(2, r.progress, [&](const TAccountRec& b) {
    const TDateTime d = EncodeDateSafe(b.d(), b.m(), b.g());
    if (b.n() >= 1 && d >= r.datb && d < r.date && r.PayType(b.CodeB())) r.Sum62K += b.Sum();
  });
}

template <>
void SettlementStorageSide<StoreSide::Sql>::ReadBuhOb(TBuhOb& r) {
  TDmReports& dm = DataModReports();
  const TDataModCore::TGrSet none{};
  if (r.progress) r.progress(1, 30);
  // Each row carries both the invoice's header and one of its lines, so the header is decoded and
  // tested again for every line. The period goes to the query, which is why the callback compares
  // no dates, unlike the file reader.
  forEachRow(dm.SelectRepNklNoBuf(r.datb, r.date, -1, 1000, -1, -1, QString(), QString(), none, none, false, false,
                                  nullptr, false, false),
             nullptr, [&](const fb::Query& q) {
               const Naklad_1 h = TDmDocs::FieldsToZagNkl(q);
               if (h.n() >= 1 && r.SaleType(h.prov())) r.AddLine(TDmDocs::FieldsToRecTl(q));
             });
  if (r.progress) r.progress(2, 60);
  forEachRow(dm.SelectRepBalansNoBuf(r.datb, r.date, 1000, -1, -1), nullptr, [&](const fb::Query& q) {
    TAccountRec b;
    TDmMoney::FieldsToBalans(q, b);
    if (b.n() >= 1 && r.PayType(b.CodeB())) r.Sum62K += b.Sum();
  });
}

// BookFile must outlive every line written here, since its destructor closes the report file.
void TBuhOb::Print() {
  PrintFN = QStringLiteral("BuhOb-") + ComponentName + QStringLiteral(".txt");
  BookFile file(PrintFN);
  RepTextLine(LogStampOperator(0));
  RepTextLine();
  RepTextLine(QStringLiteral(" Оборотно-сальдовая ведомость по отгрузке и оплате") + periodText());
  RepTextLine();
  // The frame matches the row: 17 for the label, 1 for its bar and six cells of 12 plus a bar make
  // 18 + 78 = 96. A changed column width has to change this number too.
  PrnFrameLine(96);
  QString head = QString(17, QLatin1Char(' ')) + QLatin1Char('|');
  for (const char* t : {"Дебет ост.", "Кредит ост.", "Дебет об.", "Кредит об.", "Дебет ост.", "Кредит ост."})
    head += bookCellR(QString::fromUtf8(t), 12);
  RepTextLine(head);
  PrnFrameLine(96);
  const QString empty = bookCellR(QString(), 12);
  const struct {
    const char* label;
    double d, k;
  } lines[] = {{" Отгрузка/оплата ", Sum62D, Sum62K}, {"             НДС ", Sum76D, Sum76K},
               {"             НСП ", Sum68D, Sum68K}};
  // Only the two turnover columns are filled; the balance cells on either side stay blank. An
  // amount of 1000000000.00 has 13 characters, one more than its cell, and pushes the rest of its
  // row right.
  for (const auto& l : lines)
    RepTextLine(QString::fromUtf8(l.label) + QLatin1Char('|') + empty + empty + BookAmount(l.d) + QLatin1Char('|') +
                BookAmount(l.k) + QLatin1Char('|') + empty + empty);
  PrnFrameLine(96);
  RepTextLine();
  RepTextLine();
}

}  // namespace lmw::reports
