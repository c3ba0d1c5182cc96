/*
 * Keeps the journal of receipt headers: loads it, shows it as grid text, takes edits and saves
 * them. SetData empties the list and has the receipt storage load it, from flat files or by a
 * query; both loads filter with passes and put rows in through add, which keeps one row for each
 * number. Edits go into the New fields of a row and raise its FlagEdit, while Rec stays as loaded.
 * SaveData does nothing until some row has that flag, and the saves write flagged rows only, then
 * clear it.
 */
#include "docs/receipts/MagPrh.h"
#include "docs/receipts/ReceiptStorage.h"

#include <algorithm>
#include <optional>
#include <unordered_map>
#include <vector>

#include "base/Dates.h"
#include "base/Globals.h"
#include "base/NumberText.h"
#include "base/SmallProcs.h"
#include "clients/KlCondOnce.h"
#include "clients/KlientDir.h"
#include "common/StGCollect.h"
#include "common/StGCollectBlock.h"
#include "db/dm/Docs.h"
#include "db/dm/Journals.h"
#include "docs/receipts/Prh.h"
#include "model/clients/KlientLookup.h"
#include "model/journals/OperList.h"
#include "platform/fb/Query.h"
#include "shell/ParamRec.h"
#include "store/FileTable.h"
#include "store/TypedFile.h"
#include "store/lock/FlatStoreLock.h"
#include "store/records/RecordSpan.h"

namespace lmw {

namespace {

TDateTime magPrhDayOf(const Prihod_1& z) { return EncodeDateSafe(z.d(), z.m(), z.g()); }
// Decides whether a load works out sums: everyone gets them unless FlagVideoS is set, and then the
// user needs right 31. Without it the sums stay 0.
bool right31() { return !globals().FlagVideoS || operList().IsDopRight(31, false); }
QString num5(int32_t v) { return QStringLiteral("%1").arg(v, 5); }
QString magPrhDateText(TDateTime d) { return d > 0 ? DateToShortStr(d) : QString(); }

}  // namespace

// Writes the edited rows back over their headers in place. The number ties a row to its header,
// not the position kept at load time.
void SavePrhRowsToFile(const StoreFile& headers, TStGCollect& rows) {
  bool any = false;
  // Looks for an edit before opening anything, so an unchanged list costs no file access.
  for (int i = 0; i < rows.Count() && !any; ++i) any = rows.As<TZagPrh>(i)->FlagEdit;
  if (!any) return;
  TypedFile<Prihod_1> hz(headers);
  hz.open();
  std::vector<Prihod_1> all = hz.readMany(0, hz.count());
  // The headers of each number in file order, so that an edited row looks
  // at its number's headers only (it looked through all of them).
  std::unordered_map<int32_t, std::vector<size_t>> ofNumber;
  for (size_t k = 0; k < all.size(); ++k) ofNumber[all[k].n()].push_back(k);
  for (int i = 0; i < rows.Count(); ++i) {
    TZagPrh& r = *rows.As<TZagPrh>(i);
    if (!r.FlagEdit) continue;
    const auto at = ofNumber.find(r.Rec.n());
    if (at != ofNumber.end())
      for (const size_t k : at->second) {
        // Starts from the header as the file has it now, so fields the journal does not edit keep
        // their current values.
        Prihod_1 z = all[k];
        if (z.n() != r.Rec.n()) continue;  // marked deleted by an earlier row
        // Deletion keeps the record and turns its number negative: 125 becomes -125, and the file
        // load passes over numbers of 0 or less. The f1 test uses the header just read from the
        // file, not the list's older copy, and the sign test keeps a second turn from restoring
        // it.
        if (r.FlagDel && !z.f1() && z.n() > 0) z.setN(-z.n());
        z.setProv(r.NewProv);
        // The file takes at most 46 characters of the note, though the grid accepts 255.
        z.setPrim(r.NewPrim.left(46));
        z.setDop_sf_n(r.NewNSF);
        z.setDop_nk_n(r.NewNNK);
        z.setSf_time(r.NewDSF);
        z.setKurs(r.NewKurs);
        z.setPtime(r.NewPTime);
        hz.write(static_cast<qint64>(k), z);
        // The copy in memory follows the file, so a later row with the same number meets the
        // changed header and not the old one.
        all[k] = z;
        // Only the first header that still has the number is changed.
        break;
      }
    // Cleared row by row: if a write raises, the rows not yet written are still marked as edited.
    r.FlagEdit = false;
  }
  hz.close();
}

bool TogglePrhDel(TZagPrh& r) {
  // A header with f1 set cannot be marked for deletion, and the false return tells the caller that
  // nothing changed.
  if (r.Rec.f1()) return false;
  r.FlagDel = !r.FlagDel;
  // Raised on both turns, so a mark set and taken back still counts as an edit and the row is
  // written again with its values.
  r.FlagEdit = true;
  return true;
}

void ResetPrhRow(TZagPrh& r) {
  r.FlagEdit = false;
  r.NewProv = r.Rec.prov();
  r.NewPrim = r.Rec.prim();
}

// Moves by groups of neighbouring rows with the same day, or month. With days 1, 1, 2, 2, 3 and
// row 3, kind 0 gives row 2, a negative kind row 0 and a positive one row 4. Where there is no
// such group the row itself comes back.
int NavigatePrhRows(const TStGCollect& rows, int row, int kind, bool month) {
  if (row < 0 || row >= rows.Count()) return row;
  const auto key = [&](int i) { return month ? rows.As<TZagPrh>(i)->Rec.m() : rows.As<TZagPrh>(i)->Rec.d(); };
  const auto groupStart = [&](int i) {
    while (i > 0 && key(i - 1) == key(i)) --i;
    return i;
  };
  if (kind == 0) return groupStart(row);
  if (kind < 0) {
    const int start = groupStart(row);
    return start > 0 ? groupStart(start - 1) : row;
  }
  for (int i = row + 1; i < rows.Count(); ++i)
    if (key(i) != key(row)) return i;
  return row;
}

TMagPrh::TMagPrh(TStGCollect& rows) : rows_(rows) {
  // By date, then by number; a second header of one number is not added.
  rows_.BindCompare<TZagPrh>([](const TZagPrh& a, const TZagPrh& b) {
    // The number is compared before the date, so two headers of one number count as equal even
    // when their dates differ.
    if (a.Rec.n() == b.Rec.n()) return 0;
    const int32_t da = DMYToPackDate(a.Rec.d(), a.Rec.m(), a.Rec.g()), db = DMYToPackDate(b.Rec.d(), b.Rec.m(), b.Rec.g());
    if (da != db) return da < db ? -1 : 1;
    return a.Rec.n() < b.Rec.n() ? -1 : 1;
  });
}

void TMagPrh::DefaultPeriod(const QDate& today) {
  QDate b(today.year(), today.month(), 1);
  // During the first nine days the previous month is shown too: on 5 March the period starts on 1
  // February, on 10 March on 1 March.
  if (today.day() < 10) b = b.addMonths(-1);
  datb = fromQDate(b);
  // The end is the first day of next month and is itself outside the period, as the load drops
  // dates equal to it.
  date = fromQDate(QDate(today.year(), today.month(), 1).addMonths(1));
}

void TMagPrh::TakeReportClient() {
  const int32_t k = CurParamRec().k;
  // Codes up to 1000 are not taken as a client and give -1. The choice takes effect at the next
  // SetData.
  SelKl = k > 1000 ? k : -1;
}

TZagPrh* TMagPrh::Row(int i) const { return rows_.As<TZagPrh>(i); }
int TMagPrh::Count() const { return rows_.Count(); }
// Headings always returns 14 names; without marking the last one is simply left unused.
int TMagPrh::ColCount() const { return globals().UseMark ? 14 : 13; }

QStringList TMagPrh::Headings() {
  return {QString(),
          QStringLiteral("Номер"),
          QStringLiteral("Дата"),
          QStringLiteral("  Учетный счет"),
          QStringLiteral("     Поставщик"),
          QStringLiteral("  Сумма"),
          QStringLiteral("Тип"),
          QStringLiteral("Статус"),
          QStringLiteral("    Примечание"),
          QStringLiteral("Номер счет-фактуры"),
          QStringLiteral("Дата счет-фактуры"),
          QStringLiteral("Номер накладной"),
          QStringLiteral("Дата оплаты"),
          QStringLiteral("Маркировка")};
}

// Holds the tests both loads share. Period and organisation are not among them: the file load
// checks those itself and the query gets them as parameters.
bool TMagPrh::passes(const Prihod_1& z, const KlCondOnce& klPasses) const {
  // The account's right from the directory's buffer, as the invoices'
  // journal takes it: a card read for every header cost a file's opening.
  if (globals().UserRep && !operList().IsAccessR(KlientDir().RightKl(z.h()), z.h(), false)) return false;
  if (!klPasses(z.k_p())) return false;
  // An account of -1 lets every account through.
  return SelSh == -1 || z.h() == SelSh;
}

void TMagPrh::add(const Prihod_1& z, int32_t pos, double sum, bool m1, bool m2, bool m3, TStGBlock<TZagPrh>* block) {
  // Tested before the number is taken, so an unmarked header does not block a marked one with the
  // same number.
  if (globals().UseMark && OnlyMarked && !m1 && !m2 && !m3) return;
  // A number is listed once, the first header of it kept, whichever rows
  // a sorted search would have passed on its way.
  if (!taken_.take(z.n())) return;
  const auto make = [&] {
    return TZagPrh::CreateNew(z, pos, sum, NameKl(z.h(), false), NameKl(z.k_p(), false), m1, m2, m3);
  };
  // A row made in the block uses the memory reserved for the load; the query load passes no block
  // and gets each row from the heap.
  TStGItem row = block ? block->Make(make) : TStGItem(std::make_unique<TZagPrh>(make()));
  // Headers mostly come in date order: one after the last row goes on the
  // end without a search.
  const int last = rows_.Count() - 1;
  // Strictly less is required: a header dated before the last row falls through to the sorted
  // insert.
  if (last >= 0 && rows_.Compare(rows_.At(last), row.get()) < 0) {
    rows_.AtInsert(last + 1, std::move(row));
    return;
  }
  rows_.Insert(std::move(row));
}

void TMagPrh::SetData() {
  rows_.FreeAll();
  // Must be emptied along with the rows; numbers left from the last load would keep their headers
  // out of this one.
  taken_.clear();
  // The end of progress is told from a destructor, so it is also told when the load raises.
  struct ProgressEnd {
    const std::function<void()>& end;
    ~ProgressEnd() {
      if (end) end();
    }
  } progressEnd{onProgressEnd};
  if (onProgress) onProgress(0);
  receiptStorage().LoadJournal(*this);
  ItSumZ = 0;
  LabInfo.clear();
  if (globals().ConfigCode == QStringLiteral("Delgor")) {
    for (int i = 0; i < Count(); ++i)
      if (Row(i)->Rec.f1()) ItSumZ += Row(i)->Sum;
    LabInfo = QStringLiteral("Итого : ") + FmtKolNZero(1, 2, QStringLiteral("- "), false, ItSumZ);
  }
}

void TMagPrh::setDataFile() {
  const Globals& g = globals();
  // Under the store's read lock both files are looked at where the page
  // cache holds them, through their kept mappings: the load reads three
  // fields of each 1218-byte line, and a copy of the whole line file cost
  // more than all the rest of the load. Where a file cannot be mapped it is
  // read through its read window (records are their bytes only).
  FlatStoreLockerIfFree lock(FlatLockRead);
  bool lines = false;
  {
    // Opened here just to learn whether the files can be. Without the header file the list stays
    // empty; without the line file headers are still listed, with sum 0 and no marks.
    TypedFile<Prihod_1> hz(fileTable().pz_a);
    TypedFile<Prihod_2> tl(fileTable().pt_a);
    if (!hz.tryOpen()) return;
    lines = tl.tryOpen();
  }
  RecordSpan<Prihod_1> hz(fileTable().pz_a);
  std::optional<RecordSpan<Prihod_2>> tl;
  if (lines) tl.emplace(fileTable().pt_a);
  const bool sums = right31();
  const KlCondOnce klPasses = KlCondOnce::group(SelKl);  // a supplier's receipts come many times
  const qint64 count = hz.count();
  rows_.SetCapacity(static_cast<int>(count));
  // The rows in one block the list keeps: a reload fills the memory the
  // last load had, and a load asks the heap once instead of once a row.
  TStGBlock<TZagPrh> block(size_t(count), &rows_);
  constexpr qint64 kBlock = 1000;
  for (qint64 first = 0; first < count; first += kBlock) {
    // Told in percent once per block: with 2500 headers the calls give 0, 40 and 80. An empty file
    // never enters the loop, so count is not 0 here.
    if (onProgress) onProgress(static_cast<int>(first * 100 / count));
    const qint64 inBlock = std::min(kBlock, count - first);
    const auto* heads = reinterpret_cast<const Prihod_1*>(hz.view(first, inBlock));
    for (qint64 j = 0; j < inBlock; ++j) {
      const Prihod_1& z = heads[j];
      if (z.n() <= 0) continue;
      const TDateTime d = magPrhDayOf(z);
      // The period includes datb and leaves out date, so adjoining periods never show one header
      // twice.
      if (d < datb || d >= date) continue;
      // 1000 stands for every organisation.
      if (SelOrg != 1000 && z.org_code() != SelOrg) continue;
      if (!passes(z, klPasses)) continue;
      double sum = 0;
      bool m[4] = {false, false, false, false};
      // The cheap header tests come first, so lines are read only for headers that will be offered
      // to the list.
      if (tl && z.ep() > z.bp()) {
        // Line prices are multiplied by the header's kurs unless UseRub is set.
        const double rate = g.UseRub ? 1.0 : z.kurs();
        const qint64 n = qint64(z.ep()) - z.bp();
        // The lines of a header run from record bp + 1 to ep: bp 10 and ep 13 mean the three
        // records 11, 12 and 13.
        const auto* run = reinterpret_cast<const Prihod_2*>(tl->view(qint64(z.bp()) + 1, n));
        // Only the quantity, the price and the marking kind are read: each
        // line asks ahead for those bytes of the line some way on.
        for (qint64 k = 0; k < n; ++k) {
          prefetchFields(run + k, LinesInPlace::kAhead, 251, 285);
          prefetchFields(run + k, LinesInPlace::kAhead, 493, 494);
          const Prihod_2& t = run[k];
          if (sums) sum += t.kol() * t.cz() * rate;
          // The kind is used as the index, so the range test also guards the array; m[0] is never
          // set. One header can have several kinds.
          if (t.art3() >= 1 && t.art3() <= 3) m[t.art3()] = true;
        }
      }
      // The record number in the whole file, not in the block: the sixth header of the third block
      // is 2000 + 5 = 2005.
      add(z, static_cast<int32_t>(first + j), sum, m[1], m[2], m[3], &block);
    }
  }
}

void TMagPrh::setDataSql() {
  const Globals& g = globals();
  TDmJournals& dm = DataModJournals();
  const bool sums = right31();
  const KlCondOnce klPasses = KlCondOnce::group(SelKl);
  try {
    fb::Query* q = g.UseMark ? dm.SelectRepPrhSumForMagWithMark(datb, date, SelOrg)
                             : dm.SelectRepPrhSumForMag(datb, date, SelOrg);
    if (!q) return;
    if (onProgress) onProgress(10);
    for (q->open(); !q->eof(); q->next()) {
      const Prihod_1 z = TDmDocs::FieldsToZagPrh(*q);
      if (!passes(z, klPasses)) continue;
      bool m1 = false, m2 = false, m3 = false;
      if (g.UseMark && q->hasField(QStringLiteral("MARK")) && !q->isNull(QStringLiteral("MARK"))) {
        const QString mark = q->asText(QStringLiteral("MARK"));
        // The field may name several kinds in one text: "13" sets the first and third flags.
        m1 = mark.contains(QLatin1Char('1'));
        m2 = mark.contains(QLatin1Char('2'));
        m3 = mark.contains(QLatin1Char('3'));
      }
      // The position is 0, as a row from the database has no record number in a file.
      add(z, 0, sums ? TDmDocs::FieldsToCz(*q) : 0, m1, m2, m3);
    }
    q->close(true);  // ends the read snapshot: the next refresh sees what was saved since
  } catch (const std::exception&) {
    // Rows read before the failure go too, so a part of the journal is not taken for the whole.
    rows_.FreeAll();  // a failed query gives an empty list
  }
}

void TMagPrh::SaveData() {
  if (!IsEdit()) return;
  receiptStorage().SaveJournal(*this);
}

void TMagPrh::SaveDataSQL() {
  {
    TDmDocs& dm = DataModDocs();
    for (int i = 0; i < Count(); ++i) {
      TZagPrh& r = *Row(i);
      if (!r.FlagEdit) continue;
      const int32_t n = r.Rec.n();
      if (r.FlagDel) {
        // A header with f1 set is not deleted even if its row carries the mark.
        if (!r.Rec.f1()) dm.DeletePrh(n);
      } else {
        // Each field is sent by its own call, changed or not, because the row knows only that it
        // was edited and not where.
        dm.UpdatePrhLong(QStringLiteral("prov"), n, r.NewProv);
        dm.UpdatePrhString(QStringLiteral("prim"), n, r.NewPrim);
        dm.UpdatePrhLong(QStringLiteral("dop_sf_n"), n, r.NewNSF);
        dm.UpdatePrhLong(QStringLiteral("dop_nk_n"), n, r.NewNNK);
        dm.UpdatePrhDate(QStringLiteral("sf_time"), n, r.NewDSF);
        dm.UpdatePrhDate(QStringLiteral("ptime"), n, r.NewPTime);
      }
      // Comes after the calls for the row, so if one raises, the row stays marked and the next
      // save tries it again.
      r.FlagEdit = false;
    }
  }
}

void TMagPrh::SaveDataFile() { SavePrhRowsToFile(fileTable().pz_a, rows_); }

QString TMagPrh::Cell(int row, int col) const {
  if (row < 0 || row >= Count()) return QString();
  const TZagPrh& r = *Row(row);
  switch (col) {
    case 0: return r.FlagEdit ? QStringLiteral(" > ") : QStringLiteral("   ");
    case 1: return num5(r.Rec.n());
    case 2: return DMYToStr(r.Rec.d(), r.Rec.m(), r.Rec.g());
    case 3: return r.StPl;
    case 4: return r.StSd;
    case 5: return FmtNumN(15, 2, r.Sum);
    // Columns that can be edited show the New values and the rest show Rec, so a typed value is
    // visible before it is saved.
    case 6: return num5(r.NewProv);
    case 7: return r.Rec.f1() ? QStringLiteral("Приход") : QStringLiteral("      ");
    case 8: return r.NewPrim;
    case 9: return r.NewNSF < 1 ? QString() : num5(r.NewNSF);
    case 10: return magPrhDateText(r.NewDSF);
    case 11: return r.NewNNK < 1 ? QString() : num5(r.NewNNK);
    case 12: return DateToShortStr(r.NewPTime);
    case 13:
      if (!globals().UseMark) return QString();
      // One kind is shown even if a header has several, the third before the second and the second
      // before the first: flags 1 and 3 give the text of 3.
      return r.FlagM3 ? QStringLiteral("вода ")
             : r.FlagM2 ? QStringLiteral("молоко ")
             : r.FlagM1 ? QStringLiteral("табак ")
                        : QString();
    default: return QString();
  }
}

void TMagPrh::InGrid(int col, int row, const QString& text) {
  if (row < 0 || row >= Count()) return;
  TZagPrh& r = *Row(row);
  const Prihod_1& z = r.Rec;
  int32_t err = 0, v = 0;
  TDateTime d = 0;
  switch (col) {
    case 6:
      StrToIntErr(text.trimmed(), v, err);
      // NewProv is one byte, so 256 would turn into 0 in the cast below; such input is refused and
      // the old value stays.
      if (err != 0 || v < 0 || v > 255) return;
      r.NewProv = static_cast<uint8_t>(v);
      // The flag is only ever raised here: typing the saved value back does not take away an
      // earlier mark.
      if (v != z.prov()) r.FlagEdit = true;
      break;
    case 8:
      r.NewPrim = text.left(255);
      if (r.NewPrim != z.prim()) r.FlagEdit = true;
      break;
    case 9:
    case 11:
      StrToIntErr(text.trimmed(), v, err);
      if (err != 0) return;
      (col == 9 ? r.NewNSF : r.NewNNK) = v;
      if (v != (col == 9 ? z.dop_sf_n() : z.dop_nk_n())) r.FlagEdit = true;
      break;
    case 10:
    case 12:
      // Text that cannot be read as a date returns before anything is stored.
      if (!PrhReadDate(text, d)) return;
      (col == 10 ? r.NewDSF : r.NewPTime) = d;
      if (d != (col == 10 ? z.sf_time() : z.ptime())) r.FlagEdit = true;
      break;
    default: break;
  }
}

bool TMagPrh::MenuDelClick(int row) {
  return row >= 0 && row < Count() && TogglePrhDel(*Row(row));
}

void TMagPrh::MenuReSetClick(int row) {
  if (row >= 0 && row < Count()) ResetPrhRow(*Row(row));
}

void TMagPrh::MenuDelCellClick(int row, int col) {
  if (col != 10 || row < 0 || row >= Count()) return;
  TZagPrh& r = *Row(row);
  r.NewDSF = 0;
  // Clearing a date that was never saved changes nothing by itself; if one was typed before,
  // InGrid has already raised the flag.
  if (r.Rec.sf_time() > 0) r.FlagEdit = true;
}

bool TMagPrh::IsEdit() const {
  for (int i = 0; i < Count(); ++i)
    if (Row(i)->FlagEdit) return true;
  return false;
}

int TMagPrh::FindRow(int col, const QString& text, int from, bool down, bool matchCase) const {
  if (text.isEmpty()) return -1;
  const Qt::CaseSensitivity cs = matchCase ? Qt::CaseSensitive : Qt::CaseInsensitive;
  // The search starts beside the given row and not on it, so repeating it with the row found moves
  // on. From -1 downwards covers the whole list; there is no wrap at either end.
  for (int i = down ? from + 1 : from - 1; i >= 0 && i < Count(); i += down ? 1 : -1) {
    QString t;
    // Columns outside this choice leave the text empty and so never match, giving -1.
    if ((col >= 1 && col <= 6) || col == 8)
      t = Cell(i, col);
    else if (col == 9)
      t = QStringLiteral("%1").arg(Row(i)->NewNSF, 7);
    if (!t.isEmpty() && t.contains(text, cs)) return i;
  }
  return -1;
}

int TMagPrh::Navigate(int row, int kind, bool month) const { return NavigatePrhRows(rows_, row, kind, month); }

QString TMagPrh::PrintInfo(const QString& from, const QString& to, const QString& account, const QString& org) const {
  // The "c" is the Latin letter, as the printed journals always had it.
  return QStringLiteral("Журнал приходных накладных c ") + from + QStringLiteral(" до ") + to + QLatin1Char('\r') +
         QStringLiteral("учетный счет: ") + account + QLatin1Char('\r') + QStringLiteral("организация: ") + org +
         QLatin1Char('\r');
}

std::vector<QStringList> TMagPrh::PrintTable() const {
  // These are column numbers of Headings and Cell alike, so one list picks both the head and the
  // values, and the two cannot get out of step.
  std::vector<int> cols = {1, 2, 3, 4, 5, 7};
  if (globals().UseMark) cols.push_back(13);
  std::vector<QStringList> t;
  const QStringList h = Headings();
  QStringList head;
  for (int c : cols) head << h[c];
  // The headings are the first row of the result, so an empty journal still gives one row.
  t.push_back(head);
  for (int i = 0; i < Count(); ++i) {
    QStringList r;
    for (int c : cols) r << Cell(i, c);
    t.push_back(r);
  }
  return t;
}

}  // namespace lmw
