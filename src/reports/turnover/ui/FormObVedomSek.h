#pragma once
// The windows of the turnover statements on the plain sheet.
#include "reports/stock/ui/FormRepObVedom.h"
#include "reports/turnover/ObVedomSek.h"

class QLineEdit;
class QLabel;

namespace lmw::shell {
class WindowRegistry;
}

namespace lmw::reports {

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
