/*
 * Declares a search window whose table mirrors the rows found by its Core.
 */
#pragma once
// "Поиск переоценок".
#include "common/ui/FormFundament.h"
#include "reports/analytics/misc/ChCen.h"

class QLineEdit;
class QPushButton;
class QTableWidget;

namespace lmw::reports {

class TFormRepChCen : public TFormFundament {
  Q_OBJECT
 public:
  explicit TFormRepChCen(QWidget* parent = nullptr);
  void ButRunClick();
  void StGInfoDblClick();

  QLineEdit* EdFind = nullptr;
  QPushButton* ButRun = nullptr;
  QTableWidget* StGInfo = nullptr;
  // Keeps the rows of the last search, which StGInfoDblClick indexes by table row.
  TRepChCen Core;
};

}  // namespace lmw::reports
