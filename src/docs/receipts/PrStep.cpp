/*
 * Loads, edits and stores delivery plans and turns them into grid texts for a journal, a
 * client-by-day month table and two pay reports. LoadPrSteps and StorePrStep hand the work to
 * receiptStorage(), while the SQL and file functions here do the reading and the file write. Plans
 * travel to and from the dialog through the single prStepState() record: the journal fills it,
 * TNewPrStep copies it when constructed, FormClose writes it back, and the journal uses it only if
 * showDialog returned true. The month table needs InitTable, then LoadMonthPlans and
 * FillMonthGrid, because its cells are worked out from ListKl and ListTab.
 */
#include "docs/receipts/PrStep.h"
#include "docs/receipts/ReceiptStorage.h"

#include <algorithm>

#include "base/dates/FormatSettings.h"
#include "base/Globals.h"
#include "base/messages/MessageCatalog.h"
#include "base/NumberText.h"
#include "base/text/StrUtils.h"
#include "clients/KlientDir.h"
#include "common/StGCollect.h"
#include "db/dm/SalesForce.h"
#include "model/clients/KlientLookup.h"
#include "platform/fb/Query.h"
#include "platform/sys/Clock.h"
#include "store/FileTable.h"
#include "store/lock/FlatStoreLock.h"
#include "store/TypedFile.h"

namespace lmw {

namespace {

TDateTime today() { return fromQDate(sys::clock().today()); }
TDateTime prStepNow() { return fromQDateTime(sys::clock().now()); }

// A NULL date becomes 0, the value that the stage columns of the journal show as blank.
TDateTime dateOrZero(const fb::Query& q, const QString& col) { return q.isNull(col) ? 0 : q.asDateTime(col); }
bool prStepFlag(const fb::Query& q, const QString& col) { return !q.isNull(col) && q.asInt(col) == 1; }

// Builds a plan from one PRSTEP row. NULL dates become 0, NULL flags become false, and the note is
// cut to 120 characters, the same limit FormClose applies. The history is not part of the record,
// so it is set on the element after Create.
TElemPrStep fromRow(const fb::Query& q) {
  TRecPrStep r;
  r.setInd(q.asInt(QStringLiteral("ID")));
  r.setFlagDel(prStepFlag(q, QStringLiteral("FLAGDEL")));
  r.setDatPlan(dateOrZero(q, QStringLiteral("DATPLAN")));
  r.setDatPr(dateOrZero(q, QStringLiteral("DATPR")));
  r.setDatClose(dateOrZero(q, QStringLiteral("DATCLOSE")));
  r.setFlagPlan(prStepFlag(q, QStringLiteral("FLAGPLAN")));
  r.setFlagPr(prStepFlag(q, QStringLiteral("FLAGPR")));
  r.setFlagClose(prStepFlag(q, QStringLiteral("FLAGCLOSE")));
  r.setCodeKl(q.asInt(QStringLiteral("CODEKL")));
  r.setPrim(q.asText(QStringLiteral("PRIM")).left(120));
  r.setDatStep1(dateOrZero(q, QStringLiteral("DATSTEP1")));
  r.setDatStep2(dateOrZero(q, QStringLiteral("DATSTEP2")));
  r.setDatStep3(dateOrZero(q, QStringLiteral("DATSTEP3")));
  r.setDatStep4(dateOrZero(q, QStringLiteral("DATSTEP4")));
  TElemPrStep e = TElemPrStep::Create(r);
  if (!q.isNull(QStringLiteral("HIST"))) e.HistInfo = q.asText(QStringLiteral("HIST"));
  return e;
}

}  // namespace

// Returns an empty list both when no query is available and when reading throws, so a caller
// cannot tell a failure from a period without plans.
std::vector<TElemPrStep> LoadPrStepsSQL(TDateTime datb, TDateTime date) {
  std::vector<TElemPrStep> out;
  fb::Query* q = DataModSalesForce().SelectPrStep(datb, date);
  if (!q) return out;
  try {
    for (q->open(); !q->eof(); q->next()) out.push_back(fromRow(*q));
    q->close(true);
  } catch (const std::exception&) {
    out.clear();  // a failed read lists nothing rather than a part
  }
  return out;
}

// Scans the whole plan file and keeps the undeleted records planned from datb up to, but not
// including, date. A load can also write, since a failed tryOpen leads to rewrite, so it takes the
// write lock as the store does.
std::vector<TElemPrStep> LoadPrStepsFile(TDateTime datb, TDateTime date, const std::function<void(int)>& progress) {
  std::vector<TElemPrStep> out;
  FlatStoreLockerIfFree lock(FlatLockWrite);
  TypedFile<TRecPrStep> f(fileTable().prstep);
  if (!f.tryOpen()) f.rewrite();
  const qint64 n = f.count();
  constexpr qint64 kChunk = 4096;
  // Reads in blocks of up to 4096 records. With 10000 records the blocks hold 4096, 4096 and 1808,
  // and progress receives 4096, 8192 and 10000: a running record count, not a percentage.
  for (qint64 at = 0; at < n; at += kChunk) {
    const std::vector<TRecPrStep> recs = f.readMany(at, std::min(kChunk, n - at));
    for (size_t i = 0; i < recs.size(); ++i) {
      const TRecPrStep& r = recs[i];
      if (!r.FlagDel() && r.DatPlan() >= datb && r.DatPlan() < date) out.push_back(TElemPrStep::Create(r));
    }
    if (progress) progress(int(at + qint64(recs.size())));
  }
  f.close();
  return out;
}

namespace {

// The journal's and the table's order: by planned date, a later one of the
// same date placed after the earlier ones.
int byPlan(const TElemPrStep& a, const TElemPrStep& b) { return a.Rec.DatPlan() <= b.Rec.DatPlan() ? -1 : 1; }

// Takes red from the lowest byte, then green, then blue. For example, 15780518 gives red 166,
// green 202 and blue 240.
QColor bgr(uint32_t c) { return QColor(int(c & 0xFF), int((c >> 8) & 0xFF), int((c >> 16) & 0xFF)); }

}  // namespace

// One record for the whole process, created on the first call. Each dialog opening overwrites it,
// so a caller must take what it needs before the next one.
PrStepState& prStepState() {
  static PrStepState s;
  return s;
}

// Ind -1 marks a plan that has no stored row yet; LoadWorkers tests for a negative Ind and then
// skips its query. The time of day is dropped so that the planned date can be compared with whole
// days.
TRecPrStep NewPrStepRec(int32_t codeKl, TDateTime day) {
  TRecPrStep r;
  r.setInd(-1);
  r.setDatPlan(datePart(day));
  r.setCodeKl(codeKl);
  return r;
}

bool StorePrStep(TElemPrStep& e) { return receiptStorage().StorePrStep(e); }

// Makes sure the plan file exists before SaveToFile runs, and closes its own handle first. The
// result is true whenever the function returns; a failure leaves it as an exception.
bool StorePrStepFile(TElemPrStep& e) {
  // A plan added before any list was read finds no file yet.
  FlatStoreLockerIfFree lock(FlatLockWrite);
  TypedFile<TRecPrStep> f(fileTable().prstep);
  if (!f.tryOpen()) f.rewrite();
  f.close();
  e.SaveToFile();
  return true;
}

std::vector<TElemPrStep> LoadPrSteps(TDateTime datb, TDateTime date, const std::function<void(int)>& progress) {
  return receiptStorage().LoadPrSteps(datb, date, progress);
}

QString PrStepDate(TDateTime t) {
  const TFormatSettings fs = DefaultFormatSettings();
  return FormatDateTimeSettings(fs.ShortDateFormat, t, fs);
}

QString PrStepDateTime(TDateTime t) {
  const TFormatSettings fs = DefaultFormatSettings();
  if (timePart(t) == 0) return FormatDateTimeSettings(fs.ShortDateFormat, t, fs);
  return FormatDateTimeSettings(fs.ShortDateFormat + QLatin1Char(' ') + fs.LongTimeFormat, t, fs);
}

QString PrStepPay(double sum) { return FmtKolType(1, 2, QStringLiteral("f"), sum); }

// ---- journal ----

TPrStepJournal::TPrStepJournal(TStGCollect& list, TStGCollect& month, TStGCollect& rep1, TStGCollect& rep2)
    : list_(list), month_(month), rep1_(rep1), rep2_(rep2) {
  // This order is what places a plan on list_.Insert. The other three collections are filled with
  // AtInsert at the end, so they keep the order in which their rows are added.
  list_.BindCompare<TElemPrStep>(byPlan);
  // The rows of month_ point into the ListKl vector, so FreeAll must not delete them.
  month_.FlagNotFreeAll = true;
}

// For 10 March the journal runs from 3 March up to, but not including, 25 March, and both reports
// cover 1 March up to, but not including, 1 April. Adding a month to the first day also carries
// December into January of the next year.
void TPrStepJournal::DefaultPeriods(const QDate& day) {
  const TDateTime t = fromQDate(day);
  DatBegin = t - 7;
  DatEnd = t + 15;
  const QDate first(day.year(), day.month(), 1);
  DatBeginRep1 = DatBeginRep2 = fromQDate(first);
  DatEndRep1 = DatEndRep2 = fromQDate(first.addMonths(1));
}

// Rebuilds the list from storage. FreeAll drops the current items, so pointers obtained from
// Item() must not be used after this call.
void TPrStepJournal::SetData() {
  list_.FreeAll();
  for (TElemPrStep& e : LoadPrSteps(datePart(DatBegin), datePart(DatEnd), onProgress))
    list_.Insert(std::make_unique<TElemPrStep>(std::move(e)));
  list_.GridRefresh();
}

QStringList TPrStepJournal::Headings() {
  return {QString(),
          QStringLiteral(" Дата (план)"),
          QStringLiteral(" Поставщик"),
          QStringLiteral(" Примечание"),
          QStringLiteral(" Дата (приход)"),
          QStringLiteral(" Дата (обработка)"),
          QStringLiteral(" Прибытие на склад"),
          QStringLiteral(" Начало разгрузки"),
          QStringLiteral(" Завершение разгрузки"),
          QStringLiteral(" Завершение прихода"),
          QStringLiteral(" История изменений")};
}

std::vector<int> TPrStepJournal::Widths() { return {30, 100, 180, 180, 100, 100, 110, 110, 110, 110, 200}; }

TElemPrStep* TPrStepJournal::Item(int row) const { return list_.As<TElemPrStep>(row); }
int TPrStepJournal::Count() const { return list_.Count(); }

QString TPrStepJournal::Cell(int row, int col) const {
  const TElemPrStep& e = *Item(row);
  const TRecPrStep& r = e.Rec;
  // An arrival or processing date earlier than the planned date means "not set" and shows as
  // blank. The dialog relies on this: for an unset date it stores a day one month before the plan.
  auto ifSet = [&](TDateTime t) { return t >= r.DatPlan() ? PrStepDateTime(t) : QString(); };
  // The unloading stages use 0 for "not set", so they are tested against zero and not against the
  // planned date.
  auto stamp = [](TDateTime t) { return t > 0 ? PrStepDateTime(t) : QString(); };
  switch (col) {
    case 0: return QString::number(row + 1);
    case 1: return PrStepDate(r.DatPlan());
    case 2: return e.NameKl;
    case 3: return r.Prim();
    case 4: return ifSet(r.DatPr());
    case 5: return ifSet(r.DatClose());
    case 6: return stamp(r.DatStep1());
    case 7: return stamp(r.DatStep2());
    case 8: return stamp(r.DatStep3());
    case 9: return stamp(r.DatStep4());
    case 10: return e.HistInfo.isEmpty() ? QString() : e.HistInfo + QStringLiteral(" -> ");
    default: return {};
  }
}

void TPrStepJournal::addToList(const TElemPrStep& e) {
  list_.Insert(std::make_unique<TElemPrStep>(e));
  list_.GridRefresh();
}

// The new plan goes into the list whatever its date, even outside the chosen period; the next
// SetData applies the period again.
void TPrStepJournal::ButInsClick() {
  prStepState().Rec = NewPrStepRec(globals().DefKodPst, today());
  if (!showDialog || !showDialog()) return;
  TElemPrStep e = TElemPrStep::Create(prStepState().Rec);
  // Storing comes before addToList because the list receives a copy. In the other order the copy
  // would keep Ind -1 and look like a plan that was never stored.
  StorePrStep(e);  // a failure was shown; the list keeps the plan
  addToList(e);
}

// The dialog over a copy of the item's plan; on "Сохранить" a moved
// planned date is logged (SQL mode) and the item stored.
bool TPrStepJournal::editPlan(TElemPrStep& item) {
  prStepState().Rec = item.Rec;
  if (!showDialog || !showDialog()) return false;
  const TRecPrStep& r = prStepState().Rec;
  // The move is logged before item.Rec is overwritten, as the old planned date is still needed
  // here.
  if (r.DatPlan() != item.Rec.DatPlan()) receiptStorage().LogPrStepMove(item.Rec.Ind(), item.Rec.DatPlan());
  item.Rec = r;
  // The dialog may have changed the supplier, so the cached name is looked up again.
  item.NameKl = NameKl(r.CodeKl(), false);
  StorePrStep(item);
  return true;
}

void TPrStepJournal::ButEditClick(int row) {
  if (list_.Count() == 0 || row < 0 || row >= list_.Count()) return;
  if (editPlan(*Item(row))) list_.GridRefresh();
}

void TPrStepJournal::ButDelClick(int row) {
  if (list_.Count() == 0 || row < 0 || row >= list_.Count()) return;
  if (!MesQuestionWarn(QStringLiteral("Удалить запись без возможности восстановления ?"))) return;
  TElemPrStep& e = *Item(row);
  // Deletion only sets a flag and stores the record, and loading leaves flagged plans out. SetData
  // then frees the item, so e must not be used after it.
  e.Rec.setFlagDel(true);
  StorePrStep(e);
  SetData();
}

// ---- table ----

void TPrStepJournal::InitTable(const QDate& day) {
  // Both directory buffers are filled before they are read below. Clearing ListKl leaves the
  // pointers held by month_ dangling, so FillMonthGrid has to run before the month cells are read
  // again.
  TKlientDir& d = KlientDir();
  d.StGBufGrSetData();
  d.StGBufKlSetData();
  Groups.clear();
  for (int i = 0; i < d.StGBufGr.Count(); ++i) {
    const TKlElemOpt* g = d.StGBufGr.As<TKlElemOpt>(i);
    Groups.emplace_back(QString::number(g->Kod) + QLatin1Char(' ') + g->Name, g->Kod);
  }
  ListKl.clear();
  for (int i = 0; i < d.StGBufKl.Count(); ++i) {
    const TKlElemOpt* k = d.StGBufKl.As<TKlElemOpt>(i);
    ListKl.push_back(*k);
    // With UseTreeK on, clients that are themselves groups are offered in the group combo after
    // the directory's own groups.
    if (globals().UseTreeK && k->FGrup) Groups.emplace_back(QString::number(k->Kod) + QLatin1Char(' ') + k->Name, k->Kod);
  }
  SelYear = day.year();
  SelMonth = day.month();
  // The first group is the fallback, or 0 when there are none. It is replaced by the default
  // supplier's group, or by 101 if that supplier is not found, but only when that code is in the
  // combo.
  SelGroup = Groups.empty() ? 0 : Groups.front().second;
  int32_t gr = 101;
  for (const TKlElemOpt& k : ListKl)
    if (k.Kod == globals().DefKodPst) gr = k.Gr;
  if (GroupIndexOf(gr) >= 0) SelGroup = gr;
}

int TPrStepJournal::GroupIndexOf(int32_t code) const {
  for (size_t i = 0; i < Groups.size(); ++i)
    if (Groups[i].second == code) return int(i);
  return -1;
}

// Fills ListTab, from which DayState works out the marks and colours. It must run again after the
// month changes or a plan is added, as FillMonthGrid rebuilds only the client rows.
void TPrStepJournal::LoadMonthPlans() {
  const QDate first(SelYear, SelMonth, 1);
  ListTab = LoadPrSteps(fromQDate(first), fromQDate(first.addMonths(1)), onProgress);
}

int TPrStepJournal::DaysInMonth() const { return QDate(SelYear, SelMonth, 1).daysInMonth(); }

// Shows the named clients of the chosen group, sorted by name, with equal names left in directory
// order. Column 0 is the name and column n is day n, so a 30-day month has 31 columns. The rows
// are pointers into ListKl, which must not grow or be cleared while they are shown.
void TPrStepJournal::FillMonthGrid() {
  month_.FreeAll();
  std::vector<TKlElemOpt*> rows;
  for (TKlElemOpt& k : ListKl)
    if (k.Gr == SelGroup && !k.Name.trimmed().isEmpty()) rows.push_back(&k);
  std::stable_sort(rows.begin(), rows.end(), [](const TKlElemOpt* a, const TKlElemOpt* b) { return a->Name < b->Name; });
  for (TKlElemOpt* k : rows) month_.AtInsert(month_.Count(), TStGItem::Borrowed(k));
  month_.SetColCount(1 + DaysInMonth());
  month_.GridRefresh();
}

// Returns 0 for nothing, 1 for a planned day, 2 for an arrival and 4 for processing.
int TPrStepJournal::DayState(int32_t codeKl, int day) const {
  if (day < 1 || day > DaysInMonth()) return 0;
  const TDateTime t = fromQDate(QDate(SelYear, SelMonth, day));
  int res = 0;
  for (const TElemPrStep& e : ListTab) {
    const TRecPrStep& r = e.Rec;
    if (r.FlagDel() || r.CodeKl() != codeKl) continue;
    // The order of these tests sets the precedence within a plan. One planned and received on the
    // 5th and processed on the 7th gives 2 on the 5th and 4 on the 7th.
    if (t == datePart(r.DatPlan())) res = 1;
    if (t == datePart(r.DatPr())) res = 2;
    if (t == datePart(r.DatClose())) res = 4;
  }
  return res;
}

QString TPrStepJournal::StateText(int state) {
  switch (state) {
    case 1: return QStringLiteral("Пл");
    case 2: return QStringLiteral("Пр");
    case 4: return QStringLiteral("З");
    default: return {};
  }
}

QString TPrStepJournal::MonthCell(int row, int col) const {
  const TKlElemOpt* k = month_.As<TKlElemOpt>(row);
  if (col == 0) return k->Name;
  return StateText(DayState(k->Kod, col));
}

QColor TPrStepJournal::MonthColor(int row, int col) const {
  if (col == 0) return {};
  switch (DayState(month_.As<TKlElemOpt>(row)->Kod, col)) {
    case 1: return bgr(15780518);
    case 2: return bgr(12639424);
    case 4: return QColor(255, 255, 0);
    default: break;
  }
  // DayState also returns 0 for a column past the month's end, so this check stops before a date
  // is built from such a day.
  if (col > DaysInMonth()) return {};
  const int dow = QDate(SelYear, SelMonth, col).dayOfWeek();
  // Qt numbers the days from Monday as 1, so 6 and 7 are Saturday and Sunday.
  return dow >= 6 ? QColor(192, 192, 192) : QColor();
}

void TPrStepJournal::MenuNewPlanClick(int row, int col) {
  if (row < 0 || row >= month_.Count() || col < 1 || col > DaysInMonth()) return;
  const TKlElemOpt* k = month_.As<TKlElemOpt>(row);
  prStepState().Rec = NewPrStepRec(k->Kod, fromQDate(QDate(SelYear, SelMonth, col)));
  if (!showDialog || !showDialog()) return;
  TElemPrStep e = TElemPrStep::Create(prStepState().Rec);
  StorePrStep(e);
  addToList(e);
  // The new plan is in storage and in the journal list but not yet in ListTab, so the month is
  // reloaded for its mark to appear.
  LoadMonthPlans();
  FillMonthGrid();
}

void TPrStepJournal::MenuEditClick(int row, int col) {
  if (row < 0 || row >= month_.Count() || col < 1 || col > DaysInMonth()) return;
  const TKlElemOpt* k = month_.As<TKlElemOpt>(row);
  // An empty cell has nothing to edit. A cell marked only by an arrival or processing date passes
  // this test but finds no match below, since plans are looked up by planned date.
  if (DayState(k->Kod, col) == 0) return;
  const TDateTime t = fromQDate(QDate(SelYear, SelMonth, col));
  for (TElemPrStep& e : ListTab) {
    if (e.Rec.FlagDel() || e.Rec.CodeKl() != k->Kod || datePart(e.Rec.DatPlan()) != t) continue;
    // e refers to the entry in ListTab, so the edit is already there and the month needs no
    // reload. The journal holds its own copy, which SetData refreshes.
    if (!editPlan(e)) return;
    FillMonthGrid();
    SetData();
    return;
  }
}

// ---- reports ----

std::vector<TRecWorkerMoney> TPrStepJournal::readWorkerMoney(TDateTime datb, TDateTime date) const {
  std::vector<TRecWorkerMoney> out;
  fb::Query* q = DataModSalesForce().SelectPrStepWithWorker(datePart(datb), datePart(date));
  if (!q) return out;
  try {
    for (q->open(); !q->eof(); q->next()) {
      // Rows without a pay sum are left out of both reports.
      if (q->isNull(QStringLiteral("SUMM"))) continue;
      TRecWorkerMoney r = TRecWorkerMoney::Create01();
      r.Dat = dateOrZero(*q, QStringLiteral("DATPLAN"));
      r.IdPrStep = q->asInt(QStringLiteral("ID"));
      r.CodeKl = q->asInt(QStringLiteral("CODEKL"));
      r.IdWorker = q->asInt(QStringLiteral("ID_WORKER"));
      r.NameKl = NameKl(r.CodeKl, false);
      r.NameWorker = q->asText(QStringLiteral("WNAME"));
      r.SumM = q->asDouble(QStringLiteral("SUMM"));
      out.push_back(std::move(r));
    }
    q->close(true);
  } catch (const std::exception&) {
    // After a failed read the reports contain just their total row, with a sum of 0.
    out.clear();
  }
  return out;
}

void TPrStepJournal::RunUnloadReport() {
  rep1_.FreeAll();
  double total = 0;
  for (TRecWorkerMoney& r : readWorkerMoney(DatBeginRep1, DatEndRep1)) {
    total += r.SumM;
    rep1_.AtInsert(rep1_.Count(), std::make_unique<TRecWorkerMoney>(std::move(r)));
  }
  auto it = std::make_unique<TRecWorkerMoney>();
  // Rep1Cell recognises the total row by this -1 and leaves its number blank.
  it->IdPrStep = -1;
  it->NameKl = QStringLiteral("Итого");
  it->SumM = total;
  rep1_.AtInsert(rep1_.Count(), std::move(it));
  rep1_.GridRefresh();
}

void TPrStepJournal::RunWorkerReport() {
  rep2_.FreeAll();
  std::vector<TRecWorkerMoney> sums;
  double total = 0;
  // Adds up the pay by employee identifier, so two people with the same name keep separate rows.
  // Payments of 100 and 50 to one employee and 70 to another give rows of 150 and 70 and a total
  // of 220.
  for (const TRecWorkerMoney& r : readWorkerMoney(DatBeginRep2, DatEndRep2)) {
    total += r.SumM;
    auto at = std::find_if(sums.begin(), sums.end(), [&](const TRecWorkerMoney& s) { return s.IdWorker == r.IdWorker; });
    if (at != sums.end()) {
      at->SumM += r.SumM;
      continue;
    }
    TRecWorkerMoney s = TRecWorkerMoney::Create01();
    s.IdWorker = r.IdWorker;
    s.NameWorker = r.NameWorker;
    s.SumM = r.SumM;
    sums.push_back(std::move(s));
  }
  TRecWorkerMoney it = TRecWorkerMoney::Create01();
  it.Dat = 1;  // the total sorts after every employee
  // Rep2Cell leaves the row number blank for this identifier.
  it.IdWorker = -1;
  it.NameWorker = QStringLiteral("Итого");
  it.SumM = total;
  sums.push_back(std::move(it));
  std::stable_sort(sums.begin(), sums.end(), [](const TRecWorkerMoney& a, const TRecWorkerMoney& b) {
    return a.Dat != b.Dat ? a.Dat < b.Dat : a.NameWorker < b.NameWorker;
  });
  for (TRecWorkerMoney& s : sums) rep2_.AtInsert(rep2_.Count(), std::make_unique<TRecWorkerMoney>(std::move(s)));
  rep2_.GridRefresh();
}

QString TPrStepJournal::Rep1Cell(int row, int col) const {
  const TRecWorkerMoney& r = *rep1_.As<TRecWorkerMoney>(row);
  const bool total = r.IdPrStep == -1;
  switch (col) {
    case 0: return total ? QString() : QString::number(row + 1);
    case 1: return r.Dat == 0 ? QString() : PrStepDate(r.Dat);
    case 2: return r.NameKl;
    case 3: return r.NameWorker;
    case 4: return PrStepPay(r.SumM);
    default: return {};
  }
}

QString TPrStepJournal::Rep2Cell(int row, int col) const {
  const TRecWorkerMoney& r = *rep2_.As<TRecWorkerMoney>(row);
  switch (col) {
    case 0: return r.IdWorker == -1 ? QString() : QString::number(row + 1);
    case 1: return r.NameWorker;
    case 2: return PrStepPay(r.SumM);
    default: return {};
  }
}

// ---- dialog ----

TNewPrStep::TNewPrStep() {
  Rec = prStepState().Rec;
  NameKl = lmw::NameKl(Rec.CodeKl(), false);
  Prim = Rec.Prim();
  // Kept apart from DTPPlan so that the clear buttons count from the date the plan was opened
  // with, even after the picker has been changed.
  openedPlan_ = Rec.DatPlan();
  DTPPlan = Rec.DatPlan();
  const QDate monthBefore = toQDate(openedPlan_).addMonths(-1);
  // The picker needs some date, so an unset arrival shows the day one month before the plan. A
  // plan for 10 March gets 10 February, which the journal then shows as blank.
  DTPPr = Rec.DatPr() >= Rec.DatPlan() ? Rec.DatPr() : fromQDate(monthBefore);
  DTPClose = Rec.DatClose() >= Rec.DatPlan() ? Rec.DatClose() : fromQDate(monthBefore);
  const TDateTime steps[4] = {Rec.DatStep1(), Rec.DatStep2(), Rec.DatStep3(), Rec.DatStep4()};
  // Both pickers of a stage receive the full stamp; FormClose later takes the date from one and
  // the time from the other.
  for (int i = 0; i < 4; ++i) DTPStep[i] = DTPStepTime[i] = steps[i];
  LoadWorkers();
}

void TNewPrStep::LoadWorkers() {
  Workers.clear();
  if (Rec.Ind() < 0) return;  // not stored yet: nobody is assigned
  fb::Query* q = DataModSalesForce().SelectPrWorkerMoney(Rec.Ind());
  if (!q) return;
  try {
    for (q->open(); !q->eof(); q->next()) {
      Worker w;
      w.W.ID = q->asInt(QStringLiteral("ID"));
      w.W.FirstName = q->asText(QStringLiteral("FIRST_NAME"));
      w.W.LastName = q->asText(QStringLiteral("LAST_NAME"));
      // An assigned employee without a sum is still listed, with a pay of 0.
      w.SumM = q->isNull(QStringLiteral("SUMM")) ? 0 : q->asDouble(QStringLiteral("SUMM"));
      Workers.push_back(std::move(w));
    }
    q->close(true);
  } catch (const std::exception&) {
    Workers.clear();
  }
}

QString TNewPrStep::WorkerCell(int row, int col) const {
  const Worker& w = Workers[size_t(row)];
  switch (col) {
    case 0: return QString::number(row + 1);
    case 1: return w.W.LastName + QLatin1Char(' ') + w.W.FirstName;
    case 2: return PrStepPay(w.SumM);
    default: return {};
  }
}

void TNewPrStep::WorkerInGrid(int row, const QString& text) {
  if (row < 0 || row >= int(Workers.size())) return;
  Worker& w = Workers[size_t(row)];
  // Text that cannot be read yields the old sum, which is then written again unchanged.
  const double v = StrToFloatDefDot(text, w.SumM);
  w.SumM = v;
  // Written at once and not through Rec, so closing the dialog without saving does not undo it.
  // Rec.Ind() is a stored identifier here, because Workers stays empty for a new plan.
  DataModSalesForce().UpdateWorkerMoney(Rec.Ind(), w.W.ID, v);
}

void TNewPrStep::ChooseKl(int32_t code) {
  // Codes up to 1000 are ignored and the current supplier stays.
  if (code <= 1000) return;
  Rec.setCodeKl(code);
  NameKl = lmw::NameKl(code, false);
}

void TNewPrStep::BNowPrClick() { DTPPr = today(); }
// Sets the "not set" date, one month before the opened plan; a plan opened on 31 March gives the
// last day of February.
void TNewPrStep::BClearPrClick() { DTPPr = fromQDate(toQDate(openedPlan_).addMonths(-1)); }
void TNewPrStep::BNowCloseClick() { DTPClose = today(); }
void TNewPrStep::BClearCloseClick() { DTPClose = fromQDate(toQDate(openedPlan_).addMonths(-1)); }

void TNewPrStep::BNowStepClick(int step) {
  if (step < 1 || step > 4) return;
  DTPStep[step - 1] = DTPStepTime[step - 1] = prStepNow();
}

void TNewPrStep::BClearStepClick(int step) {
  if (step < 1 || step > 4) return;
  // With both pickers at 0, FormClose stores 0 and the journal shows the stage as blank.
  DTPStep[step - 1] = DTPStepTime[step - 1] = 0;
}

// Runs before the journal reads the shared record, and also when the dialog is cancelled; the
// result of showDialog decides whether the record is used.
void TNewPrStep::FormClose() {
  Rec.setPrim(Prim.left(120));
  Rec.setDatPlan(datePart(DTPPlan));
  Rec.setDatPr(datePart(DTPPr));
  Rec.setDatClose(datePart(DTPClose));
  TDateTime st[4];
  // The whole part of a stamp is the day and the fraction is the time. A date picker at 45000.3
  // and a time picker at 44000.75 combine to 45000.75.
  for (int i = 0; i < 4; ++i) st[i] = datePart(DTPStep[i]) + timePart(DTPStepTime[i]);
  Rec.setDatStep1(st[0]);
  Rec.setDatStep2(st[1]);
  Rec.setDatStep3(st[2]);
  Rec.setDatStep4(st[3]);
  prStepState().Rec = Rec;
}

}  // namespace lmw
