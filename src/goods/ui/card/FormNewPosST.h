#pragma once
// The ST family of goods cards: a common base, never shown itself, and the
// cards of modifications 01, 02, 03, 05, 06 and 07. Each descendant loads its
// own fields in AddCreate and stores them in AddSave. Unreadable numbers of
// the base fields keep their old values; a sale date that is no date, a
// section or priority beyond one byte and the strict fields of a descendant
// stop accepting with the input error.
#include <QKeySequence>
#include <array>
#include <cstdint>

#include "common/ui/FormFundament.h"
#include "goods/info/DopTovInfo.h"

class QCheckBox;
class QComboBox;
class QGridLayout;
class QLabel;
class QLineEdit;
class QMenu;
class QPushButton;
class QWidget;

namespace lmw::goods {

class CardKeys;

class TFormNewPosST : public TFormFundament {
 public:
  explicit TFormNewPosST(const QString& caption, QWidget* parent = nullptr,
                         const QKeySequence& runKey = QKeySequence(Qt::ALT | Qt::Key_Backspace));
  ~TFormNewPosST() override;

  virtual void FormCreate();
  virtual void SetNoKol();
  bool ButtonSaveClick();
  void ButProc1Click();
  void PMenuUCSetClick();
  void PMenuUCRunClick();
  void PMenuZCSetClick();
  void PMenuZCRunClick();
  bool LeaveField(QWidget* field);

  QLabel* LabNN;
  QLineEdit* EdName;
  QLineEdit* EdKol;
  QLabel* LabKol;
  QLineEdit* EdZC;
  QLineEdit* EdRC;
  QPushButton* ButProc1;
  QLineEdit* EdMP;
  QLineEdit* EdMip2;
  QLabel* LabMip2;
  QComboBox* CBoxGT;
  QLabel* LabGT;
  QLineEdit* MEdDat;
  QLabel* LabDat;
  QLineEdit* EdSek;
  QLabel* LabSek;
  QLineEdit* EdNDS;
  QLineEdit* EdCom;
  QLabel* LabCom;
  QLineEdit* EdName3;
  QLabel* LabName3;
  QLineEdit* EdName4;
  QLabel* LabName4;
  QLineEdit* EdName5;
  QLabel* LabName5;
  QLineEdit* EdName7;
  QLineEdit* EdPrv;
  QLabel* LabPrv;
  QMenu* PMenuZC;
  QMenu* PMenuUC;
  QPushButton* ButtonSave;
  QPushButton* ButtonNotSave;
  CardKeys* Keys;

 protected:
  virtual void AddCreate() {}
  virtual void AddSave() {}
  void resizeEvent(QResizeEvent* e) override;
  // A labelled field of the descendant's panel, in two columns.
  void addExtra(const QString& label, QWidget* field, QLabel** labelOut = nullptr);
  QLineEdit* extraEdit(const QString& label, QLabel** labelOut = nullptr);
  QLineEdit* dateEdit(const QString& label, QLabel** labelOut = nullptr);
  // A number field of the descendant: focus kept on bad text, decimal key.
  void numberField(QLineEdit* e, bool decimalKey = true);
  // The group list widens while it has the focus (under Jamp); the ST01,
  // ST02 and ST03 cards switch it off.
  bool jampGroup_ = true;
  QGridLayout* grid_;
  QGridLayout* extra_;
  int extraCount_ = 0;
};

// The marking list ("(нет)", "табак", "молоко", "вода") and the kinds of the
// additional prices ("фиксированная", "зак.цена + %", "учет.цена + %").
QComboBox* MarkCombo(QWidget* parent);
QComboBox* KindCombo(QWidget* parent);
// The fixed sale date and the production date as their masked texts.
QString PackDateFieldText(int32_t key);

class TFormNewPosST01 : public TFormNewPosST {
 public:
  explicit TFormNewPosST01(QWidget* parent = nullptr);
  QLineEdit* EdCBut;
  QLineEdit* EdNDSPr;
  QLineEdit* EdMaxProc;
  QLineEdit* EdDutyProc;
  QCheckBox* CBoxArt1;
  QLineEdit* EdName51;
  QLineEdit* EdName6;
  QLineEdit* EdName61;
  QLineEdit* EdMP61;
  QLineEdit* EdVol;
  QLineEdit* EdMinCount;
  QComboBox* CBoxGT2;
  QLineEdit* MEdDatFix;
  QComboBox* ComBoxMark;
  QPushButton* ButEqCBut;
  QPushButton* ButEqNDS;

 protected:
  void AddCreate() override;
  void AddSave() override;
};

class TFormNewPosST02 : public TFormNewPosST {
 public:
  explicit TFormNewPosST02(QWidget* parent = nullptr);
  void FormCreate() override;
  // The currency layout disables prices 1, 2, 8, 9, 10 and kinds 1, 2.
  void DisableCurrencyFields();
  std::array<QLineEdit*, 3> EdDopCen{};   // prices 1..3
  std::array<QComboBox*, 3> CBDopCen{};   // their kinds
  std::array<QLineEdit*, 3> EdDopCen8{};  // prices 8..10
  QLineEdit* EdQuantum;
  QLineEdit* EdReserv;
  QLineEdit* EdDayCount;
  QLineEdit* EdProcSale;
  QLineEdit* EdCenSale;
  QLineEdit* EdCBut;
  QLineEdit* EdName51;
  QLineEdit* EdName6;
  QLineEdit* EdName8;
  QLineEdit* EdNameFS;
  QLineEdit* EdVol;
  QLineEdit* EdMinKl;
  QLineEdit* EdName61;
  QLineEdit* EdName62;
  QLineEdit* EdMP61;
  QLineEdit* EdMP62;
  QCheckBox* CBoxNet;
  QComboBox* CBoxGT2;
  QLineEdit* MEdDatFix;
  QLineEdit* MEdDatPr;
  QLabel* LabDatPr;
  QComboBox* ComBoxMark;
  QCheckBox* CBoxAct;
  QCheckBox* CBoxAkc;
  QCheckBox* CBoxControlBox;
  QLineEdit* EdBoxCount;
  QComboBox* CBoxBoxType;
  QLabel* LabBoxType;
  QCheckBox* CBoxDK;
  QCheckBox* CBoxDM;
  QCheckBox* CBoxBonus;
  QLineEdit* EdBonusProc;
  QLabel* LabBonusProc;
  QWidget* PanelInfo;
  std::array<QLineEdit*, 5> EdDopInfo{};
  QLabel* LabNameCount;
  QLabel* LabComCount;
  QPushButton* ButSetProc;
  QPushButton* ButEqCBut;

 protected:
  void AddCreate() override;
  void AddSave() override;

 private:
  bool currency() const;
  TDopTovInfo info_;
  bool syncing_ = false;
};

class TFormNewPosST03 : public TFormNewPosST {
 public:
  explicit TFormNewPosST03(QWidget* parent = nullptr);
  void FormCreate() override;
  std::array<QLineEdit*, 14> EdDopCen{};
  QLineEdit* EdMinKl;
  QLineEdit* EdName8;
  QLineEdit* EdName6;
  QLineEdit* EdVB;
  QLineEdit* MEdDatFix;
  QLineEdit* MEdDatPr;
  QLabel* LabDatPr;
  QLineEdit* EdName61;
  QLineEdit* EdMP61;
  QComboBox* ComBoxMark;
  QCheckBox* CBoxActTov;

 protected:
  void AddCreate() override;
  void AddSave() override;
};

class TFormNewPosST05 : public TFormNewPosST {
 public:
  explicit TFormNewPosST05(QWidget* parent = nullptr);
  void DisableCurrencyFields();
  // "Пересчет": the prices from the hryvnia price; false when a text is no number.
  bool ButRunClick();
  std::array<QLineEdit*, 3> EdDopCen{};
  std::array<QComboBox*, 3> CBDopCen{};
  QLineEdit* EdName51;
  QLineEdit* EdName6;
  QLineEdit* EdVol;
  QLineEdit* EdMinKl;
  QLineEdit* EdName61;
  QLineEdit* EdName62;
  QLineEdit* EdMP61;
  QLineEdit* EdMP62;
  QLineEdit* EdDopCen08;  // hryvnia price
  QLineEdit* EdDopCen09;  // coefficient
  QLabel* LabInfo;
  QPushButton* ButRun;
  QCheckBox* CBoxR;

 protected:
  void AddCreate() override;
  void AddSave() override;

 private:
  bool currency() const;
};

class TFormNewPosST06 : public TFormNewPosST {
 public:
  explicit TFormNewPosST06(QWidget* parent = nullptr);
  QComboBox* CBoxSize;
  QComboBox* CBoxColor;

 protected:
  void AddCreate() override;
  void AddSave() override;
};

class TFormNewPosST07 : public TFormNewPosST {
 public:
  explicit TFormNewPosST07(QWidget* parent = nullptr);
  QLineEdit* EdName6;

 protected:
  void AddCreate() override;
  void AddSave() override;
};

int ShowNewPosST01();
int ShowNewPosST01NoKol();
int ShowNewPosST02();
int ShowNewPosST02NoKol();
int ShowNewPosST03();
int ShowNewPosST03NoKol();
int ShowNewPosST05();
int ShowNewPosST05NoKol();
int ShowNewPosST06();
int ShowNewPosST06NoKol();
int ShowNewPosST07();
int ShowNewPosST07NoKol();

}  // namespace lmw::goods
