/*
 * Runs the stock report by goods groups for the account in the current parameters and shows its
 * result twice, as text and as a grid. Work sets the conditions, hands Rep to the storage to run,
 * and then copies out the file name and the table.
 */
#include "reports/stock/ui/stock/FormRepOstGr.h"

#include <memory>

#include "reports/stock/StockRepStorage.h"
#include "reports/stock/ui/stock/StockNowVideo.h"
#include "base/SmallProcs.h"
#include "common/ui/windows/FormDuma.h"
#include "reports/framework/RepConditions.h"

namespace lmw::reports {

TFormRepOstGr::TFormRepOstGr(QWidget* parent) : TFormRepStandart(parent) {
  setObjectName(QStringLiteral("FormRepOstGr"));
  setWindowTitle(QStringLiteral("Структура остатков по товарным группам"));
  PrintFN = QStringLiteral("ost_gr-") + objectName() + QStringLiteral(".txt");
  FormCreate();
  setWindowTitle(ModeCaption(windowTitle()));
}

void TFormRepOstGr::Work() {
  Rep.SelSh = ParamRec().h;
  Rep.ComponentName = objectName();
  const DumaHooks duma = MakeDumaHooks(this);
  Rep.video = duma.video;
  stockRepStorage().Run(Rep);
  PrintFN = Rep.PrintFN;
  LoadPrintFile();
  StGridData = Rep.StGrid;
  ShowStGrid();
}

}  // namespace lmw::reports
