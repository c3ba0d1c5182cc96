#pragma once
// The windows of the turnover statements on the plain sheet.
#include "reports/stock/ui/moves/FormRepObVedom.h"
#include "reports/turnover/ObVedomSek.h"

class QLineEdit;
class QLabel;
class QVBoxLayout;

namespace lmw::shell {
class WindowRegistry;
}

namespace lmw::reports {

// The controls the statements' conditions pages add: a check box, a section
// edit that loses a text that is no whole number when it is left, and the
// grid page hidden.
QCheckBox* ObAddBox(QWidget* parent, QVBoxLayout* box, const char* name, const QString& text);
QLineEdit* ObAddSectionEdit(QWidget* parent, QVBoxLayout* box, const char* name, const QString& caption,
                            QLabel** label = nullptr);
void ObHideGridPage(TFormRepObVedom* w);

class TFormRepObVedomDivSek : public TFormRepObVedom {
  Q_OBJECT
 public:
  explicit TFormRepObVedomDivSek(QWidget* parent = nullptr);
  QCheckBox *CBoxFullName = nullptr, *CBoxPrintCode = nullptr;
  QLabel* Label3 = nullptr;
  QLineEdit* EdSek = nullptr;
  void EdSekExit();

 protected:
  TFormRepObVedomDivSek(QWidget* parent, std::unique_ptr<TObVedomDivSek> core, const QString& name,
                        const QString& caption);
  void take() override;
  TObVedomDivSek& sek() { return static_cast<TObVedomDivSek&>(*Ved); }
};

class TFormRepObVedomReturn : public TFormRepObVedomDivSek {
  Q_OBJECT
 public:
  explicit TFormRepObVedomReturn(QWidget* parent = nullptr);
};

class TFormRVed01 : public TFormRepObVedomDivSek {
  Q_OBJECT
 public:
  explicit TFormRVed01(QWidget* parent = nullptr);
  QLineEdit* EdSekDel = nullptr;
  void EdSekDelExit();

 protected:
  void take() override;
};

class TFormRepObVedomSelPst : public TFormRepObVedom {
  Q_OBJECT
 public:
  explicit TFormRepObVedomSelPst(QWidget* parent = nullptr);
};

class TFormRepObVedomLong : public TFormRepObVedom {
  Q_OBJECT
 public:
  explicit TFormRepObVedomLong(QWidget* parent = nullptr);
  QCheckBox* CBoxLongName = nullptr;

 protected:
  void take() override;
};

void registerTurnoverWindows(shell::WindowRegistry& r);

}  // namespace lmw::reports
