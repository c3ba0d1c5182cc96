#pragma once
// The price-tag window: the shared tag list, the layout list, the options of
// single layouts and the preview; runs of one tag in copies, of all and of
// the marked tags, first into the preview and then, unless "только
// просмотр", on the printer.
#include <QDialog>
#include <functional>
#include <memory>
#include <vector>

#include "common/ui/FormFundament.h"
#include "print/tags/TagDraw.h"

class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QToolButton;
class QMenu;

namespace lmw {
class TStGGrid;
}
namespace lmw::shell {
class WindowRegistry;
}

namespace lmw::print {

class TMyPrev;

// "Ввод количества": 1 to 20 copies ("0" keeps the dialog open).
class TFormGetCount : public QDialog {
 public:
  explicit TFormGetCount(QWidget* parent = nullptr);
  QComboBox* ComBoxCount;
  QPushButton* ButClose;
  void done(int r) override;
};

// The runs' sets of a tag grid: copies of the current item, all items, the
// marked items; copies from the dialog unless a test presets the answer.
std::vector<int> GridRunItems(TStGGrid* g, int kind, int copies);  // kind 0 one, 1 all, 2 marked
int AskCopies(QWidget* owner, const std::function<int()>& preset);

class TFormPrintCen : public TFormFundament {
  Q_OBJECT
 public:
  explicit TFormPrintCen(QWidget* parent = nullptr);
  ~TFormPrintCen() override;

  Q_INVOKABLE void SetType(int code);
  Q_INVOKABLE void SetTypeName(const QString& name);
  void ShowTypeOptions();

  // The runs; false when the printer part failed.
  bool DrawItToPrint();
  bool DrawItAllToPrint();
  bool DrawItSelToPrint();
  void SetPriceKind(int tag);
  void ToggleMark();
  void ShowPrinterInfo();
  // Asks the copies dialog; tests preset it.
  std::function<int()> AskCount;

  TagDrawer Drawer;
  int CenCount = 1;
  bool FPrintProgres = false;
  int MTop = 0, MLeft = 0, MBottom = 0, MRight = 0;

  TStGGrid* StGListCen;
  QPushButton *ButPrint, *ButPrintAll, *ButPrintSel, *ButExit;
  QCheckBox *CBoxPrev, *CBoxRePr;
  QComboBox *ComBoxFirma, *ComBoxSlovo, *ComBoxMat, *ComBoxType;
  QLineEdit *EdVal, *EdTM, *EdDeltaX, *EdDeltaY;
  QLabel *LabInfo, *LabVal, *LabSlovo, *LabMat, *LabTM, *LabDX, *LabDY;
  QToolButton* SButInfo;
  QMenu* MenuCen;
  TMyPrev* Prev;

  int itemCount() const;
  TListCenElem* item(int i) const;

 protected:
  void showEvent(QShowEvent* e) override;
  void closeEvent(QCloseEvent* e) override;
  void done(int r) override;

 private:
  void loadList();
  void readMetrics();
  void syncDrawer();
  bool run(const std::vector<int>& items, bool preview);
  bool runBoth(const std::vector<int>& items);
  void layoutChosen(int index);
  void setOrientation(bool landscape);
  bool shown_ = false;
  bool fourthColumn_ = false;
};

// Opens the window with a user layout by name (the main window's handler of
// the user-layout menu items).
QObject* OpenPrintCenUser(const QString& name, QObject* owner);

void registerTagWindows(shell::WindowRegistry& r);

}  // namespace lmw::print
