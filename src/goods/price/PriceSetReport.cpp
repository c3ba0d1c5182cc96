/*
 * Builds the printable price list by pairing an XML layout with two data sets that supply its
 * values through callbacks. The layout refers to DSetZag for the firm's details and to DSetRow for
 * the list lines, so data set and field names must agree between the template and the callbacks.
 * Row selection and headings are settled once, when the report is made, while each cell's text is
 * produced when the report asks for it.
 */
#include "goods/price/PriceSetReport.h"

#include <QRegularExpression>

#include "base/Globals.h"
#include "goods/price/PriceSetExport.h"
#include "platform/report/Report.h"

namespace lmw::goods {

namespace {

// Both layouts; the quantity column only in the second.
QByteArray templateXml(bool withKol) {
  const QString kolHead =
      withKol ? QStringLiteral(R"(<Memo left="160" top="0" width="30" height="6" bold="1" frame="15">Ост, кол-во</Memo>)")
              : QString();
  const QString kolCell =
      withKol ? QStringLiteral(R"(<Memo left="160" top="0" width="30" height="5" align="right" frame="15">[DSetRow."kol"]</Memo>)")
              : QString();
  // Either layout fills the 190 mm between the margins (210 - 10 - 10): 110 + 25 + 25 + 30 with
  // the quantity column, 140 + 25 + 25 without. The quantity cells' left edge of 160 is fixed in
  // their text, so it must follow any change of these widths.
  const int nameW = withKol ? 110 : 140;
  // %1 is both the name's width and the left edge of the units column, and %3 is the price
  // column's left edge: 135 or 165. %4 and %5 take the quantity cells, or nothing.
  return QStringLiteral(R"(<Report title="Прайс-лист"><Page width="210" height="297" left="10" top="10" right="10" bottom="10">
<Band kind="ReportTitle" height="10"><Memo left="0" top="0" width="190" height="8" size="12" bold="1">Прайс-лист [DSetZag."org_name"] [DSetZag."org_tel"] [DSetZag."org_mail"]</Memo></Band>
<Band kind="PageHeader" height="6"><Memo left="0" top="0" width="%1" height="6" bold="1" frame="15">%2</Memo>
<Memo left="%1" top="0" width="25" height="6" bold="1" frame="15">Штук в месте</Memo>
<Memo left="%3" top="0" width="25" height="6" bold="1" frame="15">Цена</Memo>%4</Band>
<Band kind="MasterData" dataset="DSetRow" height="5" stretch="1"><Memo left="0" top="0" width="%1" height="5" wrap="1" stretch="1" frame="15">[DSetRow."name"]</Memo>
<Memo left="%1" top="0" width="25" height="5" align="right" frame="15">[DSetRow."mip"]</Memo>
<Memo left="%3" top="0" width="25" height="5" align="right" frame="15">[DSetRow."cen"]</Memo>%5</Band>
</Page></Report>)")
      .arg(nameW)
      .arg(withKol ? QStringLiteral("Наименование") : QStringLiteral("Наименование товара"))
      .arg(nameW + 25)
      .arg(kolHead, kolCell)
      .toUtf8();
}

}  // namespace

// withKol only chooses the layout; which rows are printed depends on all, so a list can show the
// quantity column and still include rows with no stock.
std::unique_ptr<report::Report> MakePriceSetReport(const std::vector<TPriceRec>& rows, bool all, bool headings,
                                                   bool withKol) {
  auto r = std::make_unique<report::Report>();
  r->loadFromXml(templateXml(withKol));
  // Shared ownership keeps the rows alive for as long as the callback below exists, since it runs
  // after this function's locals are gone.
  auto list = std::make_shared<std::vector<TPriceRec>>(PriceSetReportRows(rows, all, headings));
  // The firm's details are read when the callback runs, not copied here. An unknown field name
  // leaves the value as it came.
  r->addDataSet({QStringLiteral("DSetZag"), 1, [](int, const QString& var, QVariant& v) {
                   const Globals& g = globals();
                   if (var == QLatin1String("org_name")) v = g.FirmName;
                   if (var == QLatin1String("org_tel")) v = g.FirmTelefon;
                   if (var == QLatin1String("org_mail")) v = g.FirmOKKod02;
                 }});
  r->addDataSet({QStringLiteral("DSetRow"), static_cast<int>(list->size()), [list](int rec, const QString& var, QVariant& v) {
                   // A record number outside the list leaves the value unset instead of reading
                   // past the rows.
                   if (rec < 0 || rec >= static_cast<int>(list->size())) return;
                   QString t = PriceSetReportField((*list)[static_cast<size_t>(rec)], var);
                   // The layout draws plain text: a heading is told by its bold
                   // underline marks in the data set only.
                   t.remove(QRegularExpression(QStringLiteral("</?[bu]>")));
                   v = t;
                 }});
  return r;
}

}  // namespace lmw::goods
