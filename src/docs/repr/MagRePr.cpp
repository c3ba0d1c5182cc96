/*
 * Loads the revaluation acts of a period through the revaluation storage into a shared row
 * collection, filtering them by supplier, account right and number, and serves them to a grid as
 * text. Deletion marks are only flags on the rows until SaveData hands the journal to the storage.
 * The period and SelKl must be set before SetData, which discards the old rows together with any
 * unsaved marks.
 */
#include "docs/repr/MagRePr.h"

#include <set>

#include "base/Dates.h"
#include "base/Globals.h"
#include "base/NumberText.h"
#include "clients/KlCondOnce.h"
#include "clients/KlientDir.h"
#include "common/StGCollect.h"
#include "db/dm/Docs.h"
#include "docs/receipts/MagPrh.h"
#include "docs/repr/RevaluationStorage.h"
#include "model/clients/KlientLookup.h"
#include "model/journals/OperList.h"
#include "shell/ParamRec.h"
#include "store/FileTable.h"

namespace lmw {

namespace {

TDateTime dayOf(const Prihod_1& z) { return EncodeDateSafe(z.d(), z.m(), z.g()); }
// Right 31 counts only while FlagVideoS is on; without the flag the sums are shown to everyone.
bool magRePrRight31() { return !globals().FlagVideoS || operList().IsDopRight(31, false); }

// The account's right from the directory's buffer, as the invoices' journal
// takes it: a card read for every act cost a file's opening.
bool accountVisible(int32_t h) {
  return !globals().UserRep || operList().IsAccessR(KlientDir().RightKl(h), h, false);
}

}  // namespace

TMagRePr::TMagRePr(TStGCollect& rows) : rows_(rows) {
  // By date, then by number.
  rows_.BindCompare<TZagPrh>([](const TZagPrh& a, const TZagPrh& b) {
    const TDateTime da = dayOf(a.Rec), db = dayOf(b.Rec);
    if (da != db) return da < db ? -1 : 1;
    if (a.Rec.n() != b.Rec.n()) return a.Rec.n() < b.Rec.n() ? -1 : 1;
    return 0;
  });
}

// An opening on 5 March gives 1 February to 1 April, and one on 10 March gives 1 March to 1 April.
// Early January goes back to December of the previous year.
void TMagRePr::DefaultPeriod(const QDate& today) {
  QDate b(today.year(), today.month(), 1);
  if (today.day() < 10) b = b.addMonths(-1);
  const QDate e = QDate(today.year(), today.month(), 1).addMonths(1);
  datb = fromQDate(b);
  date = fromQDate(e);
}

// A remembered code of 1000 or less is not carried over: the journal then shows all suppliers.
void TMagRePr::TakeReportClient() {
  const int32_t k = CurParamRec().k;
  SelKl = k > 1000 ? k : -1;
}

TZagPrh* TMagRePr::Row(int i) const { return rows_.As<TZagPrh>(i); }
int TMagRePr::Count() const { return rows_.Count(); }

void TMagRePr::SetData() {
  rows_.FreeAll();
  numbers_.clear();
  // The right is asked once per load and also passed to the storage; without it every row gets a
  // zero sum.
  const bool sums = magRePrRight31();
  // The supplier passes: all, the same code, or a member of the group;
  // asked once a supplier, not an act.
  const KlCondOnce klPasses = KlCondOnce::group(SelKl);
  const auto add = [&](const Prihod_1& z, int32_t pos, double sum) {
    // The filters run before the number is taken, so an act that is filtered out does not block a
    // visible one with the same number.
    if (!klPasses(z.k_p()) || !accountVisible(z.h())) return;
    // Two stored acts with one number are listed once.
    if (!numbers_.take(z.n())) return;
    auto row = std::make_unique<TZagPrh>(TZagPrh::CreateNew(z, pos, sums ? sum : 0, NameKl(z.h(), false),
                                                            NameKl(z.k_p(), false), false, false, false));
    rows_.Insert(std::move(row));
  };
  // The destructor reports the end of progress on every way out of SetData, an exception included,
  // so the progress window cannot stay open.
  struct ProgressEnd {
    const std::function<void()>& end;
    ~ProgressEnd() {
      if (end) end();
    }
  } progressEnd{onProgressEnd};
  if (onProgress) onProgress(0);
  // A failed read gives an empty list.
  if (!revaluationStorage().ForEachJournalRow(datb, date, sums, add, onProgress)) rows_.FreeAll();
}

void TMagRePr::SaveData() { revaluationStorage().SaveJournal(*this); }

void TMagRePr::SaveDataSQL() {
  for (int i = 0; i < Count(); ++i) {
    const TZagPrh& r = *Row(i);
    // The mark alone is not enough: the row must also be edited and its act unposted, so a posted
    // act is never deleted from here.
    if (r.FlagEdit && r.FlagDel && !r.Rec.f1()) DataModDocs().DeleteRePr(r.Rec.n());
  }
}

void TMagRePr::SaveDataFile() { SavePrhRowsToFile(fileTable().az_a, rows_); }

QString TMagRePr::Cell(int row, int col) const {
  if (row < 0 || row >= Count()) return QString();
  const TZagPrh& r = *Row(row);
  switch (col) {
    case 0: return r.FlagEdit ? QStringLiteral(" > ") : QStringLiteral("   ");
    case 1: return QStringLiteral("%1").arg(r.Rec.n(), 5);
    case 2: return DMYToStr(r.Rec.d(), r.Rec.m(), r.Rec.g());
    case 3: return r.StPl;
    case 4: return r.StSd;
    case 5: return FmtNumN(15, 2, r.Sum);
    case 6: return QStringLiteral("%1").arg(r.NewProv, 5);
    case 7: return r.Rec.f1() ? QStringLiteral("Переоценка") : QStringLiteral("      ");
    case 8: return r.NewPrim;
    default: return QString();
  }
}

// A row index out of range gives false, the same answer as a refused mark.
bool TMagRePr::MenuDelClick(int row) {
  return row >= 0 && row < Count() && TogglePrhDel(*Row(row));
}

void TMagRePr::MenuReSetClick(int row) {
  if (row >= 0 && row < Count()) ResetPrhRow(*Row(row));
}

bool TMagRePr::IsEdit() const {
  for (int i = 0; i < Count(); ++i)
    if (Row(i)->FlagEdit) return true;
  return false;
}

// The search runs on the text Cell shows, so dates and sums are matched as formatted. Columns 0
// and 7 are not searched. Since `from` is excluded, -1 going down starts at the first row and
// Count() going up starts at the last.
int TMagRePr::FindRow(int col, const QString& text, int from, bool down, bool matchCase) const {
  static const std::set<int> searched{1, 2, 3, 4, 5, 6, 8};
  if (!searched.count(col) || text.isEmpty()) return -1;
  const Qt::CaseSensitivity cs = matchCase ? Qt::CaseSensitive : Qt::CaseInsensitive;
  for (int i = down ? from + 1 : from - 1; i >= 0 && i < Count(); i += down ? 1 : -1)
    if (Cell(i, col).contains(text, cs)) return i;
  return -1;
}

int TMagRePr::Navigate(int row, int kind, bool month) const { return NavigatePrhRows(rows_, row, kind, month); }

}  // namespace lmw
