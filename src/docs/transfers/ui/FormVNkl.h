#pragma once
// The internal transfer window ("Внутренние накладные и акты переоценки"):
// journal navigation and editor of transfers and revaluation acts over the
// transfer core (TVNkl), with the section-number and earlier-sales dialogs.
#include <QDateEdit>
#include <functional>
#include <memory>

#include "docs/transfers/VNkl.h"
#include "docs/ui/FormDocStandart.h"

class QAction;
class QMenu;

namespace lmw::shell {
class WindowRegistry;
}

namespace lmw {

// "Ввод номера секции".
class TFormNewSek : public TFormFundament {
 public:
  explicit TFormNewSek(QWidget* parent = nullptr);
  QLineEdit* EdS = nullptr;
  int Result = -1;
  void ButRunClick();  // "Выполнить"
};
// The section chosen; -1 when cancelled.
int InputNewSek(QWidget* parent);

// "Условия выбора" of the earlier sales: edits shDialValues().
class TFormShDial : public TFormFundament {
 public:
  explicit TFormShDial(QWidget* parent = nullptr);
  QLineEdit *MEDatB = nullptr, *MEDatE = nullptr;
  QLabel* LabSh = nullptr;
  QPushButton* ButSh = nullptr;
  void FormShow();
  void FormClose();

 private:
  int32_t sh_ = 0;
};

class TFormVNkl : public TFormDocStandart {
  Q_OBJECT

 public:
  // makeCore: the editor core of a variant of the window (the wholesale one).
  using CoreFactory = std::function<std::unique_ptr<TVNkl>(const QString& name, TStGCollect* baza, TStGCollect* body)>;
  explicit TFormVNkl(QWidget* parent = nullptr, const QString& name = QStringLiteral("FormVNkl"),
                     const CoreFactory& makeCore = {});
  ~TFormVNkl() override;

  TVNkl& VNkl() const { return *vnkl_; }
  // Loads a stored document: 3 and its number (the journals and reports).
  Q_INVOKABLE void Find(int kod, int num);

  QLineEdit* EdPrim = nullptr;
  QCheckBox *CBoxVSaleKol = nullptr, *CBoxOstAll = nullptr, *CBoxOst1 = nullptr, *CBoxOst2 = nullptr;
  QComboBox *ComBoxOst1 = nullptr, *ComBoxOst2 = nullptr;
  QPushButton *SBColor1 = nullptr, *SBColor2 = nullptr;
  QLabel *LabSum5 = nullptr, *LabSum6 = nullptr;
  QCheckBox *CBoxSNac = nullptr, *CBoxMP = nullptr, *CBoxSaveSale = nullptr;
  QMenu* PMSale = nullptr;
  QAction *MenuFilter = nullptr, *MenuInfoHistory = nullptr, *MenuInfoDat = nullptr, *MenuInfoDatFix = nullptr;
  // The price-tag, spreadsheet and revaluation menu of the lines, the export
  // menu of the panel, and the panel's defects and hub buttons.
  QMenu *PMCen = nullptr, *PMExport = nullptr;
  QPushButton *SButReject = nullptr, *SButSendHub = nullptr, *ButExport = nullptr;
  void MenuExpExcelClick();

  void ApplyButtonStatus(int status) override;
  void ShowHeader() override;

 protected:
  void PageLeaving(int page) override;
  // A print file that cannot be written is reported; the page keeps its text.
  void PageEntered(int page) override;
  void keyPressEvent(QKeyEvent* e) override;
  QString PrintJobName() const override;
  int BlankViewKind() const override;
  // The goods list's information line follows its focus.
  bool eventFilter(QObject* watched, QEvent* e) override;

 private:
  void buildHeader();
  void buildMenu();
  void buildTransferMenus();  // FormVNklMenus.cpp
  void bindGrids();
  void readChecks();
  void applyColumns();
  std::unique_ptr<TVNkl> vnkl_;
};

// The wholesale variant ("UseFastOpt"), FormVNkl07.cpp.
TFormVNkl* NewFormVNkl07(QWidget* parent);

// Registers the transfer window in the window registry.
void registerTransferWindows(shell::WindowRegistry& registry);

}  // namespace lmw
