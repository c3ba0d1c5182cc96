#pragma once
// The windows of the turnover statements on the sheet with prices.
#include "reports/stock/ui/moves/FormRepObVedomDivCen.h"
#include "reports/turnover/ObVedomDC.h"

class QLineEdit;
class QLabel;

namespace lmw::reports {

class TFormRepObVedomDivCenDivSek : public TFormRepObVedomDivCen {
  Q_OBJECT
 public:
  explicit TFormRepObVedomDivCenDivSek(QWidget* parent = nullptr);
  QCheckBox *CBoxFullName = nullptr, *CBoxPrintCode = nullptr;
  QLabel* Label3 = nullptr;
  QLineEdit* EdSek = nullptr;
  void EdSekExit();

 protected:
  TFormRepObVedomDivCenDivSek(QWidget* parent, std::unique_ptr<TObVedomDivCenDivSek> core, const QString& name,
                              const QString& caption);
  void take() override;
  TObVedomDivCenDivSek& sek() { return static_cast<TObVedomDivCenDivSek&>(*Ved); }
};

class TFormRVed02 : public TFormRepObVedomDivCenDivSek {
  Q_OBJECT
 public:
  explicit TFormRVed02(QWidget* parent = nullptr);
  QLabel* Label4 = nullptr;
  QLineEdit* EdSekDel = nullptr;
  void EdSekDelExit();

 protected:
  void take() override;
};

class TFormRepMovRez : public TFormRepObVedomDivCenDivSek {
  Q_OBJECT
 public:
  explicit TFormRepMovRez(QWidget* parent = nullptr);
  QCheckBox *CBoxNulSkl = nullptr, *CBoxNulRez = nullptr;

 protected:
  void take() override;
};

class TFormRepObVedomDivCenSelPst : public TFormRepObVedomDivCen {
  Q_OBJECT
 public:
  explicit TFormRepObVedomDivCenSelPst(QWidget* parent = nullptr);
  QLabel* Label3 = nullptr;
  QLineEdit* EdVK = nullptr;
  // The rate in use: 1 at creation, the edit's number once it is left.
  double VK = 1;
  void EdVKExit();

 protected:
  void take() override;
};

class TFormRepOstPst : public TFormRepObVedomDivCen {
  Q_OBJECT
 public:
  explicit TFormRepOstPst(QWidget* parent = nullptr);
};

class TFormRepObVedomKl : public TFormRepObVedomDivCen {
  Q_OBJECT
 public:
  explicit TFormRepObVedomKl(QWidget* parent = nullptr);
  // Without a chosen client the message is all: text and grid stay.
  void Work() override;
};

}  // namespace lmw::reports
