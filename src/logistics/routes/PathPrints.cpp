/*
 * Produces the prints of the route-sheet archive: a fixed-width text list of many sheets, and PDF
 * reports for one sheet. PathListLines builds the text and WritePathList saves it. For the reports
 * Load has to run first to fill Sheet and Items; Prepare then loads a template and lets the report
 * engine ask for each field by name through DocValue and ItemValue. SelDocInd selects the invoice
 * that the document and buyer fields of DocValue describe, and ExportWaybill moves it before each
 * report.
 */
#include "logistics/routes/PathPrints.h"

#include <QFile>

#include "base/text/CodePage.h"
#include "base/Dates.h"
#include "base/Globals.h"
#include "base/NumberText.h"
#include "clients/KlientDir.h"
#include "logistics/LogisticsStorage.h"
#include "logistics/routes/MagPath.h"
#include "logistics/routes/PathArchive.h"
#include "logistics/routes/PathInvoices.h"
#include "model/clients/KlientLookup.h"
#include "model/exchange/ElemPath.h"
#include "platform/fs/Path.h"
#include "platform/report/Report.h"
#include "store/NamedLists.h"
#include "store/records/RecordsClient.h"

// Q_INIT_RESOURCE must be used outside any namespace, so this function stands before lmw. It
// registers the templates even when they are linked in from a static library.
static void initPathTemplates() { Q_INIT_RESOURCE(logistics_templates); }

namespace lmw {

namespace {

QString sheetCarName(int32_t code) {
  const auto& l = namedLists().CarNames;
  // Codes run from 1 and the list from 0, so code 1 is element 0. A code outside 1..200 has an
  // empty name.
  return code >= 1 && code <= 200 ? l[size_t(code - 1)].Name().trimmed() : QString();
}

// The last argument also cuts texts that are too long, so a long name cannot push the following
// columns to the right.
QString padCutTo(const QString& s, int w) { return s.leftJustified(w, QLatin1Char(' '), true); }
QString printNum(int d, double v) { return FmtNumPoint(12, d, v); }

}  // namespace

QStringList PathListLines(const TMagPath& list, const PathPrintHead& head) {
  // The frame is 163 characters wide, 161 dashes and two plus signs, to match the columns: 11 + 30
  // + 25 + 25 and six of 12. A new column width has to be carried through the frame, the header,
  // the rows and the indent of the totals.
  const QString frame = QLatin1Char('+') + QString(161, QLatin1Char('-')) + QLatin1Char('+');
  QStringList out{head.stamp, QString(), QStringLiteral(" Список маршрутных листов "),
                  QStringLiteral(" с ") + head.dateFrom + QStringLiteral(" по ") + head.dateTo,
                  QStringLiteral(" машина ") + head.car};
  for (const QString& g : head.geozones) out << QStringLiteral(" геозона ") + g;
  out << QString() << frame;
  QString h = QStringLiteral("Дата").rightJustified(11) + QStringLiteral("Машина          ").rightJustified(30) +
              QStringLiteral("Геозона          ").rightJustified(25) + QStringLiteral("Тип машины        ").rightJustified(25);
  for (const char* c : {"Сумма(зак.)", "Сумма(нац.)", "Пробег", "Затраты", "Затраты 2", "% затрат"})
    h += QString::fromUtf8(c).rightJustified(12);
  out << h << frame;
  double z = 0, nac = 0, path = 0, c1 = 0, c2 = 0;
  for (const TRecPath& r : list.Rows) {
    out << DateToShortStr(r.Dat()).rightJustified(11) + QLatin1Char(' ') + padCutTo(sheetCarName(r.CodeCar()), 29) +
               QLatin1Char(' ') + padCutTo(GeozoneName(r.CodeGZ()), 24) + QLatin1Char(' ') + padCutTo(CarTypeName(r.CodeCarT()), 24) +
               printNum(2, r.SumZ()) + printNum(2, r.Sum() - r.SumZ()) + printNum(0, r.Path()) + printNum(2, r.Cost()) + printNum(2, r.Cost2()) +
               printNum(1, TElemPath::Create01(r).Proc());
    z += r.SumZ();
    nac += r.Sum() - r.SumZ();
    path += r.Path();
    c1 += r.Cost();
    c2 += r.Cost2();
  }
  out << frame;
  // The 91 blanks span the date and the three name columns, so each total stands under its own
  // column. The last figure is worked out from the totals, not from the rows' percentages: costs
  // of 30 and 20 on a z of 1000 give 5. A zero z prints a dash instead of dividing.
  out << QString(91, QLatin1Char(' ')) + printNum(2, z) + printNum(2, nac) + printNum(0, path) + printNum(2, c1) + printNum(2, c2) +
             (z == 0 ? QStringLiteral("- ").rightJustified(12) : printNum(1, (c1 + c2) * 100 / z));
  out << frame << QString() << QString();
  return out;
}

QString WritePathList(const QStringList& lines) {
  const QString path = fs::joinPath(globals().DirTemp, QStringLiteral("\\lpath.txt"));
  QString text;
  for (const QString& l : lines) text += l + QStringLiteral("\r\n");
  QFile f(path);
  // flush belongs to the test because write may only fill the buffer, and a full disk would then
  // show up later, unnoticed.
  if (!f.open(QIODevice::WriteOnly | QIODevice::Truncate) || f.write(cp::toCp1251(text)) < 0 || !f.flush())
    throw std::runtime_error(QStringLiteral("Не удалось записать файл %1").arg(path).toStdString());
  return path;
}

void TPathPrints::Load(const TRecPath& sheet) {
  Sheet = sheet;
  // The previous sheet's invoices are dropped before the storage is asked. In file mode nothing
  // refills the list, and they would otherwise be printed under the new sheet.
  Items.clear();
  SelDocInd = 0;
  // The sheet's invoices are listed from the database alone.
  logisticsStorage().RunTwin([] {}, [&] {
    TPathInvoices list;
    // Numbers 12 and 345 become ;12;345;. The leading semicolon is needed for the first number to
    // be found.
    QString text = QStringLiteral(";");
    for (int32_t n : SheetInvoices(sheet)) text += QString::number(n) + QLatin1Char(';');
    list.Load(text);
    Items = std::move(list.Items);
    // Rows filtered out are gone from Items, so a change of OrgClientCode or DocType takes effect
    // only with another Load.
    FilterPrintList(Items, OrgClientCode, DocType);
  });
}

int32_t TPathPrints::OrgNumber() const {
  // Client code 103 means organisation 3 here, whereas FilterPrintList compares the same code with
  // an org_code of 2: one counts from 1, the other from 0.
  return OrgClientCode == 1000 ? globals().DefOrgCode : OrgClientCode - 100;
}

// The order of the tests matters. Fields of the sheet, the car and the own organisation are
// answered first and need no selected invoice; those after the SelDocInd test do. An unknown field
// gives an empty text.
QString TPathPrints::DocValue(const QString& v) const {
  const TRecPath& s = Sheet;
  if (v == QLatin1String("path_dat")) return DateToShortStr(s.Dat());
  if (v == QLatin1String("it_grav")) return FmtNumDash(1, 0, s.SumMip2());
  if (v == QLatin1String("it_count") || v == QLatin1String("dr_nom")) return {};
  if (v == QLatin1String("dr_name")) return s.CarNum();
  if (v == QLatin1String("dr_car")) return sheetCarName(s.CodeCar());
  // The report's field name itself serves as the key of the stored text, so renaming the field in
  // a template breaks the lookup.
  if (v == QLatin1String("dr_org") || v == QLatin1String("dr_adres")) return logisticsStorage().infoText(500, v);
  if (v == QLatin1String("path_info"))
    return s.TrendName() + QLatin1Char(' ') + FmtNumDash(1, 0, s.Path()) + QStringLiteral(" км");
  TKlientDir& dir = KlientDir();
  if (v == QLatin1String("list_pl_adres")) {
    QString t;
    // Each invoice adds an entry, so a buyer with two invoices on the sheet appears twice.
    for (const TZagNkl& z : Items) {
      const Pk k = dir.AttrKSBuf(z.Rec.kod());
      t += k.FullName() + QLatin1Char(' ') + k.adress() + QStringLiteral(" ; ");
    }
    return t;
  }
  if (v.startsWith(QLatin1String("sd_"))) {
    const Pk o = dir.AttrOrg(OrgNumber());
    if (v == QLatin1String("sd_name")) return o.FullName();
    if (v == QLatin1String("sd_adres_ur")) return o.adress();
    if (v == QLatin1String("sd_adres_fact")) return o.DopAdres();
    if (v == QLatin1String("sd_sklad_name")) return o.Prim3();
    return {};
  }
  // With an empty list SelDocInd is still 0, so the upper bound has to be tested before Items is
  // indexed.
  if (SelDocInd < 0 || SelDocInd >= static_cast<int>(Items.size())) return {};
  const TZagNkl& z = Items[size_t(SelDocInd)];
  if (v == QLatin1String("doc_dat")) return DateToShortStr(z.GetDocDat());
  if (v == QLatin1String("doc_nom")) return QString::number(z.Rec.n());
  if (v.startsWith(QLatin1String("pl_"))) {
    const Pk k = dir.AttrKSBuf(z.Rec.kod());
    if (v == QLatin1String("pl_name")) return k.FullName();
    if (v == QLatin1String("pl_adres_ur")) return k.FullName() + QLatin1Char(' ') + k.adress();
    if (v == QLatin1String("pl_adres_fact")) return k.DopAdres();
  }
  return {};
}

QString TPathPrints::ItemValue(int record, const QString& v) const {
  if (record < 0 || record >= static_cast<int>(Items.size())) return {};
  const TZagNkl& z = Items[size_t(record)];
  if (v == QLatin1String("doc_dat")) return DateToShortStr(z.GetDocDat());
  if (v == QLatin1String("path_dat")) return DateToShortStr(Sheet.Dat());
  if (v == QLatin1String("doc_nom")) return QString::number(z.Rec.n());
  // This is the name Load cut to 50 characters; DocValue answers the same field with the full name
  // from the buyer's card.
  if (v == QLatin1String("pl_name")) return z.StPl;
  if (v == QLatin1String("doc_sum")) return FmtNumN(4, 2, z.Sum);
  if (v == QLatin1String("tp_team")) return z.StSd;
  // The telephone comes from the GrupOfKl card, the one that also supplies the team name.
  if (v == QLatin1String("tp_tel")) return KlientDir().AttrKSBuf(GrupOfKl(z.Rec.kod())).telefon();
  return {};
}

std::unique_ptr<report::Report> TPathPrints::Prepare(PathReport kind, QString* error) const {
  initPathTemplates();
  // The value of PathReport is the index here, so the files must stay in the order Waybill,
  // Request, Sheet.
  static const char* const files[] = {":/logistics/templates/PathWaybill.lrx", ":/logistics/templates/PathRequest.lrx",
                                      ":/logistics/templates/PathSheet.lrx"};
  auto r = std::make_unique<report::Report>();
  try {
    r->load(QString::fromLatin1(files[static_cast<int>(kind)]));
  } catch (const std::exception& e) {
    if (error) *error = QString::fromUtf8(e.what());
    return nullptr;
  }
  // What the carriers' own readers of these PDFs expect to find.
  r->templ().author = QStringLiteral("Лисмар");
  r->templ().subject = QStringLiteral("FastReport PDF export");
  // The callbacks keep a bare pointer to this object, so it must stay alive and unchanged for as
  // long as the report asks for values.
  const TPathPrints* self = this;
  r->addDataSet({QStringLiteral("DataSetPrintDoc"), 1,
                 [self](int, const QString& f, QVariant& v) { v = self->DocValue(f); }});
  r->addDataSet({QStringLiteral("DataSetPrintItems"), static_cast<int>(Items.size()),
                 [self](int rec, const QString& f, QVariant& v) { v = self->ItemValue(rec, f); }});
  if (!r->prepare()) {
    if (error) *error = r->lastError();
    return nullptr;
  }
  return r;
}

bool TPathPrints::ExportWaybill(const QString& folder, int index, QString* error) {
  // A blank folder or an index outside the list returns false without setting error.
  if (folder.trimmed().isEmpty() || index < 0 || index >= static_cast<int>(Items.size())) return false;
  // Prepare reads the selection through DocValue, so it has to be set first. It stays on this
  // invoice afterwards.
  SelDocInd = index;
  auto r = Prepare(PathReport::Waybill, error);
  if (!r) return false;
  const QString file = fs::joinPath(folder.trimmed(), QStringLiteral("\\%1.pdf").arg(Items[size_t(index)].Rec.n()));
  if (r->exportTo(report::ExportFormat::Pdf, file)) return true;
  if (error) *error = r->lastError();
  return false;
}

int TPathPrints::ExportAll(const QString& folder, QString* error) {
  int written = 0;
  // One failure does not stop the rest, and a later message replaces an earlier one in error.
  // Comparing the result with the size of Items shows whether any waybill is lacking.
  for (int i = 0; i < static_cast<int>(Items.size()); ++i)
    if (ExportWaybill(folder, i, error)) ++written;
  return written;
}

}  // namespace lmw
