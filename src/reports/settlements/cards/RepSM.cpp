/*
 * Sums, per accounting account, the money that moved between it and the chosen client or group in
 * a period, and shows the sums as text and as a grid. Work sets the period and the client test,
 * then has the storage side read the operations; both the file and the database reader hand theirs
 * to Post, which adds to msum. Print and VideoGrid then read msum separately. The branch filter
 * acts at that last stage, so msum holds the hidden accounts too.
 */
#include "reports/settlements/cards/RepSM.h"

#include <set>

#include "base/Dates.h"
#include "base/Globals.h"
#include "base/NumberText.h"
#include "base/Rounding.h"
#include "clients/KlientDir.h"
#include "common/Utilities.h"
#include "db/QueryWalk.h"
#include "db/dm/Money.h"
#include "db/dm/Reports.h"
#include "model/clients/KlientLookup.h"
#include "reports/framework/RepConditions.h"
#include "reports/framework/RepCopy.h"
#include "reports/settlements/SettlementStorage.h"
#include "store/DocumentWalk.h"
#include "store/FileTable.h"
#include "store/records/RecordsMoney.h"
#include "store/TypedFile.h"
#include "store/lock/FlatStoreLock.h"

namespace lmw::reports {

namespace {

const QString kAllBranches = QStringLiteral("(все)");

// The sum goes through StoreReal48 after each addition, not once at the end, and SmTotals adds in
// the same way.
void smAdd(double& to, double v) { to = StoreReal48(to + v); }

// The order Out, OutB, In, InB is also the column order of both views, which print v by index.
struct SmTotals {
  double v[4] = {};
  void add(const TRepSM::Entry& e) {
    const double x[4] = {e.Out, e.OutB, e.In, e.InB};
    for (int i = 0; i < 4; ++i) v[i] = StoreReal48(v[i] + x[i]);
  }
};

// The test is exact: payments of 100 and -100 cancel and the account is left out, while any
// remainder keeps it.
bool smZero(const TRepSM::Entry& e) { return e.Out == 0 && e.OutB == 0 && e.In == 0 && e.InB == 0; }

}  // namespace

// With any other configuration code the list is the "all" item alone, and the accounts are not
// read.
QStringList TRepSM::BranchItems() {
  QStringList items{kAllBranches};
  if (globals().ConfigCode != QStringLiteral("Varnet")) return items;
  TKlientDir& dir = KlientDir();
  dir.PrimKS(0);  // brings the accounts buffer up to date
  for (int i = 0; i < dir.StGBufSh.Count(); ++i) {
    const QString note = dir.PrimKS(dir.StGBufSh.As<TKlElemOpt>(i)->Kod).trimmed();
    if (!note.isEmpty() && !items.contains(note)) items << note;
  }
  return items;
}

// The note is trimmed as in BranchItems but Branch is not, so Branch has to be one of those items
// exactly, letter case included.
bool TRepSM::Shown(int32_t code) const {
  if (Branch.isEmpty() || Branch == kAllBranches) return true;
  return KlientDir().PrimKS(code).trimmed() == Branch;
}

// The payer's and the payee's side are tested independently, so one operation can change two
// entries. With 100 paid from account 5 to client 1200 of the group, msum[5].Out grows by 100 and
// nothing is added for 1200, which is no account.
void TRepSM::Post(const TAccountRec& b) {
  const int32_t i = b.KodI(), p = b.KodP();
  // IsAccount comes first because it also bounds the index: a negative code or one from 700 up
  // never reaches msum.
  if (IsAccount(i) && klPasses_(p)) {
    smAdd(msum[size_t(i)].Out, b.Sum());
    smAdd(msum[size_t(i)].OutB, b.SumB());
  }
  if (IsAccount(p) && klPasses_(i)) {
    smAdd(msum[size_t(p)].In, b.Sum());
    smAdd(msum[size_t(p)].InB, b.SumB());
  }
}

// The entries are zeroed first, or a second run would add to the first. The dates and klPasses_
// must be set before the read, since the reader and Post use them.
void TRepSM::Work() {
  msum.fill(Entry{});
  const TParamRec& p = ParamRec();
  datb = EncodeDateSafe(p.db, p.mb, p.gb);
  date = EncodeDateSafe(p.de, p.me, p.ge);
  klPasses_ = KlCondOnce::group(p.k);  // the groups as they are now
  {
    // The destructor reports stage -1 when the block ends, also after an exception, and so before
    // the views are built.
    struct Hide {
      TRepSM* s;
      ~Hide() {
        if (s->progress) s->progress(-1, 0);
      }
    } hide{this};
    if (progress) progress(1, 0);
    settlementReportStorage().ReadAccountMoney(*this);
  }
  Print();
  VideoGrid();
}

template <>
void SettlementStorageSide<StoreSide::File>::ReadAccountMoney(TRepSM& r) {
  // Declared before the lock, the switch is destroyed after it, so the lock is released first.
  RepCopySwitch copy;
  copy.UseCopy();
  FlatStoreLocker lock(FlatLockRead);
  TypedFile<TAccountRec> money(fileTable().balans);
  money.open();
  const qint64 n = money.count();
  // The file is read in portions of kWalkChunk records; the last one is cut to what remains.
  for (qint64 i = 0; i < n; i += kWalkChunk) {
    for (const TAccountRec& b : money.readMany(i, std::min<qint64>(kWalkChunk, n - i))) {
      if (b.n() < 0) continue;
      const TDateTime d = EncodeDateSafe(b.d(), b.m(), b.g());
      // The period includes datb and excludes date: from 1 March to 1 April, 31 March counts and 1
      // April does not.
      if (d < r.datb || d >= r.date) continue;
      r.Post(b);
    }
    // The minimum keeps the last portion from reporting more than 100 percent.
    if (r.progress && n > 0) r.progress(1, int(std::min<qint64>(n, i + kWalkChunk) * 100 / n));
  }
  money.close();
}

template <>
void SettlementStorageSide<StoreSide::Sql>::ReadAccountMoney(TRepSM& r) {
  if (r.progress) r.progress(1, 30);
  // The period goes to the query as arguments, so rows are posted without a date test here.
  forEachRow(DataModReports().SelectRepBalansNoBuf(r.datb, r.date, 1000, -1, -1), nullptr, [&](const fb::Query& q) {
    TAccountRec b;
    TDmMoney::FieldsToBalans(q, b);
    r.Post(b);
  });
}

void TRepSM::Print() {
  PrintFN = QStringLiteral("repsm-") + ComponentName + QStringLiteral(".txt");
  const TParamRec& p = ParamRec();
  const QString blank = QStringLiteral(" ");
  QStringList out;
  out << LogStampOperator(StartTime) << QString();
  out << QStringLiteral(" Структура расчетов с клиентом по учетным счетам");
  out << QStringLiteral(" клиент ") + NameKl(p.k, false) + QStringLiteral(" /") + QString::number(p.k) + QLatin1Char('/');
  out << QStringLiteral(" за период с ") + DMYToStr(uint8_t(p.db), uint8_t(p.mb), uint8_t(p.gb)) + QStringLiteral(" по  ") +
             DMYToStr(uint8_t(p.de), uint8_t(p.me), uint8_t(p.ge)) + QLatin1Char('.');
  out << QString();
  // The heading's 19 + 3 characters match the code's 3 and the name's 19 below, and the 22 of the
  // total's label, so the amounts line up.
  QString head = QStringLiteral("Учетный счет").rightJustified(19) + QStringLiteral("   ");
  for (const char* t : {"Выплата", "Выплата(доп.)", "Оплата", "Оплата(доп.)"}) head += QString::fromUtf8(t).rightJustified(15);
  out << head << QString();
  SmTotals all;
  for (int32_t c = 0; c < kCodes; ++c) {
    const Entry& e = msum[size_t(c)];
    // Hidden accounts are skipped before all.add, so the total covers just the lines printed.
    if (smZero(e) || !Shown(c)) continue;
    const QString name = NameKl(c, false).leftJustified(15, QLatin1Char(' '), true);
    out << QString::number(c).rightJustified(3) + name.rightJustified(19) + FloatToStrGrouped(15, 2, e.Out) +
               FloatToStrGrouped(15, 2, e.OutB) + FloatToStrGrouped(15, 2, e.In) + FloatToStrGrouped(15, 2, e.InB);
    all.add(e);
  }
  out << QString();
  QString total = QStringLiteral(" Итого :").rightJustified(22);
  for (double v : all.v) total += FloatToStrGrouped(15, 2, v);
  out << total << QString() << QString() << QString();
  WriteTextLines(globals().DirTemp + QLatin1Char('/') + PrintFN, out);
  MemoPrint = out;
}

void TRepSM::VideoGrid() {
  StGrid.clear();
  StGrid.resize(1, 6);
  StGrid.widthsPx = {50, 150, 70, 70, 70, 70};
  int col = 0;
  for (const char* t : {"Учетный счет", "Учетный счет", "Выплата", "Выплата(доп.)", "Оплата", "Оплата(доп.)"})
    StGrid.cell(col++, 0) = QString::fromUtf8(t);
  auto append = [this](const QString& code, const QString& name, const double v[4]) {
    // The row of empty cells must be in texts before cell() addresses it, and rows must grow along
    // with texts.
    StGrid.texts.append(QStringList(StGrid.cols));
    const int r = StGrid.rows++;
    StGrid.cell(0, r) = code;
    StGrid.cell(1, r) = name;
    for (int i = 0; i < 4; ++i) StGrid.cell(2 + i, r) = FmtNumPoint(4, 2, v[i]);
  };
  SmTotals all;
  for (int32_t c = 0; c < kCodes; ++c) {
    const Entry& e = msum[size_t(c)];
    // The same test as in Print, so both views list the same accounts and totals.
    if (smZero(e) || !Shown(c)) continue;
    const double v[4] = {e.Out, e.OutB, e.In, e.InB};
    append(QString::number(c), NameKl(c, false).trimmed(), v);
    all.add(e);
  }
  append(QString(), QStringLiteral("Итого"), all.v);
  StGrid.fixedRows = 1;
}

}  // namespace lmw::reports
