#pragma once
// The goods card "Характеристики товара": one goods position of the buffer
// RecPos() typed or corrected by the operator. The variants derive from it
// and load and store their own fields in AddCreate and AddSave.
//
// A card is built, then FormCreate() loads the buffer (ending with AddCreate);
// ButtonSaveClick() writes the buffer back and closes the card with 1.
#include <QDialog>
#include <array>
#include <functional>

class QCheckBox;
class QComboBox;
class QGridLayout;
class QGroupBox;
class QLabel;
class QLineEdit;
class QMenu;
class QPushButton;
class QVBoxLayout;

namespace lmw::goods {

class CardKeys;

class TFormNewPos : public QDialog {
 public:
  explicit TFormNewPos(QWidget* parent = nullptr);
  ~TFormNewPos() override;

  void FormCreate();
  // Disables the quantity and the containers (goods edited in the catalogue).
  virtual void SetNoKol();
  // True when the card was accepted (and closed with 1).
  bool ButtonSaveClick();

  // Markup buttons and recalculation menus.
  void ButProc1Click();
  void ButProc2Click();
  void PMenuUCSetClick();
  void PMenuUCRunClick();
  void PMenuZCSetClick();
  void PMenuZCRunClick();
  void PMenuDopCenSetClick();
  // The manufacturer-code text files of "\QMF".
  void MenuFindFileClick();
  void MenuCreateFileClick();
  // The check of leaving a field, as the focus moving away runs it.
  bool LeaveField(QWidget* field);

  QLabel* LabNN;
  QLineEdit* EdName;
  QLineEdit* EdKol;
  QLineEdit* EdZC;
  QLineEdit* EdRC;
  QPushButton* ButProc1;
  QLineEdit* EdMP;
  QLineEdit* EdMip2;
  QComboBox* CBoxGT;
  QLineEdit* MEdDat;
  QLineEdit* EdSek;
  std::array<QLineEdit*, 3> EdBox{};
  QLineEdit* EdCom;
  QLineEdit* EdName3;
  QLineEdit* EdName4;
  QLineEdit* EdName5;
  QLineEdit* EdName7;
  QLineEdit* EdPrv;
  QGroupBox* GroupSN;
  QLabel* LabSN;
  std::array<QLineEdit*, 7> EdSN{};
  std::array<QLabel*, 7> LabSNn{};
  QPushButton* ButProc2;
  QLineEdit* EdNDS;
  QCheckBox* CBBox;
  QLineEdit* EdCBut;
  QPushButton* ButtonSave;
  QPushButton* ButtonNotSave;
  QMenu* PMenuZC;
  QMenu* PMenuUC;
  QMenu* PMenuDopCen;
  QMenu* MenuUd;
  // Labels of the fields, by the field.
  QLabel* LabKol;
  QLabel* LabMip2;
  QLabel* LabGT;
  QLabel* LabDat;
  QLabel* LabSek;
  std::array<QLabel*, 3> LabBox{};
  QLabel* LabName5;
  QLabel* LabCBut;
  // Where a variant puts its panel (the area of the standard-markup group).
  QVBoxLayout* PanelExtra;
  CardKeys* Keys;

 protected:
  virtual void AddCreate() {}
  virtual void AddSave() {}
  // Adds a labelled field to the left or the right column.
  void addField(int column, QLabel* label, QWidget* field);
  QGridLayout* grid_;
  int rows_[2] = {0, 0};

};

// Each entry creates the card, shows it modally and returns 1 when it was
// accepted, 2 otherwise; the card frees itself when it closes.
int ShowNewPos();
int ShowNewPosNoKol();

// Shows a built card modally after FormCreate (tests may install a driver
// that answers instead of showing).
using CardDriver = std::function<int(QDialog* card)>;
void SetCardDriver(CardDriver driver);
int RunCard(QDialog* card);

// The show entries: a new card freeing itself when it closes, loaded, with
// the quantity disabled when noKol, shown modally; before runs last.
template <class T>
int ShowCardOf(bool noKol, const std::function<void(T&)>& before = {}) {
  auto* w = new T(nullptr);
  w->setAttribute(Qt::WA_DeleteOnClose);
  w->FormCreate();
  if (noKol) w->SetNoKol();
  if (before) before(*w);
  return RunCard(w);
}

}  // namespace lmw::goods
