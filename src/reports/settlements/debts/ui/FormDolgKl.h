#pragma once
// The window of the clients' debts: conditions, the list, the grid with its
// colour marks and payment notes, and its menu (the card, the act, the
// directory, the colours).
#include <QColor>
#include <functional>

#include "reports/framework/ui/FormRepStandart.h"
#include "reports/settlements/debts/DolgKl.h"

class QCheckBox;
class QComboBox;
class QLineEdit;

namespace lmw::reports {

class TFormDolgKl : public TFormRepStandart {
  Q_OBJECT
 public:
  explicit TFormDolgKl(QWidget* parent = nullptr);
  void Work() override;
  int GetHelpIndex() override { return Core.GetHelpIndex(); }

  QCheckBox *CBoxReal = nullptr, *CBoxIndCred = nullptr, *CBoxDolgOnly = nullptr, *CBoxPst = nullptr,
            *CBoxTel = nullptr, *CBoxDat = nullptr, *CBoxGrup = nullptr, *CBoxPrintDopForm = nullptr,
            *CBoxMg = nullptr, *CBoxDopInfo = nullptr;
  QLineEdit *EdDay = nullptr, *EdDayInt = nullptr;
  QComboBox *ComBoxSort = nullptr, *ComBoxMg = nullptr, *ComBoxOrg = nullptr;
  QAction *MenuMoveKl = nullptr, *MenuAkt = nullptr, *MenuEditDopInfo = nullptr, *MenuSetColorG = nullptr,
          *MenuSetColorY = nullptr, *MenuSetColorR = nullptr;
  TDolgKl Core;
  // The mark colours as Windows colour values (BGR).
  int ColorG = 32768, ColorY = 65535, ColorR = 255;
  // The colour dialog; tests answer it.
  std::function<bool(QColor&)> askColor;

  void CBoxRealClick();
  void RGValRubClick();
  void BKlClickGroup();
  void MenuMoveKlClick();
  void MenuAktClick();
  void MenuEditDopInfoClick();
  void MenuSetColor(int which);  // 0 green, 1 yellow, 2 red
  void StGridSelectCell(int row, int col);
  void StGridSetEditText(int row, int col);
  void PaintGrid();
  static QColor FromBgr(int v);
  static int ToBgr(const QColor& c);

 protected:
  void showEvent(QShowEvent* e) override;

 private:
  bool filling_ = false;
  void enablePst();
};

}  // namespace lmw::reports
