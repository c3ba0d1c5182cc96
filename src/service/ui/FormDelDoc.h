#pragma once
// The deletion of old documents (partial, and day by day) and of documents
// and money operations together, guarded by the service password.
#include <QDialog>
#include <QStringList>
#include <cstdint>
#include <functional>
#include <vector>

#include "base/dates/DateTime.h"
#include "common/ui/FormFundament.h"

class QCheckBox;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class QTabWidget;

namespace lmw {

// The date of a field "dd.mm.yy" (or a four-digit year); 0 when the text
// holds no calendar date.
TDateTime FieldDate(const QString& text);

class TFormSelDelDoc : public TFormFundament {
  Q_OBJECT
 public:
  explicit TFormSelDelDoc(QWidget* owner = nullptr, bool byDays = false);

  QTabWidget* Pages;
  QLineEdit* MEDatB = nullptr;  // the first day of the day-by-day run
  QLineEdit* MEDat;
  QCheckBox* CBoxRestore;
  QCheckBox* CBoxDel;
  QPushButton* ButtonWork;
  QPlainTextEdit* MemoPrint;

  void ButtonWorkClick();

 protected:
  // One deletion up to limit under the caller's lock; its protocol shown.
  void runTo(TDateTime limit);
  virtual void Work();
};

class TFormSelDelDocStep : public TFormSelDelDoc {
  Q_OBJECT
 public:
  explicit TFormSelDelDocStep(QWidget* owner = nullptr);
  // Asked after each day; true stops the run. The stop window by default.
  std::function<bool()> AskStop;

 protected:
  void Work() override;
};

class TFormDelBD : public TFormFundament {
  Q_OBJECT
 public:
  explicit TFormDelBD(QWidget* owner = nullptr);

  QCheckBox* CBoxDelDocAll;
  QCheckBox* CBoxDelDoc;
  QLineEdit* MEDatDoc;
  QCheckBox* CBoxDelAc;
  QLineEdit* MEDatAc;
  QPushButton* ButRun;
  QPushButton* ButExit;
  QPlainTextEdit* MInfo;

  void ButRunClick();

 private:
  QStringList memo_;
};

// The numbers of the own organisations that have a name (their code - 101),
// whose opening debts the database's money deletion recalculates.
std::vector<int32_t> ownOrganisationNumbers();

}  // namespace lmw
