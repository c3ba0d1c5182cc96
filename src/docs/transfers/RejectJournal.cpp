/*
 * Keeps the journal of rejected goods: it loads the records of a period through the filters into
 * Items, adds up their amounts and stores an edit of a row at once. The calls that touch the store
 * go through rejectStorage, and the SQL and File methods are the two ways of doing that work.
 * Items is held in order of date, number and name, so a row index is good only until the next load
 * or split. Employees is a second list with its own load and save, kept in the database or in a
 * text file.
 */
#include "docs/transfers/RejectJournal.h"
#include "docs/transfers/RejectStorage.h"

#include <QDate>
#include <QFile>
#include <algorithm>
#include <cmath>

#include "base/text/CodePage.h"
#include "base/Globals.h"
#include "base/NumberText.h"
#include "base/text/StrUtils.h"
#include "clients/KlCondOnce.h"
#include "clients/KlientDir.h"
#include "common/Utilities.h"
#include "db/dm/Trade.h"
#include "db/QueryWalk.h"
#include "model/clients/KlientLookup.h"
#include "platform/fs/IoError.h"
#include "store/FileTable.h"
#include "store/lock/FlatStoreLock.h"
#include "store/NamedLists.h"
#include "store/TypedFile.h"

namespace lmw {

namespace {

// The lowest code AddDL gives out, and the code of a group in the employees' file that has only
// its end mark.
constexpr int32_t kFirstEmployee = 30000;

bool before(const TRecReject& a, const TRecReject& b) {
  if (a.DocDat() != b.DocDat()) return a.DocDat() < b.DocDat();
  if (a.DocNom() != b.DocNom()) return a.DocNom() < b.DocNom();
  // Names are compared by their cp1251 bytes, which is not the Unicode order: ё (0xB8) comes
  // before А (0xC0).
  return cp::toCp1251(a.Name()) < cp::toCp1251(b.Name());
}

QString dateText(TDateTime t) { return toQDate(t).toString(QStringLiteral("dd.MM.yyyy")); }
QString groupName(int32_t gr) {
  // Group codes count from 1: code 1 is entry 0, and a code outside 1 to 200 gives an empty name.
  return gr >= 1 && gr <= 200 ? namedLists().GrupNames[static_cast<size_t>(gr - 1)].Name().trimmed() : QString();
}
QString clientText(int32_t code) { return QString::number(code) + QLatin1Char(' ') + NameKl(code, false).trimmed(); }
// Left-aligned, padded or cut to w.
QString rejectJournalCell(const QString& s, int w) { return s.left(w).leftJustified(w); }

void writeText(const QString& path, const QStringList& lines) {
  QFile f(path);
  if (!f.open(QIODevice::WriteOnly | QIODevice::Truncate))
    throw fs::IoError(QStringLiteral("Не удалось создать файл ") + path, path, 0);
  // The text is put together first and written in one call, so a single comparison of sizes shows
  // a short write.
  QByteArray all;
  for (const QString& l : lines) all += cp::toCp1251(l) + "\r\n";
  if (f.write(all) != all.size()) throw fs::IoError(QStringLiteral("Не удалось записать файл ") + path, path, 0);
}

}  // namespace

QString TRejectJournal::ReasonText(int code, bool printed) {
  if (code == 1) return printed ? QStringLiteral("товавный вид") : QStringLiteral("товарный вид");
  if (code == 2) return QStringLiteral("срок реализации");
  return {};
}

QString TRejectJournal::ArticleText(int code, bool printed) {
  switch (code) {
    case 1: return QStringLiteral("магазин");
    case 2: return QStringLiteral("утилизация");
    case 3: return QStringLiteral("фасовка макароны");
    // The printed list gets a dash where the screen leaves the cell empty.
    default: return printed ? QStringLiteral("-") : QString();
  }
}

QString TRejectJournal::StatusText(int code, bool printed) {
  if (code == 1) return QStringLiteral("Исполнено");
  return printed ? QStringLiteral("-") : QString();
}

void TRejectJournal::EnsureFiles() {
  const FileTable& ft = fileTable();
  // When both files exist no lock is taken. Under the lock each is tested again, because another
  // workstation may have made it in the meantime and rewriting it would empty it.
  if (QFile::exists(ft.mreject.path) && QFile::exists(ft.filedl2.path)) return;
  FlatStoreLocker lock(FlatLockWrite);
  if (!QFile::exists(ft.mreject.path)) {
    TypedFile<TRecReject> t(ft.mreject);
    t.rewrite();
    t.close();
  }
  if (!QFile::exists(ft.filedl2.path)) writeText(ft.filedl2.path, {});
}

void TRejectJournal::SetDefaultPeriod(TDateTime today) {
  const QDate d = toQDate(today);
  const QDate first(d.year(), d.month(), 1);
  // On 9 May the period starts on 1 April, on 10 May it starts on 1 May; in both cases it ends
  // before 1 June.
  DatB = fromQDate(d.day() > 9 ? first : first.addMonths(-1));
  DatE = fromQDate(first.addMonths(1));
}

// A record has to pass every test. An empty GrSet, 0 for article, status and reason, -10 for the
// employee and -1 for NotKl each switch their filter off; the employee's value is not 0, so
// records with code 0 can still be asked for. StatusFilter 1 keeps the records with status 1, and
// 2 keeps the others.
bool TRejectJournal::keep(const TRecReject& r, const KlCondOnce& sel, const KlCondOnce& notKl) const {
  const TDateTime b = std::trunc(DatB), e = std::trunc(DatE);
  // The end date itself is outside the period. Records marked deleted stop here, which is what
  // makes a row vanish after DeleteRec.
  if (r.Ind() < 0 || r.FlagDel() || r.DocDat() < b || !(r.DocDat() < e)) return false;
  if (!GrSet.empty() && !GrSet.count(r.Gr())) return false;
  if (ArticleFilter != 0 && ArticleFilter != r.Code2()) return false;
  if (StatusFilter == 1 && r.Status() != 1) return false;
  if (StatusFilter == 2 && r.Status() == 1) return false;
  if (ReasonFilter != 0 && ReasonFilter != r.Code1()) return false;
  if (EmplFilter != -10 && EmplFilter != r.Code3()) return false;
  if (!sel(r.KlCode())) return false;
  if (NotKl != -1 && notKl(r.KlCode())) return false;
  if (!rejectStorage().InBranch(r.KlCode(), Branch)) return false;
  return true;
}

void TRejectJournal::add(const TRecReject& r) {
  Items.push_back(r);
  // The amount goes into SumAll and into exactly one of the other two sums, so done and waiting
  // together make up the whole.
  const double s = r.Kol() * r.RCen();
  SumAll += s;
  (r.Status() == 1 ? SumDone : SumWait) += s;
}

void TRejectJournal::Load() {
  Items.clear();
  SumAll = SumDone = SumWait = 0;
  rejectStorage().Load(*this);
  // Records equal in date, number and name, such as the two parts of a split, keep the order in
  // which the store gave them.
  std::stable_sort(Items.begin(), Items.end(), before);
}

void TRejectJournal::LoadSQL() {
  const TDateTime b = std::trunc(DatB), e = std::trunc(DatE);
  {
    auto& dm = DataModTrade();
    // The rows are collected first, so the look-ups made by keep do not run in the middle of the
    // query's walk.
    std::vector<TRecReject> rows;
    forEachRow(DopInfo ? dm.SelectRejectPlus(b, e) : dm.SelectReject(b, e), nullptr,
               [&](fb::Query& q) { rows.push_back(TDmTrade::FieldsToReject(q, DopInfo)); });
    const KlCondOnce sel(SelKl, SelKlList), notKl(NotKl, NotKlList);
    for (const TRecReject& r : rows)
      if (keep(r, sel, notKl)) add(r);
  }
}

void TRejectJournal::LoadFile() {
  {
    std::vector<TRecReject> all;
    {
      // The lock covers only the copying out of the file; filtering follows after its release, so
      // others wait no longer than the read takes.
      FlatStoreLocker lock(FlatLockRead);
      TypedFile<TRecReject> f(fileTable().mreject);
      f.open();
      all = f.readMany(0, f.count());
      f.close();
    }
    const KlCondOnce sel(SelKl, SelKlList), notKl(NotKl, NotKlList);
    for (TRecReject& r : all) {
      // The extra information is computed only by the database.
      r.setLastDat(0);
      r.setNormD(0);
      if (keep(r, sel, notKl)) add(r);
    }
  }
}

bool TRejectJournal::SaveSelRec(size_t row) {
  if (row >= Items.size()) return false;
  // The whole record goes to the store as it stands in memory, so a setter changes its field first
  // and then calls this.
  return rejectStorage().Store(*this, Items[row]);
}

bool TRejectJournal::StoreSQL(TRecReject& r) {
  // The answer is the record's id; 0 or less counts as not stored.
  const int32_t id = DataModTrade().UpdateReject(r);
  return id > 0;
}

bool TRejectJournal::StoreFile(TRecReject& r) {
  FlatStoreLocker lock(FlatLockWrite);
  TypedFile<TRecReject> f(fileTable().mreject);
  f.open();
  bool ok = false;
  // Ind is the record's place in the file: with 10 records 0 to 9 are accepted and 10 is refused.
  if (r.Ind() >= 0 && r.Ind() < f.count()) {
    const TRecReject stored = f.read(r.Ind());
    // Another workstation may have moved records: write only over the same one.
    if (stored.DocDat() == r.DocDat() && stored.DocNom() == r.DocNom()) {
      f.write(r.Ind(), r);
      ok = true;
    }
  }
  f.close();
  return ok;
}

bool TRejectJournal::DivPosition(size_t row, const QString& text) {
  if (row >= Items.size()) return false;
  bool isNum = false;
  // The number is read by the default locale and then in the plain form with a point, so under a
  // Russian locale both "2,5" and "2.5" give 2.5. Other text becomes 0 and is refused below.
  double q = QLocale().toDouble(text.trimmed(), &isNum);
  if (!isNum) q = text.trimmed().toDouble(&isNum);
  if (!isNum) q = 0;
  TRecReject& r = Items[row];
  // A split must leave something on both records.
  if (!(q > 0) || !(q < r.Kol())) return false;
  // Splitting 4 from 10 gives a copy with 4 and leaves 6 on the row; the copy starts with the same
  // values in all other fields.
  TRecReject copy = r;
  copy.setKol(q);
  if (!rejectStorage().Split(*this, r, copy, q)) return false;
  // upper_bound puts the copy behind the row it came from, which compares equal. The insertion may
  // move the vector's contents, so r must not be used after it. The totals stay right, as the two
  // parts add up to the old amount.
  Items.insert(std::upper_bound(Items.begin(), Items.end(), copy, before), copy);
  return true;
}

bool TRejectJournal::SplitSQL(TRecReject& r, TRecReject& copy, double q) {
  {
    auto& dm = DataModTrade();
    // The copy must not carry the id of the row it was made from, or the update would concern that
    // record. The id that comes back becomes its own.
    copy.setInd(-1);
    const int32_t id = dm.UpdateReject(copy);
    if (id <= 0) return false;
    copy.setInd(id);
    r.setKol(r.Kol() - q);
    if (dm.UpdateReject(r) <= 0) {
      r.setKol(r.Kol() + q);
      return false;
    }
  }
  return true;
}

bool TRejectJournal::SplitFile(TRecReject& r, TRecReject& copy, double q) {
  {
    FlatStoreLocker lock(FlatLockWrite);
    TypedFile<TRecReject> f(fileTable().mreject);
    f.open();
    if (r.Ind() < 0 || r.Ind() >= f.count()) {
      f.close();
      return false;
    }
    // The place is compared with the row's date and number before anything is written, so a record
    // that has moved leaves the file as it was.
    const TRecReject stored = f.read(r.Ind());
    if (stored.DocDat() != r.DocDat() || stored.DocNom() != r.DocNom()) {
      f.close();
      return false;
    }
    // The copy goes behind the last record: in a file of 10 it gets place 10, and the places of
    // the others do not change.
    copy.setInd(static_cast<int32_t>(f.count()));
    f.write(copy.Ind(), copy);
    r.setKol(r.Kol() - q);
    f.write(r.Ind(), r);
    f.close();
  }
  return true;
}

bool TRejectJournal::DeleteRec(size_t row) {
  if (row >= Items.size()) return false;
  // The record is marked and stored, not removed. The reload then leaves it out, or, if the store
  // was refused, brings the row back as it is stored. Row indexes held by the caller are out of
  // date afterwards.
  Items[row].setFlagDel(true);
  const bool ok = SaveSelRec(row);
  Load();
  return ok;
}

void TRejectJournal::ToggleStatus(size_t row) {
  if (row >= Items.size()) return;
  // 0 becomes 1 and 1 becomes 0.
  Items[row].setStatus((Items[row].Status() + 1) % 2);
  SaveSelRec(row);
}

void TRejectJournal::SetReason(size_t row, int code) {
  if (row >= Items.size()) return;
  Items[row].setCode1(code);
  SaveSelRec(row);
}

void TRejectJournal::SetArticle(size_t row, int code) {
  if (row >= Items.size()) return;
  Items[row].setCode2(code);
  SaveSelRec(row);
}

void TRejectJournal::SetEmployee(size_t row, int32_t code, const QString& name) {
  if (row >= Items.size()) return;
  // The name is stored in the record beside the code, so CellText shows it without a search in
  // Employees.
  Items[row].setCode3(code);
  Items[row].setStDL(name.left(100));
  SaveSelRec(row);
}

void TRejectJournal::SetNote(size_t row, const QString& text) {
  if (row >= Items.size()) return;
  Items[row].setPrim1(text.left(100));
  SaveSelRec(row);
}

QStringList TRejectJournal::Headers() {
  // The titles stand in the order of the column numbers in CellText; the empty one heads the row
  // number.
  return {QString(),
          QStringLiteral("Дата"),
          QStringLiteral("Номер"),
          QStringLiteral("Покупатель"),
          QStringLiteral("Наименование товара"),
          QStringLiteral("Кол-во"),
          QStringLiteral("Цена"),
          QStringLiteral("Сумма"),
          QStringLiteral("Товарная группа"),
          QStringLiteral("Причина"),
          QStringLiteral("Статья"),
          QStringLiteral("Статус"),
          QStringLiteral("Сотрудник"),
          QStringLiteral("Дата продажи"),
          QStringLiteral("Срок реализации")};
}

QString TRejectJournal::CellText(size_t row, int col) const {
  if (row >= Items.size()) return {};
  const TRecReject& r = Items[row];
  const Globals& g = globals();
  switch (col) {
    case 0: return QString::number(row + 1).rightJustified(3);
    case 1: return dateText(r.DocDat());
    case 2: return QString::number(r.DocNom());
    case 3: return clientText(r.KlCode());
    case 4: return r.Name();
    case 5: return FmtKolType(10, g.DigitsKol, QStringLiteral("f"), r.Kol());
    case 6: return FmtNumPoint(10, g.DigCen, r.RCen());
    case 7: return FmtNumPoint(10, g.DigCen, r.Kol() * r.RCen());
    case 8: return groupName(r.Gr());
    case 9: return ReasonText(r.Code1(), false);
    case 10: return ArticleText(r.Code2(), false);
    case 11: return StatusText(r.Status(), false);
    case 12: return r.StDL();
    // LastDat and NormD are 0 for records read from the file, and this cell and the next then stay
    // empty.
    case 13:
      return r.LastDat() > 0 ? toQDateTime(r.LastDat()).toString(QStringLiteral("dd.MM.yyyy hh:mm:ss")) : QString();
    case 14: return r.NormD() >= 1 ? QString::number(r.NormD()) : QString();
    default: return {};
  }
}

QStringList TRejectJournal::SumTexts() const {
  const int dc = globals().DigCen;
  return {QStringLiteral("Сумма брака по выбранным позициям ") + FmtNumDash(10, dc, SumAll),
          QStringLiteral("В том числе исполнено ") + FmtNumDash(10, dc, SumDone),
          QStringLiteral("В том числе ожидает исполнения ") + FmtNumDash(10, dc, SumWait)};
}

// ---- Employees ----

std::vector<TRecDL> ParseFileDL2(const QStringList& lines) {
  std::vector<TRecDL> out;
  const auto entry = [&](int32_t code, const QString& name) {
    TRecDL d;
    d.Code = code;
    d.Name = name.left(50);
    out.push_back(d);
  };
  // A group is three lines, the code, the name and the mark "###": "30001", "Склад", "###" give
  // code 30001 with the name "Склад". A group with other text in its third line gives no entry.
  for (qsizetype i = 0; i < lines.size(); i += 3) {
    const QString l1 = lines[i];
    // Such an entry has an empty name, so NamedEmployees leaves it out.
    if (l1 == QStringLiteral("###")) {
      entry(kFirstEmployee, QString());
      continue;
    }
    bool ok = false;
    const int32_t code = l1.trimmed().toInt(&ok);
    if (!ok) continue;  // a group without a code is skipped
    // The list ends inside a group: a code with nothing after it adds no entry, and neither does a
    // name without its mark.
    if (i + 1 >= lines.size()) break;
    const QString l2 = lines[i + 1];
    if (l2 == QStringLiteral("###")) {
      entry(code, QString());
      continue;
    }
    if (i + 2 >= lines.size()) break;
    if (lines[i + 2] == QStringLiteral("###")) entry(code, l2);
  }
  return out;
}

QStringList FileDL2Lines(const std::vector<TRecDL>& list) {
  QStringList out;
  // ParseFileDL2 reads these groups back, so the order of the three lines and the mark must be the
  // same in both.
  for (const TRecDL& d : list) out << QString::number(d.Code) << d.Name << QStringLiteral("###");
  return out;
}

void TRejectJournal::LoadListDL() {
  Employees.clear();
  rejectStorage().LoadEmployees(*this);
  std::stable_sort(Employees.begin(), Employees.end(), [](const TRecDL& a, const TRecDL& b) { return a.Name < b.Name; });
}

void TRejectJournal::LoadListDLSQL() {
  {
    forEachRow(DataModTrade().SelectFileDL2(), nullptr, [&](fb::Query& q) {
      TRecDL d;
      d.Code = q.asInt(QStringLiteral("CODE"));
      d.Name = q.asText(QStringLiteral("NAME"));
      Employees.push_back(d);
    });
  }
}

void TRejectJournal::LoadListDLFile() {
  {
    QByteArray bytes;
    {
      FlatStoreLocker lock(FlatLockRead);
      QFile f(fileTable().filedl2.path);
      // A file that cannot be opened gives an empty list and no error.
      if (f.open(QIODevice::ReadOnly)) bytes = f.readAll();
    }
    QString text = cp::fromCp1251(bytes);
    text.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    QStringList lines = text.split(QLatin1Char('\n'));
    // The line break at the end of the file leaves an empty part after the split that is no line
    // of its own. For an empty file this leaves no lines at all.
    if (!lines.isEmpty() && lines.back().isEmpty()) lines.removeLast();
    Employees = ParseFileDL2(lines);
  }
}

void TRejectJournal::SaveListDL() { rejectStorage().SaveEmployees(*this); }

void TRejectJournal::SaveListDLSQL() {
  for (const TRecDL& d : Employees) DataModTrade().UpdateFileDL2(d);
}

void TRejectJournal::SaveListDLFile() {
  // Writing empties the file first, so the lock keeps a load on another workstation from reading
  // it half written.
  FlatStoreLocker lock(FlatLockWrite);
  writeText(fileTable().filedl2.path, FileDL2Lines(Employees));
}

TRecDL& TRejectJournal::AddDL() {
  int32_t code = kFirstEmployee;
  // One above the highest code in the list: after 30000 and 30004 comes 30005, and the gap between
  // them is not filled.
  for (const TRecDL& d : Employees) code = std::max(code, d.Code + 1);
  TRecDL d;
  d.Code = code;
  d.Name = QStringLiteral("Сотрудник ") + QString::number(code);
  Employees.push_back(d);
  // The reference points into the vector and holds only until Employees grows or is loaded again.
  // The new entry reaches the store with SaveListDL.
  return Employees.back();
}

std::vector<TRecDL> TRejectJournal::NamedEmployees() const {
  std::vector<TRecDL> out;
  for (const TRecDL& d : Employees)
    if (!d.Name.trimmed().isEmpty()) out.push_back(d);
  // AddDL appends at the end, so the order made by LoadListDL may no longer hold.
  std::stable_sort(out.begin(), out.end(), [](const TRecDL& a, const TRecDL& b) { return a.Name < b.Name; });
  return out;
}

// ---- The printed list ----

QString TRejectJournal::ListTextPath() { return globals().DirTemp + QStringLiteral("/reject.txt"); }

QStringList TRejectJournal::MakeListText(const QString& articleText, const QString& reasonText) const {
  const Globals& g = globals();
  QStringList o;
  o << LogStampOperator(0) << QString() << QStringLiteral(" Журнал учета брака")
    << QStringLiteral(" с ") + dateText(DatB) + QStringLiteral(" по ") + dateText(DatE)
    << QStringLiteral(" статья ") + articleText << QStringLiteral(" причина ") + reasonText << QString();
  const QString frame = QLatin1Char('+') + QString(188, QLatin1Char('-')) + QLatin1Char('+');
  o << frame;
  // Each width is that of the field in the rows below plus one for the space that joins them: the
  // date takes 10, its title 11.
  const std::pair<const char16_t*, int> heads[] = {
      {u"Дата", 11},   {u"Номер", 11},   {u"Покупатель", 35}, {u"Наименование товара", 35},
      {u"Кол-во", 12}, {u"Цена", 12},    {u"Сумма", 12},      {u"Тов.группа", 20},
      {u"Причина", 20}, {u"Статья", 11}, {u"Статус", 11},     {u"Сотрудник", 20}};
  QString h;
  for (const auto& [t, w] : heads) h += QString::fromUtf16(t).rightJustified(w);
  o << h << frame;
  for (const TRecReject& r : Items) {
    QStringList f;
    f << dateText(r.DocDat()).rightJustified(10) << QString::number(r.DocNom()).rightJustified(10)
      << rejectJournalCell(clientText(r.KlCode()), 34) << rejectJournalCell(r.Name(), 34)
      << FmtKolType(11, g.DigitsKol, QStringLiteral("f"), r.Kol()) << FmtNumNZero(11, g.DigCen, QStringLiteral("- "), r.RCen())
      << FmtNumNZero(11, g.DigCen, QStringLiteral("- "), r.Kol() * r.RCen()) << rejectJournalCell(groupName(r.Gr()), 19)
      << rejectJournalCell(ReasonText(r.Code1(), true), 19) << rejectJournalCell(ArticleText(r.Code2(), true), 10)
      << rejectJournalCell(StatusText(r.Status(), true), 10) << rejectJournalCell(r.StDL(), 19);
    o << f.join(QLatin1Char(' '));
  }
  o << frame << QString() << QString();
  // A failed write raises here, so the caller gets the lines only when the file has been written
  // too.
  writeText(ListTextPath(), o);
  return o;
}

}  // namespace lmw
