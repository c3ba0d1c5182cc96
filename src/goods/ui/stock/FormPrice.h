#pragma once
// "Остатки товаров на учетном счете": the stock and prices of the goods of
// an account, a set of accounts or all accounts, as a text report or a grid.
// The rules live in TPriceBuild; the window keeps the controls, copies them
// into the build's conditions and shows what the build wrote.
#include <QHash>
#include <QString>
#include <functional>

#include "common/ui/FormFundament.h"
#include "goods/price/PriceBuild.h"
#include "goods/price/PriceJob.h"

class QButtonGroup;
class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QListWidget;
class QMenu;
class QPlainTextEdit;
class QPushButton;
class QTabWidget;
class QTableWidget;
class QAction;

namespace lmw {
class TColumnWidths;
}
namespace lmw::shell {
class WindowRegistry;
}

namespace lmw::goods {

// The counterparty directory's choice, installed at start: kind 1 accounts,
// 3 clients. Fills the chosen code and name (and, for accounts, the marked
// set); false when nothing was chosen.
struct KlientChoice {
  int32_t code = -2;
  QString name;
  KccSet marked{};
  bool clientsMarked = false;
};
using PriceKlientChooser = std::function<bool(QWidget* owner, int kind, KlientChoice& out)>;
void setPriceKlientChooser(PriceKlientChooser chooser);

class TFormPrice : public TFormFundament {
  Q_OBJECT

 public:
  explicit TFormPrice(QWidget* parent = nullptr);
  ~TFormPrice() override;

  TPriceBuild core;
  TMask& zm = core.zm;

  // Public operations (also on a window created but not shown).
  void PrintPrice(bool FRef);
  // The build alone, its print and grid left out of the window's views: for
  // a run that only saves the report's files. False when it failed (said).
  bool BuildPrice(bool FRef);
  void ExpAndSaveExcelStGrid(const QString& FName);
  void ExpAndSaveCSVStGrid(const QString& FName);
  void SaveInFile(QObject* C);
  void LoadOfFile(QObject* C);
  void SaveSize();
  void LoadSize();
  QString SectionName() const;

  // Commands.
  void ButtonWorkClick();
  void ButWork2Click();
  void PCPriceChanging(int oldIndex);
  void PCPriceChange(int newIndex);
  void ButtonShClick();
  void ButSelKlClick();
  void MenuSelClick();
  void MenuSelAll(int mode);  // 0 pick, 1 invert, 2 unpick
  void MenuExpotrExcelFastClick();
  void MenuExpotrExcelClick(int variant);  // 0 plain, 1..3 "с примечаниями"
  void MenuExpotCalcClick();
  void SButSaveClick();
  void MenuSaveUTFClick();
  void SButSendClick();
  void SButEditClick();
  void MenuXMLClick();
  QString ViewFile() const;
  void MenuModeClick(bool sql);
  void PMenuClusterPopup(QListWidget* list);
  void MenuTreeClick(QListWidget* list);
  void SButSortClick();
  // Copies the controls that the build and the views read into core.conds.
  void SyncConds();
  // The print-form views and the handheld files (FormPriceBlank.cpp).
  void FillBlankLists();
  void SetCodeDopCen();
  void PrintPriceBlank(bool rebuild);
  void PrintPriceBlankSel();
  void MenuEditBlankClick();
  void MenuExpPPC();
  void MenuExpPPC2();
  QString WorkInPPC(int32_t sh, const GroupSet& groups, const QString& blank, const QString& target, int32_t kind,
                    int32_t percent, bool grNac, bool additional);
  QString WorkBazaInPPC(int32_t sh, const QString& blank, const QString& target);
  // The chosen goods row of the grid view: its photo.
  void MenuFotoClick();
  QStringList BlankFiles;  // the template of each entry of CBoxBlank and CBoxBlankSel
  bool FlagVG = false;     // the grid view has been built
  int32_t FDocType = 0;
  void FormClose();

  // The file the last export or save wrote.
  QString LastFile;

  // Controls by their component names.
  QHash<QString, QCheckBox*> Boxes;
  QHash<QString, QLineEdit*> Edits;
  QTabWidget* PCPrice = nullptr;
  QWidget *SheetOptions = nullptr, *SheetOptionsAdd = nullptr, *SheetPrint = nullptr, *SheetPrintBlank = nullptr,
          *SheetGrid = nullptr, *SheetPrintSel = nullptr;
  QPlainTextEdit *MemoPrice = nullptr, *MemoPrintBlank = nullptr, *MemoPrintSel = nullptr;
  QTableWidget* StGrid = nullptr;
  TColumnWidths* GridWidths = nullptr;  // kept across the grid's rebuilds
  QComboBox *ComBoxDopWork = nullptr, *ComBoxNul = nullptr, *ComBoxOrg = nullptr, *ComBoxDC = nullptr,
            *ComBoxSort = nullptr, *CBoxBlank = nullptr, *CBoxBlankSel = nullptr;
  QButtonGroup *RGVal = nullptr, *RGRound = nullptr;
  QLineEdit *MESelDat = nullptr, *MESelDatB = nullptr, *MEDat = nullptr;
  QListWidget *CLBoxGr = nullptr, *CLBoxNotGr = nullptr;
  QLabel *LabSh = nullptr, *LabKl = nullptr, *LabChCount = nullptr;
  QPushButton *ButtonWork = nullptr, *ButWork2 = nullptr, *ButOpt = nullptr, *ButOpt2 = nullptr,
              *ButtonNewOptions = nullptr, *ButNewOpt = nullptr, *ButNewSel = nullptr, *ButtonClose = nullptr,
              *ButtonHelp = nullptr, *ButtonSh = nullptr, *ButSelKl = nullptr, *SButSave = nullptr,
              *SButEdit = nullptr, *SButSend = nullptr, *SButSort = nullptr, *ButtonPrint = nullptr,
              *ButPrintBlank = nullptr, *ButPrintSel = nullptr, *ButSaleGr = nullptr;
  QMenu *PMenuSG = nullptr, *PMenuMode = nullptr;
  QAction *MenuModeSQL = nullptr, *MenuModeFile = nullptr;

  QCheckBox* box(const QString& name) const { return Boxes.value(name); }
  QLineEdit* edit(const QString& name) const { return Edits.value(name); }

 protected:
  void closeEvent(QCloseEvent* e) override;
  void keyPressEvent(QKeyEvent* e) override;

 private:
  void build();
  void connectHandlers();
  void FormCreate();
  void showGrid();
  void loadMemo(QPlainTextEdit* memo, const QString& path);
  void writeLines(const QString& path, const QStringList& lines, bool utf8);
  bool tickIf(const QString& name, bool on);
  int oldInd_ = 0;
  PriceListNumber number_;
  bool closing_ = false;
};

void registerPriceWindows(shell::WindowRegistry& registry);

}  // namespace lmw::goods
