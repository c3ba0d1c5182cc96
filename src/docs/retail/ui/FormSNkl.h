/*
 * Each till screen is a dialog over one sale object: the widgets show and collect, the sale itself
 * lives in core_. The base class owns that object and works with it through Core(), while the
 * variants reach the same object as their own type through Core2() and Core3(). Refresh is
 * virtual, so a call made in base code also updates what a variant adds. The menu and export
 * windows stand apart from this and share no state with the till.
 */
#pragma once
// The shop till screens: the base screen, variant 2 (discount list, name
// search, buyer, invoices) and variant 3 (weight and packages, no money);
// the shop's documents menu and the export of sales totals.
#include <QDialog>
#include <QPointer>
#include <memory>

#include "common/ui/FormFundament.h"
#include "docs/retail/ExpItogSale.h"
#include "docs/retail/ShopSale2.h"

class QComboBox;
class QFrame;
class QLabel;
class QLineEdit;
class QPushButton;
class QTableWidget;
class QToolButton;

namespace lmw {
class TFormDuma;
namespace shell {
class WindowRegistry;
}

class TFormSNkl : public QDialog {
 public:
  // The form takes over the core passed in. A variant must hand its own kind of core to this
  // constructor, because the stored type is not checked later.
  explicit TFormSNkl(QWidget* parent = nullptr, std::unique_ptr<TShopSale> core = nullptr);
  ~TFormSNkl() override;
  // Dereferences core_ without a test, so it may be called only while a core is held; the
  // reference must not outlive the form.
  TShopSale& Core() { return *core_; }

  QTableWidget* StGBody = nullptr;
  QFrame *Panel2 = nullptr, *Panel3 = nullptr, *Panel4 = nullptr;
  QLabel *Label1 = nullptr, *Label2 = nullptr, *Label3 = nullptr, *Label4 = nullptr, *Label5 = nullptr,
         *Lab6 = nullptr, *LabSum = nullptr, *LabRet = nullptr, *LabMode = nullptr, *LabItogInfo = nullptr,
         *LabSale = nullptr;
  QLineEdit *EdCode = nullptr, *EdCount = nullptr, *EdMoney = nullptr;
  QPushButton *ButTov = nullptr, *ButCount = nullptr, *ButMoney = nullptr, *ButFiscal = nullptr,
              *ButRetutn = nullptr, *ButClear = nullptr, *ButKKM = nullptr, *ButRep = nullptr,
              *ButReLoad = nullptr, *ButPresent = nullptr;

  // Refreshes the grid and the labels from the core.
  virtual void Refresh();
  void ButRepClick();
  // "Работа с ККМ": the window of the workstation's register.
  void ButKKMClick();

 protected:
  void showEvent(QShowEvent* e) override;
  void closeEvent(QCloseEvent* e) override;
  // Receives events only from objects this form was installed on as a filter; returning true keeps
  // the event from reaching that object.
  bool eventFilter(QObject* o, QEvent* e) override;
  void keyPressEvent(QKeyEvent* e) override;
  // The form's keys, seen before any control; true when handled.
  virtual bool FormKeyDown(int key);
  virtual void EdCodeEnter();
  void statusChanged();
  // Destroyed before the QDialog base deletes the child widgets, so a child must not use the core
  // while it is being destroyed.
  std::unique_ptr<TShopSale> core_;
  bool opened_ = false;
  // Becomes null by itself when that window is deleted, so test it before each use.
  QPointer<TFormDuma> duma_;
};

class TFormSNkl2 : public TFormSNkl {
 public:
  explicit TFormSNkl2(QWidget* parent = nullptr);
  // An unchecked cast: the behaviour is undefined unless core_ really holds a TShopSale2.
  TShopSale2& Core2() { return static_cast<TShopSale2&>(*core_); }
  QToolButton *BFind = nullptr, *BVideoDoc = nullptr, *BKl = nullptr;
  QLabel *LabKl = nullptr, *Label6 = nullptr;
  QComboBox* ComBoxSale = nullptr;
  void Refresh() override;
  void BFindClick();

 protected:
  void showEvent(QShowEvent* e) override;
};

class TFormSNkl3 : public TFormSNkl {
 public:
  explicit TFormSNkl3(QWidget* parent = nullptr);
  // The same unchecked cast as Core2(), here needing a TShopSale3 in core_.
  TShopSale3& Core3() { return static_cast<TShopSale3&>(*core_); }
  QLabel *LabItogCount = nullptr, *LabItogM = nullptr, *LabOldInfo = nullptr, *LabKl = nullptr, *Label6 = nullptr;
  QPushButton* ButKl = nullptr;
  QComboBox* ComBoxSale = nullptr;
  void Refresh() override;

 protected:
  bool FormKeyDown(int key) override;
  void EdCodeEnter() override;
};

// "Документы и отчеты".
class TFormShopRep : public TFormFundament {
 public:
  explicit TFormShopRep(QWidget* parent = nullptr);
  QPushButton *ButRepLNk = nullptr, *ButRepNegativ = nullptr, *ButErrorKKM = nullptr, *ButPrh = nullptr,
              *ButName6 = nullptr, *ButExport = nullptr, *ButSale = nullptr;
  void ButErrorKKMClick();
  void ButPrhClick();

 protected:
  void showEvent(QShowEvent* e) override;
};

// "Экспорт итогов продаж".
class TFormExpItogSale : public TFormFundament {
 public:
  explicit TFormExpItogSale(QWidget* parent = nullptr);
  QLineEdit *EdDir = nullptr, *MEDataB = nullptr, *MEDataE = nullptr;
  QPushButton *ButDir = nullptr, *ButExport = nullptr;
  QComboBox* ComBoxSh = nullptr;
  // Held by value, so its state lasts from one click to the next for as long as the window exists.
  TExpItogSale Exp;
  void ButExportClick();
  void ButDirClick();
};

void registerShopWindows(shell::WindowRegistry& registry);

}  // namespace lmw
