/*
 * Declares report windows built on TFormRepStandart, where each holds its report's Core object by
 * value and overrides Work() to run it. The older sales book, the costs report and the income
 * report derive from the report base directly. The three balance windows go through
 * TFormRepBalansBase, which gives them one shared way to create, load and keep their code-list
 * edits. Widget pointers start as null.
 */
#pragma once
// The windows of the older sales book, the three balance reports, the
// costs report and the income report.
#include "reports/framework/ui/FormRepStandart.h"
#include "reports/settlements/results/CostsIncome.h"
#include "reports/settlements/results/FirmResults.h"

class QCheckBox;
class QComboBox;
class QLineEdit;
class QShowEvent;

namespace lmw::reports {

class TFormRepSaleBook : public TFormRepStandart {
  Q_OBJECT
 public:
  explicit TFormRepSaleBook(QWidget* parent = nullptr);
  void Work() override;
  QComboBox *CBoxNSP0 = nullptr, *CBoxNSP4 = nullptr, *CBoxNSP5 = nullptr;
  TSaleBookRun Core;
};

// A balance report's code-list edits, remembered in [Reports] of lmw.ini:
// read when the window is shown, written when an edit is left.
class TFormRepBalansBase : public TFormRepStandart {
  Q_OBJECT
 public:
  explicit TFormRepBalansBase(QWidget* parent = nullptr) : TFormRepStandart(parent) {}

 protected:
  QLineEdit* ListEdit(const char* name, const QString& label, const QString& key, const QString& def);
  // Overridden here once for the three balance windows. A derived window that overrides it again
  // has to call this version, or its lists are not read when it is shown.
  void showEvent(QShowEvent* e) override;
  void HideClientAndAccount();

 private:
  // Ties an edit to its key and its default text. Both strings are kept beside the widget because
  // the reading happens when the window is shown, after the constructor that supplied them has
  // finished.
  struct Kept {
    QLineEdit* edit;
    QString key, def;
  };
  std::vector<Kept> lists_;
};

class TFormRepBalans2 : public TFormRepBalansBase {
  Q_OBJECT
 public:
  explicit TFormRepBalans2(QWidget* parent = nullptr);
  void Work() override;
  QLineEdit *Ed01 = nullptr, *Ed04 = nullptr, *Ed06 = nullptr;
  TBalans2 Core;
};

class TFormRepBalans3 : public TFormRepBalansBase {
  Q_OBJECT
 public:
  explicit TFormRepBalans3(QWidget* parent = nullptr);
  void Work() override;
  void CBoxDatClick();
  QLineEdit *Ed01 = nullptr, *Ed04 = nullptr, *Ed06 = nullptr, *Ed07 = nullptr;
  QCheckBox* CBoxDat = nullptr;
  TBalans3 Core;
};

class TFormRepBalans4 : public TFormRepBalansBase {
  Q_OBJECT
 public:
  explicit TFormRepBalans4(QWidget* parent = nullptr);
  void Work() override;
  QLineEdit *Ed010 = nullptr, *Ed021 = nullptr, *Ed022 = nullptr, *Ed023 = nullptr, *Ed024 = nullptr;
  TBalans4 Core;
};

class TFormRepZatrat : public TFormRepStandart {
  Q_OBJECT
 public:
  explicit TFormRepZatrat(QWidget* parent = nullptr);
  void Work() override;
  TRepZatratRun Core;
};

class TFormRepPlus : public TFormRepStandart {
  Q_OBJECT
 public:
  explicit TFormRepPlus(QWidget* parent = nullptr);
  void Work() override;
  TRepPlusRun Core;
};

}  // namespace lmw::reports
