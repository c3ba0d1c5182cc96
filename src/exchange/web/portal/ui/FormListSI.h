#pragma once
// The portal's lists: "Список товарных групп" (or of trade marks), "Список
// товаров" with "Информация о товаре", "Список покупателей" with
// "Информация о покупателе". Every change is stored at once.
#include <functional>

#include "common/ui/FormFundament.h"
#include "exchange/web/portal/ListsSI.h"

class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class QTableWidget;

namespace lmw::web {

class TFormListSI : public TFormFundament {
  Q_OBJECT
 public:
  TFormListSI(QWidget* parent, int32_t codeL);
  TListSI Core;
  void LoadList();
  void ButEditClick();  // the name cell's editor, as F2
  void ButInsClick();
  void ButDelClick();
  QTableWidget* StGList = nullptr;
  QPushButton *ButEdit = nullptr, *ButDel = nullptr, *ButIns = nullptr;

 private:
  bool filling_ = false;
};

class TFormListGoodsSI : public TFormFundament {
  Q_OBJECT
 public:
  explicit TFormListGoodsSI(QWidget* parent = nullptr);
  TListGoodsSI Core;
  void LoadList();
  void EditRec();
  QLineEdit* EdFind = nullptr;
  QTableWidget* StGList = nullptr;
};

class TFormEditGoodsSI : public TFormFundament {
  Q_OBJECT
 public:
  // Rec is written on "Сохранить" only.
  TFormEditGoodsSI(QWidget* parent, TRecGood& rec);
  void ButSaveClick();
  TRecGood& SelRec;
  std::vector<TRecList> Groups;
  QLabel* LabLocalName = nullptr;
  QLineEdit* EdName = nullptr;
  QComboBox* ComBoxGr = nullptr;
  QCheckBox* CBoxFlagUse = nullptr;
  QPlainTextEdit* MemoLongInfo = nullptr;
  QPushButton *ButSave = nullptr, *ButNotSave = nullptr;
};

class TFormListKlientSI : public TFormFundament {
  Q_OBJECT
 public:
  explicit TFormListKlientSI(QWidget* parent = nullptr);
  TListKlientSI Core;
  void LoadList();
  void EditRec();
  void InsertRec();
  // The code chosen in the directory's client-groups view (-1: none);
  // by default the directory shown modally.
  static std::function<int32_t(QWidget* owner)>& ChooseClient();
  QTableWidget* StGList = nullptr;
  QPushButton *ButEdit = nullptr, *ButIns = nullptr;
};

class TFormEditKlientsSI : public TFormFundament {
  Q_OBJECT
 public:
  TFormEditKlientsSI(QWidget* parent, TRecKlient& rec);
  void ButNewTokenClick();
  void ButSaveClick();
  TRecKlient& SelRec;
  QString Token;  // the access code shown, written on save
  QLabel *LabLocalName = nullptr, *LabToken = nullptr;
  QPushButton *ButNewToken = nullptr, *ButSave = nullptr, *ButNotSave = nullptr;
  QComboBox *ComBoxPrice = nullptr, *ComBoxSh = nullptr;
  QCheckBox* CBoxFlagBlock = nullptr;
};

}  // namespace lmw::web
