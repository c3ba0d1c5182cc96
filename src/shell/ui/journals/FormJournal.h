#pragma once
// The common frame of the journals: a period of two date edits, an operator
// choice and a grid. Leaving a date edit with a valid changed date, or
// choosing another operator, refreshes after a question; a text that is no
// date puts the old date back and keeps the focus there.
#include "base/dates/DateTime.h"
#include "common/ui/FormFundament.h"

class QComboBox;
class QLabel;
class QLineEdit;
class QHBoxLayout;
class QWidget;

namespace lmw {
class TStGGrid;
}

namespace lmw::shell {

class TFormJournal : public TFormFundament {
 public:
  // WithAll: the operator choice starts with "(Все)" (code 0). The first
  // show fills the period from today + DaysBack to tomorrow without asking.
  TFormJournal(const QString& caption, bool withAll, int daysBack, QWidget* parent);

  QWidget* Panel1 = nullptr;
  QLabel* Label1 = nullptr;
  QLabel* Label2 = nullptr;
  QLabel* Label3 = nullptr;
  QLineEdit* MEBegin = nullptr;
  QLineEdit* MEEnd = nullptr;
  QComboBox* CBoxOper = nullptr;
  TStGGrid* StG = nullptr;
  TDateTime BDt = 0, EDt = 0;
  int SelOper = 0;

  void MEBeginExit() { DateExit(MEBegin, BDt); }
  void MEEndExit() { DateExit(MEEnd, EDt); }
  void CBoxOperChange();
  // Refreshes; with Ask only after "Обновить журнал ?" is answered Yes.
  void Refresh(bool ask);

 protected:
  void showEvent(QShowEvent* e) override;
  virtual void Fill() = 0;
  QHBoxLayout* PanelLayout() const { return panelLayout_; }
  void SetTitles(const QStringList& titles, const QList<int>& widths);

 private:
  void DateExit(QLineEdit* edit, TDateTime& value);
  bool withAll_;
  int daysBack_;
  bool shown_ = false;
  QHBoxLayout* panelLayout_ = nullptr;
};

// "dd.MM.yy" typed in a date edit; false when it is no date.
bool ParseJournalDate(const QString& text, TDateTime& out);
QString JournalDateText(TDateTime t);       // "dd.MM.yy"
QString JournalDateTimeText(TDateTime t);  // the default date and time

}  // namespace lmw::shell
