#pragma once
// "Реестр документов по дате изменения" over the register core (TListDoc).
#include "common/ui/FormFundament.h"
#include "docs/cash/journal/ListDoc.h"

class QComboBox;
class QDateEdit;
class QListWidget;
class QPushButton;

namespace lmw {

class TStGGrid;

class TFormListDoc : public TFormFundament {
 public:
  explicit TFormListDoc(QWidget* parent = nullptr);
  TListDoc List;
  QComboBox* ComBoxOrg;
  QDateEdit *DTPBegin, *DTPEnd, *DTPBeginE, *DTPEndE;
  QListWidget* CLBoxT;
  QPushButton* ButRef;
  TStGGrid* StGRep;

  void ButRefClick();
  void MenuVideoDocClick();
};

}  // namespace lmw
