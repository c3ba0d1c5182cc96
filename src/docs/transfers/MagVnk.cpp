/*
 * Loads the internal transfers of a date range into rows, takes the user's edits beside the stored
 * record of each row and writes the changed rows back. SetData and SaveData pass the journal to
 * the storage object; both load methods send their rows through keepRow and end with putRows,
 * because the day and month navigation relies on the sorted order. FlagEdit decides whether a row
 * is stored, and FlagDel whether storing it means a deletion. TSelNab works apart from the journal
 * and loads or replaces the picker codes of one transfer or invoice.
 */
#include "docs/transfers/MagVnk.h"
#include "docs/transfers/TransferStorage.h"

#include <QDate>
#include <QRegularExpression>
#include <algorithm>
#include <unordered_map>
#include <cmath>

#include "base/Dates.h"
#include "base/Globals.h"
#include "base/NumberText.h"
#include "db/DataMod.h"
#include "db/docs/PickerSets.h"
#include "db/QueryWalk.h"
#include "model/clients/KlientLookup.h"
#include "platform/sys/Clock.h"
#include "store/Documents.h"
#include "store/FileTable.h"
#include "store/lock/FlatStoreLock.h"
#include "store/NamedLists.h"
#include "store/records/RecordsDocs.h"
#include "store/TypedFile.h"
#include "store/records/RecordSpan.h"

namespace lmw {

namespace {

bool rowBefore(const TZagVnk& a, const TZagVnk& b) {
  const int32_t pa = DMYToPackDate(a.Rec.d(), a.Rec.m(), a.Rec.g()), pb = DMYToPackDate(b.Rec.d(), b.Rec.m(), b.Rec.g());
  if (pa != pb) return pa < pb;
  return a.Rec.n() < b.Rec.n();
}

// The day, month and year of a typed date; false when it is no date.
bool parseDate(const QString& text, uint8_t& d, uint8_t& m, uint8_t& y) {
  // Whatever stands between the digits separates the parts, so "5.3.24", "05/03/24" and "5 3 24"
  // each give day 5, month 3 and year 24.
  const QStringList parts = text.split(QRegularExpression(QStringLiteral("[^0-9]+")), Qt::SkipEmptyParts);
  if (parts.size() != 3) return false;
  bool ok1 = false, ok2 = false, ok3 = false;
  const int dd = parts[0].toInt(&ok1), mm = parts[1].toInt(&ok2), yy = parts[2].toInt(&ok3);
  // The year is counted from 2000 and must be 0 to 99, so "05.03.2024" is refused; QDate refuses
  // days that do not exist, such as 30.02.
  if (!ok1 || !ok2 || !ok3 || yy < 0 || yy > 99 || !QDate(2000 + yy, mm, dd).isValid()) return false;
  d = static_cast<uint8_t>(dd);
  m = static_cast<uint8_t>(mm);
  y = static_cast<uint8_t>(yy);
  return true;
}

}  // namespace

bool TMagVnk::Varnet() { return transferStorage().JournalHasPickers(); }

void TMagVnk::SetDefaultRange(TDateTime today) {
  const QDate d = toQDate(today);
  const QDate first(d.year(), d.month(), 1);
  // On 5 March the range starts on 1 February, on 10 March it starts on 1 March; in both cases it
  // ends before 1 April.
  datb = fromQDate(d.day() < 10 ? first.addMonths(-1) : first);
  date = fromQDate(first.addMonths(1));
}

void TMagVnk::keepRow(TZagVnk z) {
  // Two rows of one number are one document: the first stays.
  if (numbers_.insert(z.Rec.n()).second) Rows.push_back(std::move(z));
}

void TMagVnk::putRows() {
  // The kept rows have distinct numbers, so no two are equal in the order
  // and one sort gives what inserting each in its place gave.
  std::sort(Rows.begin(), Rows.end(), rowBefore);
  // The set guards a single load and is of no use once the rows are in place.
  numbers_.clear();
}

void TMagVnk::SetData() {
  Rows.clear();
  // A number left over from an earlier load would make keepRow drop that document from the new
  // one.
  numbers_.clear();
  transferStorage().LoadJournal(*this);
}

void TMagVnk::SetDataSQL() {
  const TDateTime b = std::trunc(datb), e = std::trunc(date);
  {
    TDataMod& dm = DataMod();
    // The flag is read once, so the query chosen and the picker columns read from its rows agree.
    const bool nab = Varnet();
    forEachRow(nab ? dm.SelectRepVnkSumForMagWithNab(b, e) : dm.SelectRepVnkSumForMagNoBuf(b, e), nullptr,
               [&](fb::Query& q) {
                 const Vdok_1 z = TDataMod::FieldsToZagVnk(q);
                 // The second argument is the header's index in the file mode's load; a row from
                 // the database has none and gets 0.
                 TZagVnk row = TZagVnk::CreateNew(z, 0, TDataMod::FieldsToCzg(q), NameKl(z.hp(), false),
                                                  NameKl(z.hi(), false));
                 if (nab) {
                   row.NabCode = q.asInt(QStringLiteral("NABCODE"));
                   row.NabName = q.asText(QStringLiteral("LIST_NAME")).left(50);
                 }
                 keepRow(std::move(row));
               });
  }
  putRows();
}

void TMagVnk::SetDataFile() {
  const Globals& g = globals();
  // Cut to midnight, since a document's date has no time: with a start of 45000.5 a document dated
  // 45000 would be left out.
  const TDateTime b = std::trunc(datb), e = std::trunc(date);
  // Under the store's read lock each document's lines are looked at where
  // the line file's kept mapping shows them (its read window where it
  // cannot be mapped), not copied out a document at a time: the load reads
  // two fields of each 1218-byte line (as the receipts' journal does).
  FlatStoreLockerIfFree lock(FlatLockRead);
  TypedFile<Vdok_1> hz(fileTable().vz_a);
  hz.open();
  {
    TypedFile<Prihod_2> tl(fileTable().vt_a);
    tl.open();  // a missing line file raises, as before
  }
  // All headers are copied out at once, so the header file is closed again before the lines are
  // walked.
  const std::vector<Vdok_1> heads = hz.readMany(0, hz.count());
  hz.close();
  RecordSpan<Prihod_2> tl(fileTable().vt_a);
  Rows.reserve(heads.size());
  for (size_t i = 0; i < heads.size(); ++i) {
    const Vdok_1& z = heads[i];
    // SaveDataFile marks a deleted document by a negative number, so this test also leaves out the
    // deleted ones.
    if (z.n() <= 0) continue;
    const TDateTime d = EncodeDateSafe(z.d(), z.m(), z.g());
    if (d < b || !(d < e)) continue;
    double sum = 0;
    // A document's lines run from bp + 1 to ep, cut at the end of the file. With bp 9 and ep 12
    // they are 10, 11 and 12, but in a file of 12 lines only 10 and 11. When nothing remains the
    // sum stays 0.
    const qint64 last = std::min<qint64>(z.ep(), tl.count() - 1);
    if (z.bp() + 1 <= last) {
      const qint64 n = last - z.bp();
      const auto* run = reinterpret_cast<const Prihod_2*>(tl.view(z.bp() + 1, n));
      // With UseRub a line counts as quantity times price; otherwise the document's rate is
      // applied too, so 2 at 10 with a rate of 1.5 adds 30.
      for (qint64 k = 0; k < n; ++k)
        sum += g.UseRub ? run[k].kol() * run[k].czg() : run[k].kol() * run[k].czg() * z.kurs();
    }
    keepRow(TZagVnk::CreateNew(z, static_cast<int32_t>(i), sum, NameKl(z.hp(), false), NameKl(z.hi(), false)));
  }
  putRows();
}

void TMagVnk::SaveData() { transferStorage().SaveJournal(*this); }

void TMagVnk::SaveDataSQL() {
  const Globals& g = globals();
  const TDateTime now = fromQDateTime(sys::clock().now());
  {
    TDataMod& dm = DataMod();
    for (const TZagVnk& r : Rows) {
      if (!r.FlagEdit) continue;
      const int32_t n = r.Rec.n();
      if (r.FlagDel) {
        if (!r.Rec.f1()) dm.DeleteVnk(std::abs(n));
        continue;
      }
      // The flag marks the row and not the cell, so date, type and note are all sent, changed or
      // not, and the time and operator of this store go with them.
      dm.UpdateVnkDate(QStringLiteral("dat"), n, EncodeDateSafe(r.NewDay, r.NewMonth, r.NewYear));
      dm.UpdateVnkLong(QStringLiteral("prov"), n, r.NewProv);
      dm.UpdateVnkString(QStringLiteral("prim"), n, r.NewPrim);
      dm.UpdateVnkDate(QStringLiteral("s_time"), n, now);
      dm.UpdateVnkLong(QStringLiteral("oper"), n, g.CurOperCode);
    }
  }
}

void TMagVnk::SaveDataFile() {
  const Globals& g = globals();
  const TDateTime now = fromQDateTime(sys::clock().now());
  bool any = false;
  for (const TZagVnk& r : Rows) any = any || r.FlagEdit;
  // Without an edited row the header file is not opened.
  if (!any) return;
  TypedFile<Vdok_1> hz(fileTable().vz_a);
  hz.open();
  // Another workstation may have added headers: the numbers are found again,
  // the headers of each in one pass (an edited row read the file again for
  // each), the first still of its number taking the edit.
  std::unordered_map<int32_t, std::vector<qint64>> ofNumber;
  {
    const std::vector<Vdok_1> heads = hz.readMany(0, hz.count());
    for (size_t i = 0; i < heads.size(); ++i) ofNumber[heads[i].n()].push_back(qint64(i));
  }
  for (const TZagVnk& r : Rows) {
    if (!r.FlagEdit) continue;
    const auto at = ofNumber.find(r.Rec.n());
    // An edited row whose number is no longer in the file is passed over.
    if (at == ofNumber.end()) continue;
    for (const qint64 i : at->second) {
      Vdok_1 z = hz.read(i);
      if (z.n() != r.Rec.n()) continue;  // marked deleted by an earlier row
      // Deletion turns the number negative, 125 into -125, and leaves the record where it is, so
      // no other header changes its index. The test for a positive number keeps a second pass from
      // turning it back.
      if (r.FlagDel && !z.f1() && z.n() > 0) z.setN(-z.n());
      z.setD(r.NewDay);
      z.setM(r.NewMonth);
      z.setG(r.NewYear);
      z.setProv(r.NewProv);
      // The record gets at most the first 41 characters, while the row in memory keeps the whole
      // text until it is loaded again.
      z.setPrim(r.NewPrim.left(41));
      z.setS_time(now);
      z.setOper(static_cast<uint8_t>(g.CurOperCode));
      hz.write(i, z);
      break;
    }
  }
  hz.close();
}

void TMagVnk::Refresh() {
  // One write lock spans both steps, so no other holder of it gets in between. The store has to
  // come first, because SetData clears the rows together with their edits.
  FlatStoreLocker lock(FlatLockWrite);
  SaveData();
  SetData();
}

bool TMagVnk::IsEdit() const {
  return std::any_of(Rows.begin(), Rows.end(), [](const TZagVnk& r) { return r.FlagEdit; });
}

void TMagVnk::InGrid(int col, size_t row, const QString& text) {
  if (row >= Rows.size()) return;
  TZagVnk& r = Rows[row];
  if (col == 2) {
    uint8_t d = 0, m = 0, y = 0;
    if (!parseDate(text, d, m, y)) return;  // the old date stays
    r.NewDay = d;
    r.NewMonth = m;
    r.NewYear = y;
    // The flag is raised here but not lowered when the stored date is typed again, as another cell
    // of the row may hold a change. MenuReSet lowers it.
    if (d != r.Rec.d() || m != r.Rec.m() || y != r.Rec.g()) r.FlagEdit = true;
  } else if (col == 6) {
    bool ok = false;
    const int v = text.trimmed().toInt(&ok);
    // NewProv is a single byte: 256 would turn into 0, so a number outside 0 to 255 leaves the old
    // value.
    if (!ok || v < 0 || v > 255) return;
    r.NewProv = static_cast<uint8_t>(v);
    if (r.NewProv != r.Rec.prov()) r.FlagEdit = true;
  } else if (col == 8) {
    r.NewPrim = text;
    if (r.NewPrim != r.Rec.prim()) r.FlagEdit = true;
  }
}

bool TMagVnk::CanDel(size_t row) const { return row < Rows.size() && !Rows[row].Rec.f1(); }

void TMagVnk::MenuDel(size_t row) {
  if (!CanDel(row)) return;
  // A second call takes the mark off again, yet the row stays flagged as edited and is stored like
  // any other edit.
  Rows[row].FlagDel = !Rows[row].FlagDel;
  Rows[row].FlagEdit = true;
}

void TMagVnk::MenuReSet(size_t row) {
  if (row >= Rows.size()) return;
  TZagVnk& r = Rows[row];
  r.FlagEdit = false;
  r.NewDay = r.Rec.d();
  r.NewMonth = r.Rec.m();
  r.NewYear = r.Rec.g();
  r.NewProv = r.Rec.prov();
  r.NewPrim = r.Rec.prim();
}

namespace {
int keyOf(const TZagVnk& r, bool month) { return month ? r.Rec.m() : r.Rec.d(); }
}  // namespace

// Walks up to the nearest row with another value and returns the row below it. For the days 3, 3,
// 5, 5, 5 and the cursor on row 4 that is row 2.
size_t TMagVnk::begin(size_t cur, bool month) const {
  if (cur >= Rows.size()) return cur;
  const int v = keyOf(Rows[cur], month);
  // The test comes before the decrement, so the unsigned index ends at 0 and does not wrap.
  for (size_t i = cur; i-- > 0;)
    if (keyOf(Rows[i], month) != v) return i + 1;
  return cur;  // every row above has the same value
}

// Goes to the start of the run above, not to its last row: for the days 3, 3, 5, 5, 5 row 4 leads
// to row 0. In the first run the cursor stays.
size_t TMagVnk::prev(size_t cur, bool month) const {
  if (cur >= Rows.size()) return cur;
  const int v = keyOf(Rows[cur], month);
  for (size_t i = cur; i-- > 0;)
    if (keyOf(Rows[i], month) != v) return begin(i, month);
  return cur;
}

// Returns the first row of the next run, or the cursor's own row when it is in the last one.
size_t TMagVnk::next(size_t cur, bool month) const {
  if (cur >= Rows.size()) return cur;
  const int v = keyOf(Rows[cur], month);
  for (size_t i = cur + 1; i < Rows.size(); ++i)
    if (keyOf(Rows[i], month) != v) return i;
  return cur;
}

QStringList TMagVnk::Headers() const {
  // The titles stand in the order of the column numbers in CellText; the one added below belongs
  // to column 9.
  QStringList h = {QString(),
                   QStringLiteral("Номер"),
                   QStringLiteral("Дата"),
                   QStringLiteral("   Получил"),
                   QStringLiteral("      Сдал"),
                   QStringLiteral("  Сумма"),
                   QStringLiteral("Тип"),
                   QStringLiteral("Статус"),
                   QStringLiteral("   Примечание")};
  if (Varnet()) h << QStringLiteral("Ответственный за набор");
  return h;
}

QString TMagVnk::CellText(int col, size_t row) const {
  if (row >= Rows.size()) return {};
  const TZagVnk& r = Rows[row];
  switch (col) {
    case 0: return r.FlagEdit ? QStringLiteral(" > ") : QStringLiteral("   ");
    case 1: return QString::number(r.Rec.n()).rightJustified(5);
    case 2: return DMYToStr(r.NewDay, r.NewMonth, r.NewYear);
    case 3: return r.StPl;
    case 4: return r.StSd;
    case 5: return FmtKolType(15, 2, QStringLiteral("n"), r.Sum);
    case 6: return QString::number(r.NewProv).rightJustified(5);
    // Blank until f1 is set. After that, equal codes in hi and hp make the document a revaluation
    // and different ones a transfer.
    case 7:
      if (!r.Rec.f1()) return QString(6, QLatin1Char(' '));
      return r.Rec.hi() == r.Rec.hp() ? QStringLiteral("Переоценка") : QStringLiteral("Перемещение");
    case 8: return r.NewPrim;
    case 9: return r.NabName;
    default: return {};
  }
}

int TMagVnk::RowColor(size_t row) const {
  if (row >= Rows.size()) return 0;
  // MenuDel raises both flags, so the deletion mark has to be tested before the change.
  if (Rows[row].FlagDel) return 1;
  return Rows[row].FlagEdit ? 2 : 0;
}

// Codes count from 1: code 1 is entry 0 of the list, and 0 or 201 gives an empty name.
QString NabName(int32_t code) {
  return code >= 1 && code <= 200 ? namedLists().NabNames[static_cast<size_t>(code - 1)].Name().trimmed() : QString();
}

void TMagVnk::ReadNab(size_t row) {
  if (row >= Rows.size()) return;
  TZagVnk& r = Rows[row];
  // Position 1 and kind 2, the same pair TSelNab::Load asks for when the document is a transfer.
  r.NabCode = DataMod().SelectNabCode(r.Rec.n(), 1, 2);
  r.NabName = NabName(r.NabCode);
}

// ---- Pickers ----

void TSelNab::SetRec(Naklad_1& rec) {
  // Only the address is kept, so the header must outlive the use of this object: DocNom reads it
  // and Save writes to it.
  SelRec = &rec;
  SelDocCode = 1;
}

void TSelNab::SetVnk(int32_t docNom) {
  SelDocNom = docNom;
  SelDocCode = 2;
}

// The invoice's number is read from the header at each call, so a number given to it after SetRec
// is the one used.
int32_t TSelNab::DocNom() const { return SelDocCode == 1 && SelRec ? SelRec->n() : SelDocNom; }

std::vector<std::pair<int32_t, QString>> TSelNab::Pickers() {
  std::vector<std::pair<int32_t, QString>> out;
  const TGrupNameList& l = namedLists().NabNames;
  for (size_t i = 0; i < l.size(); ++i) {
    const QString name = l[i].Name().trimmed();
    if (l[i].Nom() < 1 || name.isEmpty() || name.contains(QStringLiteral("[М]"))) continue;
    // The code is the place in the list plus one, not Nom, so it agrees with NabName and an entry
    // left out does not shift the codes after it.
    out.push_back({static_cast<int32_t>(i + 1), name});
  }
  return out;
}

void TSelNab::Load() {
  Codes.fill(0);
  const auto offered = Pickers();
  const auto isOffered = [&](int32_t c) {
    return std::any_of(offered.begin(), offered.end(), [c](const auto& p) { return p.first == c; });
  };
  // A transfer fills the first position only; the other three keep the 0 set above.
  const int n = SelDocCode == 2 ? 1 : 4;
  for (int k = 0; k < n; ++k) {
    const int32_t c = DataMod().SelectNabCode(DocNom(), k + 1, SelDocCode);
    Codes[static_cast<size_t>(k)] = isOffered(c) ? c : 0;
  }
}

QString TSelNab::LastError() { return DataMod().lastError(); }

bool TSelNab::Save() {
  std::vector<int32_t> codes;
  if (SelDocCode == 2)
    codes = {Codes[0]};
  else
    codes.assign(Codes.begin(), Codes.end());
  if (!ReplaceNabor(DataMod(), DocNom(), SelDocCode, codes)) return false;
  // The header in memory changes only after the database has taken the codes, so a refused Save
  // leaves it as it was. It carries the first position alone, with the present time, or 0 when no
  // picker is set.
  if (SelDocCode == 1 && SelRec) {
    SelRec->setSt_1(static_cast<uint8_t>(Codes[0]));
    SelRec->setTst_1(Codes[0] != 0 ? fromQDateTime(sys::clock().now()) : 0);
  }
  return true;
}

}  // namespace lmw
