/*
 * Keeps a plan of visit marks per client and day, edits it, exports it as text and XML for a
 * handheld and reads returned marks back. Load fills ListWTA from the file and must run first: the
 * item numbers the other methods exchange are positions in that vector and hold until the next
 * Load. Marks change through SetMark and PasteWeek, which reread the record under the write lock
 * before saving it. Sending runs PlanLines, then converts the text to XML; importing converts XML
 * to text and ends in one SetMark per accepted line.
 */
#include "exchange/handhelds/packages/VisitPlan.h"

#include <QDate>
#include <QFile>
#include <QFileInfo>
#include <algorithm>

#include "base/text/CodePage.h"
#include "base/dates/FormatSettings.h"
#include "base/Globals.h"
#include "base/text/StrUtils.h"
#include "base/text/DataSetXml.h"
#include "clients/KlientDir.h"
#include "common/FileCopy.h"
#include "common/Utilities.h"
#include "exchange/handhelds/files/MobFileName.h"
#include "model/clients/KlElem.h"
#include "platform/fs/Path.h"
#include "store/FileTable.h"
#include "store/TypedFile.h"
#include "store/lock/FlatStoreLock.h"

namespace lmw::reps {

namespace {

const QStringList& planFields() {
  static const QStringList f = {QStringLiteral("Code"), QStringLiteral("VisitDate"), QStringLiteral("Status"),
                                QStringLiteral("NewStatus"), QStringLiteral("NameKl")};
  return f;
}

QString shortDate(const QDate& d) { return d.toString(DefaultFormatSettings().ShortDateFormat); }

// Tries the configured format first, then three fixed ones, and returns an invalid date when none
// fits. Qt reads a two-digit year as 19xx, so years before 1950 move up a century: 05.03.24 gives
// 1924, then 2024, while 05.03.75 stays 1975.
QDate parseDate(const QString& s) {
  const QString t = s.trimmed();
  for (const QString& f : {DefaultFormatSettings().ShortDateFormat, QStringLiteral("dd.MM.yyyy"),
                           QStringLiteral("dd.MM.yy"), QStringLiteral("yyyy-MM-dd")}) {
    QDate d = QDate::fromString(t, f);
    if (d.isValid()) {
      if (f.count(QLatin1Char('y')) == 2 && d.year() < 1950) d = d.addYears(100);
      return d;
    }
  }
  return {};
}

bool handheldMark(int32_t m) { return m == 1 || m == 2 || m == 4; }

QString workFolder() { return globals().UseOnOff ? globals().DirTemp : GetPPCWorkDir(); }

}  // namespace

QString VisitMarkLetter(int32_t mark) {
  switch (mark) {
    case 1: return QStringLiteral("З");
    case 2: return QStringLiteral("Д");
    case 4: return QStringLiteral("П");
    case 8: return QStringLiteral("?");
    default: return {};
  }
}

int VisitMarkColor(int32_t mark, bool weekend) {
  switch (mark) {
    case 1: return 0xF0CAA6;
    case 2: return 0xC0DCC0;
    case 4: return 0x00FFFF;
    case 8: return 0xFFFF00;
    default: return weekend ? 0xC0C0C0 : -1;
  }
}

void TMagTA::Load() {
  ListWTA.clear();
  FlatStoreLocker lock(FlatLockWrite);
  const StoreFile& f = fileTable().workta;
  {
    TypedFile<TRecWorkTA> file(f.path);
    if (!QFileInfo::exists(fs::resolveNoCase(f.path))) file.rewrite();
    file.open();
    const qint64 n = file.count();
    for (qint64 i = 0; i < n; ++i) ListWTA.push_back(TElemWorkTA::Create(file.read(i)));
    file.close();
  }
  TKlientDir& d = KlientDir();
  d.StGBufKlSetData();
  std::vector<bool> have;
  // Notes the client codes the file already has in a table indexed by code; code 1500 grows it to
  // 1501 entries. The loop below can then test a client without searching the list.
  for (const TElemWorkTA& e : ListWTA) {
    const int32_t c = e.Rec.CodeKl();
    if (c >= 0) {
      if (size_t(c) >= have.size()) have.resize(size_t(c) + 1);
      have[size_t(c)] = true;
    }
  }
  for (int i = 0; i < d.StGBufKl.Count(); ++i) {
    const TKlElemOpt* k = d.StGBufKl.As<TKlElemOpt>(i);
    // Codes up to 1000 get no new plan record. The size test on the next line comes before the
    // lookup because a code past the table's end has no record yet.
    if (!k || k->Kod <= 1000) continue;
    if (size_t(k->Kod) < have.size() && have[size_t(k->Kod)]) continue;
    TElemWorkTA e = TElemWorkTA::Create(k->Kod, k->Name);
    e.SaveToFile(f);
    ListWTA.push_back(e);
  }
  for (TElemWorkTA& e : ListWTA)
    if (e.NameKl.isEmpty()) e.NameKl = d.NameKS(e.Rec.CodeKl());
}

std::vector<int> TMagTA::ItemsOfGroup(int32_t group) const {
  std::vector<int> items;
  TKlientDir& d = KlientDir();
  for (int i = 0; i < int(ListWTA.size()); ++i) {
    const int32_t c = ListWTA[size_t(i)].Rec.CodeKl();
    if (group == -1 || d.GrupKl(c) == group) items.push_back(i);
  }
  // Names that differ only in case compare equal, so the code breaks the tie. The result holds
  // positions in ListWTA, which itself keeps its order.
  std::stable_sort(items.begin(), items.end(), [&](int a, int b) {
    const TElemWorkTA& x = ListWTA[size_t(a)];
    const TElemWorkTA& y = ListWTA[size_t(b)];
    const int c = QString::compare(x.NameKl, y.NameKl, Qt::CaseInsensitive);
    if (c != 0) return c < 0;
    return x.Rec.CodeKl() < y.Rec.CodeKl();
  });
  return items;
}

void TMagTA::SetMark(int item, int month, int day, int32_t mark) {
  // at() throws for a position outside the list, such as the -1 of FindItem, before the lock is
  // taken or anything is written.
  TElemWorkTA& e = ListWTA.at(size_t(item));
  FlatStoreLocker lock(FlatLockWrite);
  // The record as another workstation may have left it: only this mark
  // changes.
  e.LoadOfFile();
  e.Rec.setWorkTA(month, day, mark);
  e.SaveToFile();
}

bool TMagTA::ToggleMark(int item, int month, int day) {
  if (item < 0 || item >= int(ListWTA.size())) return false;
  const int32_t m = ListWTA[size_t(item)].Rec.WorkTA(month, day);
  if (m != 0 && m != 8) return false;
  SetMark(item, month, day, m == 0 ? 8 : 0);
  return true;
}

// Remembers only where the week starts; the marks are read at pasting, so changes made in between
// are pasted too. The year serves the date check alone: 29 February passes for 2024 and fails for
// 2023.
bool TMagTA::CopyWeek(int32_t group, int month, int day, int year) {
  if (!QDate(year, month, day).isValid()) return false;
  BufKlCode = group;
  BufM = month;
  BufD = day;
  HasBuf = true;
  return true;
}

bool TMagTA::PasteWeek(int32_t group, int month, int day) {
  if (!HasBuf || group != BufKlCode) return false;
  bool any = false;
  for (int item : ItemsOfGroup(group)) {
    TElemWorkTA& e = ListWTA[size_t(item)];
    // Target days are gathered before any is written, because the two weeks may overlap: copying
    // from day 1 to day 3 would otherwise carry a new mark on 3 on to 5. Marks 1, 2, 4 and 8 all
    // arrive as 8, and unmarked source days leave the target day alone.
    std::vector<int> days;
    for (int i = 0; i <= 6; ++i) {
      if (BufD + i > 31 || day + i > 31) continue;
      if (handheldMark(e.Rec.WorkTA(BufM, BufD + i)) || e.Rec.WorkTA(BufM, BufD + i) == 8) days.push_back(day + i);
    }
    if (days.empty()) continue;
    FlatStoreLocker lock(FlatLockWrite);
    e.LoadOfFile();
    for (int d : days) e.Rec.setWorkTA(month, d, 8);
    e.SaveToFile();
    any = true;
  }
  return any;
}

QStringList TMagTA::PlanLines(const std::vector<int>& items, int month, int year) const {
  QStringList lines;
  for (int item : items) {
    const TElemWorkTA& e = ListWTA.at(size_t(item));
    for (int d = 1; d <= 31; ++d) {
      const QDate date(year, month, d);
      if (!date.isValid()) continue;
      QString letter = VisitMarkLetter(e.Rec.WorkTA(month, d));
      if (letter.isEmpty()) letter = QStringLiteral("_");
      lines << QString::number(e.Rec.CodeKl()) + QLatin1Char(';') + shortDate(date) + QLatin1Char(';') + letter +
                   QStringLiteral(";_;") + CleanStrExport(e.NameKl) + QLatin1Char(';');
    }
  }
  return lines;
}

bool TMagTA::SendPlan(const std::vector<int>& items, int month, int year) {
  const QString exp = fs::joinPath(globals().DirExport.isEmpty() ? globals().DirBase + QStringLiteral("/EXPORT")
                                                                  : globals().DirExport,
                                   QStringLiteral("plan.t"));
  QFile f(exp);
  if (!f.open(QIODevice::WriteOnly | QIODevice::Truncate)) throw fs::IoError(QStringLiteral("Не удалось записать файл"), exp, 0);
  for (const QString& l : PlanLines(items, month, year)) f.write(cp::toCp1251(l) + "\r\n");
  f.close();
  const QString work = fs::joinPath(workFolder(), QStringLiteral("plan.t"));
  MoveFileKeepDate(exp, work);
  const QString target = handheld::GetMobFileName(QStringLiteral("plan.zz"),
                                                  QStringLiteral("Передача плана работы на КПК"), true);
  if (target.isEmpty()) return false;
  const QString zz = fs::joinPath(workFolder(), QStringLiteral("plan.zz"));
  // plan.zz is built in the work folder and moved to the target only after the conversion. A
  // cancelled dialog has already returned by now, leaving plan.t in the work folder.
  CsvToXmlDataSet(work, zz, QStringLiteral("Plan"), planFields(), true);
  MoveFileKeepDate(zz, target);
  return true;
}

int TMagTA::FindItem(int32_t codeKl) const {
  for (int i = 0; i < int(ListWTA.size()); ++i)
    if (ListWTA[size_t(i)].Rec.CodeKl() == codeKl) return i;
  return -1;
}

int TMagTA::ImportPlanText(const QString& textFile) {
  QFile f(textFile);
  if (!f.open(QIODevice::ReadOnly)) throw fs::IoError(QStringLiteral("Не удалось открыть файл"), textFile, 0);
  const QStringList lines = cp::fromCp1251(f.readAll()).split(QLatin1Char('\n'));
  int set = 0;
  for (QString line : lines) {
    line.remove(QLatin1Char('\r'));
    if (line.trimmed().isEmpty()) continue;
    const QStringList p = line.split(QLatin1Char(';'));
    if (p.size() < 4) continue;
    bool ok1 = false, ok2 = false;
    const int32_t code = p[0].trimmed().toInt(&ok1);
    const QDate date = parseDate(p[1]);
    const int32_t st = p[3].trimmed().toInt(&ok2);
    // A line counts only with a numeric code, a readable date and status 1, 2 or 4:
    // "1500;05.03.2024;З;2" sets mark 2 on 5 March. The "_" that PlanLines writes as the fourth
    // field is no number, so lines left as sent are passed over.
    if (!ok1 || !ok2 || !date.isValid() || !handheldMark(st)) continue;
    const int item = FindItem(code);
    if (item < 0) continue;
    SetMark(item, date.month(), date.day(), st);
    ++set;
  }
  return set;
}

int TMagTA::ImportOfPPC(const QString& file) {
  QString name = QFileInfo(file).fileName();
  FileNameSpaceToUnderline(name);
  const QString copy = fs::joinPath(globals().DirTemp, name);
  // Skips the copy when the file already is the one in the temp folder, so it is not copied onto
  // itself.
  if (fs::resolveNoCase(copy) != fs::resolveNoCase(file)) CopyFileKeepDate(file, copy);
  const QString text = fs::joinPath(globals().DirTemp, QStringLiteral("plan.txt"));
  XmlDataSetToCsv(text, copy, QStringLiteral("Plan"), planFields(), false);
  return ImportPlanText(text);
}

}  // namespace lmw::reps
