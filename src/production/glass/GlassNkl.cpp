/*
 * Keeps the sheets of glass and their processing as one flat list, loads and saves it, prices it
 * and feeds it to the grid and the report. A sheet and its processing share NumS, and CodeItem 0
 * marks the sheet; sorting puts the sheet ahead of its processing. Sums are not stored: the grid,
 * the total and the report work them out from the lines at each call, so an edit shows everywhere
 * at the next read. Rows are indexes into the list, so adding or deleting can change which line a
 * row means.
 */
#include "production/glass/GlassNkl.h"

#include <QDir>
#include <QSaveFile>
#include <algorithm>

#include "base/text/CodePage.h"
#include "base/Globals.h"
#include "base/text/TextConv.h"
#include "docs/invoices/NaklFill.h"
#include "platform/report/Report.h"

// Stands outside the namespace because Q_INIT_RESOURCE declares a function that has to be found at
// global scope.
static void initProductionTemplates() { Q_INIT_RESOURCE(production_templates); }

namespace lmw {

namespace {

// "0.###", "0.##", "0.00": the number format of the file and the views.
QString upTo(double v, int decimals) {
  // With two decimals 2.5 goes "2.50", then "2.5", and 3 goes "3.00", "3.", "3". The test for a
  // point keeps the zeros of a whole number such as "10" when no decimals are asked for.
  QString s = QString::number(v, 'f', decimals);
  if (s.contains(QLatin1Char('.'))) {
    while (s.endsWith(QLatin1Char('0'))) s.chop(1);
    if (s.endsWith(QLatin1Char('.'))) s.chop(1);
  }
  // A small negative value such as -0.001 rounds to "-0.00" and is stripped to "-0".
  if (s == QLatin1String("-0")) s = QStringLiteral("0");
  return s;
}
QString fixed2(double v) { return QString::number(v, 'f', 2); }

QString mera(const TRecGlass& r) {
  switch (r.CodeItem) {
    case 0: return QStringLiteral("кв.м");
    case 1: return QStringLiteral("м");
    default: return QStringLiteral("шт");
  }
}

QString trimmedName(const QString& s) {
  QString n = s;
  while (n.endsWith(QLatin1Char(' ')) || n.endsWith(QLatin1Char('_'))) n.chop(1);
  return n;
}

}  // namespace

QString TGlassNkl::FilePath() const {
  // Only an order id names a file, and only inside the Glass folder.
  if (!IsGlassOrderId(Ctx.GlassFileName)) return QString();
  return GlassOrderFile(Ctx.GlassFileName);
}

void TGlassNkl::LoadGlassFile() {
  // Cleared before the path is checked, so a missing file or a bad order id leaves an empty list,
  // not the lines of the previous order.
  Lines.clear();
  const QString path = FilePath();
  if (path.isEmpty() || !QFile::exists(path)) return;
  for (const QString& l : ReadLinesCp1251(path))
    if (!l.trimmed().isEmpty()) Lines.push_back(TRecGlass::CreateSt(l));
  sort();
}

bool TGlassNkl::SaveGlassFile() {
  const QString path = FilePath();
  if (Lines.empty() || path.isEmpty()) return false;
  QDir().mkpath(QFileInfo(path).path());
  QByteArray bytes;
  for (const TRecGlass& r : Lines) bytes += cp::toCp1251(r.RecToString()) + "\r\n";
  // Written aside and renamed: a failed write leaves the old file.
  QSaveFile f(path);
  // A failed write throws, while false means there was nothing to write or no file name; a caller
  // has to handle both. FlagSave is set only after the commit.
  if (!f.open(QIODevice::WriteOnly) || f.write(bytes) != bytes.size() || !f.commit())
    throw std::runtime_error(("Ошибка записи файла " + path).toStdString());
  FlagSave = true;
  return true;
}

// One above the highest number in use, not the count: with sheets 1 and 3 left the next is 4,
// where the count would give 3 again. An empty list gives 1.
int32_t TGlassNkl::NextNumS() const {
  int32_t m = 0;
  for (const TRecGlass& r : Lines) m = std::max(m, r.NumS);
  return m + 1;
}

// The pointer goes into Lines and holds only until the list is changed or sorted.
const TRecGlass* TGlassNkl::sheetOf(int32_t NumS) const {
  for (const TRecGlass& r : Lines)
    if (r.NumS == NumS && r.CodeItem == 0) return &r;
  return nullptr;
}

// In millimetres, like the sizes: a sheet of 1000 by 500 gives 3000. Without a sheet of that
// number it is 0, so processing by the metre then costs nothing.
int32_t TGlassNkl::GetPerimetr(int32_t NumS) const {
  const TRecGlass* s = sheetOf(NumS);
  return s ? (s->X + s->Y) * 2 : 0;
}

// The price of one sheet with its processing. A sheet of 1000 by 500 at 800 gives 400, an edge at
// 50 per metre adds 3 * 50 = 150, and 4 pieces at 10 add 40: 590 in all. The sheet's own Kol is
// left out here.
double TGlassNkl::GetCenIt(int32_t NumS) const {
  double c = 0;
  for (const TRecGlass& r : Lines) {
    if (r.NumS != NumS) continue;
    if (r.CodeItem == 0)
      c += (r.X / 1000.0) * (r.Y / 1000.0) * r.Cen;
    else if (r.CodeItem == 1)
      c += GetPerimetr(NumS) / 1000.0 * r.Cen;
    else
      c += r.Kol * r.Cen;
  }
  return c;
}

// The sheet's Kol multiplies its processing too: two sheets at 590 make 1180. Amounts are added
// unrounded, so the total can differ by a kopeck from the sum of the rows shown.
double TGlassNkl::SumRefresh() const {
  double s = 0;
  for (const TRecGlass& r : Lines)
    if (r.CodeItem == 0) s += GetCenIt(r.NumS) * r.Kol;
  return s;
}

QString TGlassNkl::SumText() const { return QStringLiteral("Итого : ") + fixed2(SumRefresh()); }

void TGlassNkl::sort() {
  std::stable_sort(Lines.begin(), Lines.end(), [](const TRecGlass& a, const TRecGlass& b) {
    if (a.NumS != b.NumS) return a.NumS < b.NumS;
    // The sheet has to head its group whatever its name, since its processing is shown indented
    // under it.
    if ((a.CodeItem == 0) != (b.CodeItem == 0)) return a.CodeItem == 0;
    return QString::compare(a.Name, b.Name) < 0;
  });
}

void TGlassNkl::AddSheet(const Baz& card) {
  TRecGlass r = TRecGlass::CreateNul(card);
  // Taken before the line joins the list; as the highest number, it puts the new sheet last.
  r.NumS = NextNumS();
  r.CodeItem = 0;
  Lines.push_back(r);
  sort();
}

bool TGlassNkl::AddWork(const Baz& card, int32_t codeItem, int row) {
  if (Lines.empty() || row < 0 || row >= static_cast<int>(Lines.size())) return false;
  TRecGlass r = TRecGlass::CreateNul(card);
  // Any row of the group will do, the sheet or one of its processing lines, since both carry the
  // same NumS.
  r.NumS = Lines[static_cast<size_t>(row)].NumS;
  r.CodeItem = codeItem;
  Lines.push_back(r);
  sort();
  return true;
}

void TGlassNkl::Delete(int row) {
  if (row < 0 || row >= static_cast<int>(Lines.size())) return;
  // A copy, because erase_if moves the elements while its test still reads the number.
  const TRecGlass r = Lines[static_cast<size_t>(row)];
  if (r.CodeItem != 0)
    Lines.erase(Lines.begin() + row);
  else
    std::erase_if(Lines, [&](const TRecGlass& x) { return x.NumS == r.NumS; });
}

QString TGlassNkl::CellText(int col, int row) const {
  if (row < 0 || row >= static_cast<int>(Lines.size())) return QString();
  const TRecGlass& r = Lines[static_cast<size_t>(row)];
  const bool sheet = r.CodeItem == 0;
  switch (col) {
    case 0: return sheet ? QString::number(r.NumS) : QString();
    case 1: return sheet ? r.Name : QStringLiteral("     ") + r.Name;
    case 2: return mera(r);
    case 3: return sheet ? QString::number(r.X) : QString();
    case 4: return sheet ? QString::number(r.Y) : QString();
    case 5:
      if (sheet) return upTo(r.Kol, 2);
      // Processing by the metre shows the perimeter in metres, not its Kol: 3000 mm appears as
      // "3".
      return r.CodeItem == 1 ? upTo(GetPerimetr(r.NumS) / 1000.0, 3) : upTo(r.Kol, 3);
    case 6: return fixed2(r.Cen);
    // Unit price and sum stand on the sheet's row only, as they already include the processing
    // below it.
    case 7: return sheet ? fixed2(GetCenIt(r.NumS)) : QString();
    case 8: return sheet ? fixed2(GetCenIt(r.NumS) * r.Kol) : QString();
    default: return QString();
  }
}

bool TGlassNkl::CellEditable(int col, int row) const {
  if (row < 0 || row >= static_cast<int>(Lines.size())) return false;
  // The quantity of processing by the metre follows from the sheet's sizes, so only its price is
  // open; processing by the piece opens quantity and price.
  switch (Lines[static_cast<size_t>(row)].CodeItem) {
    case 0: return col >= 3 && col <= 6;
    case 2: return col == 5 || col == 6;
    default: return col == 6;
  }
}

void TGlassNkl::SetCell(int col, int row, const QString& text) {
  if (!CellEditable(col, row)) return;
  TRecGlass& r = Lines[static_cast<size_t>(row)];
  bool ok = false;
  const QString t = text.trimmed();
  if (col == 3 || col == 4) {
    const int v = t.toInt(&ok);
    if (ok) (col == 3 ? r.X : r.Y) = v;
  } else {
    const double v = t.toDouble(&ok);
    if (ok) (col == 5 ? r.Kol : r.Cen) = v;
  }
}

QVariant TGlassNkl::ZagValue(const QString& var) const {
  if (var == QLatin1String("OrgName")) return Ctx.GlassOrgName;
  if (var == QLatin1String("KlName")) return Ctx.GlassKlName;
  if (var == QLatin1String("DocNom")) return Ctx.GlassDocNom;
  if (var == QLatin1String("DocDat")) return Ctx.GlassDocDat;
  if (var == QLatin1String("DocSum")) return fixed2(SumRefresh());
  return {};
}

QVariant TGlassNkl::ItemValue(int rec, const QString& var) const {
  if (rec < 0 || rec >= static_cast<int>(Lines.size())) return {};
  const TRecGlass& r = Lines[static_cast<size_t>(rec)];
  const bool sheet = r.CodeItem == 0;
  // Counts every line from 1, processing included, unlike the grid's first column, which shows the
  // sheet number.
  if (var == QLatin1String("NumS")) return rec + 1;
  if (var == QLatin1String("Name")) return sheet ? trimmedName(r.Name) : QStringLiteral("     ") + trimmedName(r.Name);
  if (var == QLatin1String("Size"))
    return sheet ? QString::number(r.X) + QLatin1Char('*') + QString::number(r.Y) + QLatin1Char(' ') : QString();
  if (var == QLatin1String("Mera")) return mera(r);
  if (var == QLatin1String("Kol")) {
    if (sheet) return upTo(r.Kol, 2) + QLatin1Char(' ');
    return upTo(r.CodeItem == 1 ? GetPerimetr(r.NumS) / 1000.0 : r.Kol, 3) + QLatin1Char(' ');
  }
  if (var == QLatin1String("Cen")) return fixed2(r.Cen) + QLatin1Char(' ');
  if (var == QLatin1String("CenIt")) return sheet ? fixed2(GetCenIt(r.NumS)) + QLatin1Char(' ') : QString();
  if (var == QLatin1String("Sum")) return sheet ? fixed2(GetCenIt(r.NumS) * r.Kol) + QLatin1Char(' ') : QString();
  return {};
}

std::unique_ptr<report::Report> TGlassNkl::Prepare(QString* error) const {
  // The template is read from the resources, so they must be registered before load.
  initProductionTemplates();
  auto r = std::make_unique<report::Report>();
  try {
    r->load(QStringLiteral(":/production/templates/GlassNkl.lrx"));
  } catch (const std::exception& e) {
    if (error) *error = QString::fromUtf8(e.what());
    return nullptr;
  }
  // The callbacks hold a bare pointer and do not keep this object alive; it must outlive any use
  // the report makes of them. The row count is fixed at this call.
  const TGlassNkl* self = this;
  r->addDataSet({QStringLiteral("DataSetZag"), 1, [self](int, const QString& f, QVariant& v) { v = self->ZagValue(f); }});
  r->addDataSet({QStringLiteral("DataSetItems"), static_cast<int>(Lines.size()),
                 [self](int rec, const QString& f, QVariant& v) { v = self->ItemValue(rec, f); }});
  // A failed layout and a template that does not load end alike for the caller: null, with the
  // text in error if one was passed.
  if (!r->prepare()) {
    if (error) *error = r->lastError();
    return nullptr;
  }
  return r;
}

}  // namespace lmw
