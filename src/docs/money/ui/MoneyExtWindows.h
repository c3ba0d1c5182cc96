#pragma once
// Windows of money from outside and of settlements: the imports of the
// journal's list menu, "Загрузка банковской выписки", "Журнал расчетов с
// клиентами" and "Оплата накладных".
#include <functional>

#include "common/ui/FormFundament.h"
#include "docs/money/MoneyBank.h"
#include "docs/money/MoneySettle.h"

class QComboBox;
class QDateEdit;
class QLabel;
class QLineEdit;
class QMenu;
class QAction;
class QPushButton;
class QTableWidget;

namespace lmw::shell {
class WindowRegistry;
}

namespace lmw::money {

class TFormAccount;

// The file dialogs of the money windows, through the file dialog procedure;
// each answers "" when cancelled. An existing file: title, start folder,
// filters ("a|b" pairs joined by "|"), the filter preselected (1..), the file
// name proposed.
QString MoneyOpenFile(QWidget* owner, const QString& title, const QString& folder, const QString& filters, int filter,
                      const QString& name);
QString MoneyChooseFolder(QWidget* owner);  // "Выбор папки"
QString MoneySaveFile(QWidget* owner, const QString& proposed);

// The questions the imports ask the operator (tests preset them).
struct MoneyAsk {
  std::function<bool(int32_t& account, TDateTime& date)> accountDate;
};
MoneyAsk& moneyAsk();

enum class ImportKind { PPC, PPCArchive, KUB, SW, Path, PathAuto, Txt, TxtUID };
// One of the journal's import commands: stores and reloads the list.
void RunImport(TFormAccount& w, ImportKind kind);
// "Печать чека аванса (предоплаты)" of the selected operation.
void PrintAvans(TFormAccount& w);
// The fiscal receipt of sales invoice nom on the workstation's register.
void PrintInvoiceReceipt(int32_t nom);
// "Уведомление" of an operation (when FileSend exists).
void PrintNotice(const TAccountRec& rec);

// A blank of money operations in the blank register.
struct MoneyBlank {
  QString name, path;
  bool common = true;
};
// The blanks of document kind 7 in register order (the program installs
// the blank register's list at start; none until then).
std::function<std::vector<MoneyBlank>()>& moneyBlanksHook();
// The operation blank page, the journal text's and the table's menus.
void InstallOutputs(TFormAccount& w);
// Prints the selected operation through the selected blank into the memo.
void PrintBlank(TFormAccount& w);
// "Печать чека" of the printed table's current row (SQL mode): the
// invoice's receipt, then the row's receipt column from the receipt log.
void PrintTabCheck(TFormAccount& w);
// The table's ">> " mark of a data row (1..).
void SelTabRec(TFormAccount& w, int row);
// "Экспорт в 1С" of the marked rows into folder; the rows exported.
int Exp1C(TFormAccount& w);

class TFormLoadBank : public TFormFundament {
  Q_OBJECT

 public:
  explicit TFormLoadBank(QWidget* parent = nullptr);
  void ButSelFileClick();
  void ButLoadClick();
  void ButSaveClick();
  // The journal that stores the rows (the owner's).
  TFormAccount* owner = nullptr;
  QLineEdit* EdFile;
  QPushButton *ButSelFile, *ButLoad, *ButSave;
  QComboBox *ComBoxOrg, *ComBoxSh, *ComBoxType;
  QTableWidget* StGList;
  std::vector<TRecBank> rows;

 protected:
  void closeEvent(QCloseEvent* e) override;

 private:
  void redraw();
};

class TFormMagKl : public TFormFundament {
  Q_OBJECT

 public:
  explicit TFormMagKl(QWidget* parent = nullptr);
  void ButKlClick();
  void ButRefClick();
  void MenuVideoClick();
  void MenuPlataClick();
  void MenuExportExcelClick();
  void MenuSendClick();
  void MenuPrintCheckClick();
  void MenuInfoCheckClick();
  void SetClient(int32_t kl);
  int Current() const;

  TMagKl mag;
  int32_t SelKl = 1001;
  QLabel* LabKl;
  QPushButton *ButKl, *ButRef;
  QComboBox *ComBoxOrg, *ComBoxDoc, *ComBoxAc;
  QDateEdit *DTPicDatB, *DTPicDatE;
  QTableWidget* StGMag;
  QMenu* PMenuMagKl;
  QAction *MenuVideo, *MenuPlata, *MenuExportExcel, *MenuSend, *MenuPrintCheck, *MenuInfoCheck;

 private:
  void redraw();
  void redrawRow(int row);
};

class TFormMultAc : public TFormFundament {
  Q_OBJECT

 public:
  explicit TFormMultAc(QWidget* parent = nullptr);
  void ButKlClick();
  void ButShClick();
  void ButRunClick();
  int32_t SelKl = -1, SelSh = -1;
  QPushButton *ButKl, *ButSh, *ButRun;
  QLabel *LabKl, *LabSh;
  QDateEdit *DTPDat, *DTPBegin;
  QLineEdit* EdSum;
  QComboBox *CBoxCodeB, *ComBoxOrg;
};

void registerMoneyExtWindows(shell::WindowRegistry& r);

}  // namespace lmw::money
