#pragma once
// The small modal dialogs of document editing. Each passes its answer
// through its result and the shared values of docs/DocDialogs.h.
#include "common/ui/FormFundament.h"
#include "docs/DocDialogs.h"
#include "docs/DocStandart.h"
#include "store/records/RecordsDocs.h"

class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QListWidget;
class QRadioButton;
class QTableWidget;
class QWidget;

namespace lmw {

// "Выбор способа сохранения документа".
class TFormSaveDlg : public TFormFundament {
 public:
  explicit TFormSaveDlg(QWidget* parent = nullptr);
  QRadioButton *RBRewrite = nullptr, *RBFree = nullptr, *RBNext = nullptr, *RBNot = nullptr;
  void FormShow();
  void ButSaveClick();  // "Выполнить"
};

// "Скидка/наценка".
class TFormSale : public TFormFundament {
 public:
  explicit TFormSale(QWidget* parent = nullptr);
  QLineEdit* EdProc = nullptr;
  QCheckBox* CBoxSNac = nullptr;
  QComboBox *RGCen = nullptr, *RGRound = nullptr;
  QLabel* SText = nullptr;
  void SetDopCen();
  void VideoBuhSale();
  // False when OK is pressed with a bad percent (the dialog stays open).
  bool FormCloseQuery(bool ok);
};

// "Фильтр списка для выбора": edits sharedFilterRec().
class TFormParamF : public TFormFundament {
 public:
  explicit TFormParamF(QWidget* parent = nullptr);
  QCheckBox *CBoxUse = nullptr, *CBoxGr = nullptr, *CBoxGrNot = nullptr;
  QLineEdit *EdSek = nullptr, *EdSekNot = nullptr, *EdMinKol = nullptr, *EdMaxKol = nullptr;
  QComboBox *ComBoxGr = nullptr, *ComBoxGrNot = nullptr;
  void FormShow();
  void BitBtnSaveClick();
};

// "Фильтр для выбора": the same filter for the reports' tables, applied
// with "Применить"; the use flag does not apply there.
class TFormParamFRep : public TFormParamF {
 public:
  explicit TFormParamFRep(QWidget* parent = nullptr);
};

// "Выбор вида накладной".
class TFormSelectN : public TFormFundament {
 public:
  explicit TFormSelectN(const std::vector<TNklKindEntry>& entries, QWidget* parent = nullptr);
  QListWidget* LBoxSelect = nullptr;
};
// The invoice kind choice; false leaves the defaults.
bool ChooseNklKind(TNklKind& out, QWidget* parent);

// "Ввод общей суммы".
class TFormGetSum : public TFormFundament {
 public:
  explicit TFormGetSum(QWidget* parent = nullptr);
  QLineEdit* EdSum = nullptr;
  void Finish(bool ok);
};

// "Изменение количества" of one line.
class TFormEditCount : public TFormFundament {
 public:
  TFormEditCount(Prihod_2& line, const Naklad_1& header, QWidget* parent = nullptr);
  QLineEdit* EdCount = nullptr;
  QComboBox* ComBoxT = nullptr;
  QLabel *LabName = nullptr, *LabOldCount = nullptr;
  void ButOkClick();

 private:
  Prihod_2& line_;
  Naklad_1 header_;
};

// The shortage question "Вопрос": -1 what is in stock, 0 nothing, else the
// quantity typed.
class TFormQZ : public TFormFundament {
 public:
  TFormQZ(const TShortageTexts& t, QWidget* parent = nullptr);
  QLineEdit* EdNewKol = nullptr;
  QLabel* LabWarning = nullptr;
  double Result = -1;
};
double AskKolShortage(const QString& name, double nn, double need, double shortage);

// "Контроль набора по штрих-кодам".
class TFormControlBarCode : public TFormFundament {
 public:
  explicit TFormControlBarCode(QWidget* parent = nullptr);
  struct Row {
    QString barCode, name;
    double kol = 0;
    bool checked = false;
  };
  std::vector<Row> Rows;  // sorted by name, stable
  QString LastBarCode;
  QLineEdit* EdBarCode = nullptr;
  QWidget* PanelInfo = nullptr;
  QTableWidget* StGDocItems = nullptr;
  void SetLines(const std::vector<Prihod_2>& lines);
  // Enter in the bar-code edit: true when a line was checked.
  bool Scan(const QString& text);
  void Redraw();
};

}  // namespace lmw
