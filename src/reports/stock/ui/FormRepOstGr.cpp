/*
 * Shows the stock structure by goods group: a run passes the shared account to the report core,
 * keeps a wait window up while the core asks for it, then loads the text and grid.
 */
#include "reports/stock/ui/FormRepOstGr.h"

#include <memory>

#include "base/Globals.h"
#include "base/SmallProcs.h"
#include "common/ui/FormDuma.h"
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
  // std::function needs a copyable callable, so the move-only window pointer sits behind a shared
  // one.
  auto duma = std::make_shared<std::unique_ptr<TFormDuma>>();
  Rep.video = [this, duma](bool on) {
    if (on) {
      *duma = std::make_unique<TFormDuma>(this);
      (*duma)->show();
    } else {
      duma->reset();
    }
  };
  Rep.Work(globals().FlagSQL);
  PrintFN = Rep.PrintFN;
  LoadPrintFile();
  StGridData = Rep.StGrid;
  ShowStGrid();
}

}  // namespace lmw::reports
