#pragma once
// The stock list laid out through a price-list print form, and the handheld
// price files (".zz" data sets) made from it.
#include <QString>
#include <QStringList>
#include <cstdint>
#include <vector>

#include "goods/price/PriceMask.h"

namespace lmw::goods {

class TPriceBuild;

// The additional price number handed to the form: -1 unless ticked, then
// the number in the list's text (-1 when it is none).
int32_t SetCodeDopCen(bool ticked, const QString& text);

struct PriceBlankArgs {
  QString blank;    // the form's file
  QString outFile;  // written by the form
  QString title;
  bool grNac = false;
  int32_t dopCen = -1;
  double kurs1 = 1, kurs2 = 1, kurs3 = 1;
  bool dopProc = false;                 // p_c with the markup on accounting prices
  const std::vector<bool>* picked = nullptr;  // grid rows: record i is row i + 1
};
// Hands the work file's rows (not dropped ones) to the price-list form and
// runs it. The result and status are those of RunBlank.
bool RunPriceBlank(const TPriceBuild& b, const PriceBlankArgs& a, int32_t& docType);

// The data-set fields of the terminal files (the price files' rows are
// those of PriceSetExport.h).
const QStringList& PpcBarCodeFields();
const QStringList& PpcNameFields();
const QStringList& PpcCollectFields();
const QStringList& PpcCollectInfoFields();

// "price", "prc_sk_" + account, "zc"/"uc"/"dc" + N with "_p"/"_m" + percent.
QString PpcPriceBaseName(int32_t kind, int32_t percent, bool additional, int32_t sh);
// "\FDAT" for the main prices of a main account, else "\Прайс_листы".
QString PpcPriceFolder(const QString& target, int32_t kind, bool additional);

// One price file of an account for a handheld package; answers the file
// written. Input/output errors raise.
QString WorkInPPC(TPriceBuild& b, int32_t sh, const GroupSet& groups, const QString& blank, const QString& target,
                  int32_t kind, int32_t percent, bool grNac, bool additional);
// The goods base "<target>\FDAT\baza.zz" of an account.
QString WorkBazaInPPC(TPriceBuild& b, int32_t sh, const QString& blank, const QString& target);

// The stock list's "Отправить на КПК": the work folder (the temporary one
// with UseOnOff, else the operator's handheld folder).
QString PpcWorkDir();
// Writes the shown form's lines and the info line into W and converts them
// into W\price.zz; answers that file.
QString MakePpcPriceFile(const QStringList& lines, int32_t sh);
// "hh_nn_dd_mm" of the current time.
QString PpcStamp();

}  // namespace lmw::goods
