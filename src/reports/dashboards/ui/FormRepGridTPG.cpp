/*
 * Sets up two chessboard windows over TFormRepGridTP that differ in the flag given to TGridTPG,
 * the title and the report code; the first also switches prices off.
 */
#include "reports/dashboards/ui/FormRepGridTPG.h"

#include <QCheckBox>

#include "reports/dashboards/GridTPG.h"

namespace lmw::reports {

TFormRepGridTPG::TFormRepGridTPG(QWidget* parent)
    : TFormRepGridTP(parent, std::make_unique<TGridTPG>(false), "FormRepGridTPG",
                     "Шахматка товарная группа/покупатель") {
  // Prices make no sense for a whole group of goods.
  CBoxCen->setChecked(false);
  CBoxCen->setVisible(false);
  // Hidden and disabled as well as cleared, so the user cannot turn prices back on.
  CBoxCen->setEnabled(false);
}

void TFormRepGridTPG::SetFlagL3() {
  TFormRepGridTP::SetFlagL3();
  // Assigned after the base call, so a code set there cannot replace it.
  ReportCode = 23;
}

TFormRepGridTGPG::TFormRepGridTGPG(QWidget* parent)
    : TFormRepGridTP(parent, std::make_unique<TGridTPG>(true), "FormRepGridTGPG",
                     "Шахматка товарная группа/группа покупателей") {}

void TFormRepGridTGPG::SetFlagL3() {
  TFormRepGridTP::SetFlagL3();
  ReportCode = 24;
}

}  // namespace lmw::reports
