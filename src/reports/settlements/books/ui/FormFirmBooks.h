/*
 * Ties each report's controls to the object that calculates it. A window owns that object as Core,
 * and its Work override carries the conditions into it and the result out. The control pointers
 * are null until the constructor builds the controls, and some stay null for certain kinds of
 * book.
 */
#pragma once
// The windows of the books of income and expenses and of the turnover
// sheet by shipment and payment.
#include "reports/framework/ui/FormRepStandart.h"
#include "reports/settlements/books/FirmBooks.h"

class QCheckBox;
class QLineEdit;
class QListWidget;

namespace lmw::reports {

class TFormRepBuhOb : public TFormRepStandart {
  Q_OBJECT
 public:
  explicit TFormRepBuhOb(QWidget* parent = nullptr);
  void Work() override;
  QListWidget *CLBoxR1 = nullptr, *CLBoxR2 = nullptr, *CLBoxP1 = nullptr, *CLBoxP2 = nullptr;
  TBuhOb Core;
};

// "Книга учета доходов и расходов", "(ЕНВД)" and "(опт)".
class TFormRepBookPM : public TFormRepStandart {
  Q_OBJECT
 public:
  explicit TFormRepBookPM(QWidget* parent = nullptr, TBookPMRun::Kind kind = TBookPMRun::Goods);
  void Work() override;
  // Which of these exist depends on the kind, so test them for null before use; CLBoxR is the one
  // that each kind has.
  QListWidget *CLBoxP = nullptr, *CLBoxPNDS = nullptr, *CLBoxR = nullptr, *CLBoxRNDS = nullptr, *CLBoxM = nullptr;
  QLineEdit *EdCount = nullptr, *EdBegin = nullptr;
  QCheckBox *CBoxDA = nullptr, *CBoxComNDS = nullptr;
  TBookPMRun Core;
};

// Fixes the kind, so that the window can be made from a parent alone; the layout and Work are
// inherited.
class TFormRepBookENVD : public TFormRepBookPM {
  Q_OBJECT
 public:
  explicit TFormRepBookENVD(QWidget* parent = nullptr) : TFormRepBookPM(parent, TBookPMRun::Envd) {}
};

class TFormRepBookOpt : public TFormRepBookPM {
  Q_OBJECT
 public:
  explicit TFormRepBookOpt(QWidget* parent = nullptr) : TFormRepBookPM(parent, TBookPMRun::Opt) {}
};

class TFormRepBookMoneyPM : public TFormRepStandart {
  Q_OBJECT
 public:
  explicit TFormRepBookMoneyPM(QWidget* parent = nullptr);
  void Work() override;
  QListWidget* CLBoxT = nullptr;
  QLineEdit *EdCount = nullptr, *EdBegin = nullptr;
  TBookMoneyPMRun Core;
};

}  // namespace lmw::reports
