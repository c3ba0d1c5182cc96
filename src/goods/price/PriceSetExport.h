#pragma once
// What a price list hands to its prints and handhelds: the rows of the
// report print with group headings, the handheld price file "price2.zz"
// (an XML data set of "Baza" rows and one "Info" row carrying the account),
// and the print view built by a price-list print blank.
#include <QString>
#include <QStringList>
#include <functional>
#include <vector>

#include "model/goods/BzElem.h"
#include "model/goods/BzListRec.h"

namespace lmw::goods {

// The rows of the report print: all rows or those with a quantity; with
// headings a copy of the first row of every run of one group goes before it
// with NN the group, the group's name and no quantity, price or units.
std::vector<TPriceRec> PriceSetReportRows(const std::vector<TPriceRec>& rows, bool all, bool headings);
// The report print's field texts ("name", "cen", "mip", "kol"); a heading's
// name is bold and underlined.
QString PriceSetReportField(const TPriceRec& r, const QString& field);

// Eleven ";", the account, four ";".
QString PriceSetAccountLine(int sh);
const QStringList& PriceSetBazaFields();  // the 19 "Baza" fields
const QStringList& PriceSetInfoFields();  // the 16 "Info" fields
// Writes rowsFile ("price2.t") with the lines, accountFile ("price2_a.t")
// with the account line, and the data set xmlFile from them. Raises on
// file errors.
void PriceSetWriteHandheld(const QStringList& lines, int sh, const QString& rowsFile, const QString& accountFile,
                           const QString& xmlFile, bool showMsg);

// The print blank runner of price lists (document kind 23), installed by the
// print forms: runs the blank over the rows into outFile. Without it the
// view lists the rows in the handheld field order.
using PriceSetBlankRunner =
    std::function<void(const QString& blankFile, const std::vector<TPriceRec>& rows, const QString& outFile)>;
void SetPriceSetBlankRunner(PriceSetBlankRunner runner);
bool PriceSetBlankRunnerInstalled();
// Builds the view file and answers its lines.
QStringList PriceSetMakeView(const QString& blankFile, const std::vector<TPriceRec>& rows, const QString& outFile);

// The unattended handheld file of a profile: the list's quantities refreshed
// from the goods, the blank run into auto_ps.txt, and the file moved to
// destDir/Прайс_листы/priceName. Raises on file errors.
void ExportInPPC(const QString& priceFile, const QString& priceName, const QString& blankFile, const QString& destDir,
                 int sh, const std::vector<TBzElem>& goods);

// Rows whose code is one of the goods take its stock, group, units and name.
void PriceSetRefreshKol(std::vector<TPriceRec>& rows, const std::vector<TBzElem>& goods, bool withMip2 = false);

}  // namespace lmw::goods
