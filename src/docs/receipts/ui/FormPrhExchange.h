#pragma once
// The receipt editor's exchange windows and commands: the serial numbers of
// a line, the e-document previews, the workbook column dialog, and the menu
// items of the lines and goods lists that run the loaders, exports, price
// tags and labels.
#include <QWidget>
#include <vector>

#include "base/dates/DateTime.h"
#include "common/ui/FormFundament.h"
#include "docs/receipts/PrhExchange.h"
#include "docs/receipts/PrhSerial.h"
#include "model/docs/NkElem.h"

class QLabel;
class QPushButton;
class QTableWidget;
class QComboBox;
class QSpinBox;
class QMenu;

namespace lmw {

class TFormPrh;
class TStGCollect;

class TFormSnEdit : public TFormFundament {
 public:
  explicit TFormSnEdit(QWidget* parent = nullptr);
  void SetParam(int32_t NewDocNom, TDateTime NewDocDat, int32_t NewSKUCode, const QString& NewDocInfo,
                const QString& NewDocPrim, const QString& NewSKUName, const QString& NewGTD, const QString& NewRegion,
                int32_t NewArt3, bool FlagEdit);
  void FormShow();
  void ButAddNumClick();
  void ButEditClick();
  void ButDelNumClick();
  TSnEdit Core;
  QLabel *LabInfo, *LabPrim, *LabName, *LabRegionGTD;
  QTableWidget* StGNum;
  QPushButton *ButAddNum, *ButEdit, *ButDelNum;

 protected:
  void showEvent(QShowEvent* e) override;

 private:
  void fill();
  bool filling_ = false;
};

// "Информация о документе": the lines of an e-document; "Продолжить
// загрузку" closes it with OK.
class TFormInfoDoc : public TFormFundament {
 public:
  TFormInfoDoc(QWidget* parent, TEdiKind kind);
  void SetLines(const std::vector<TNkElem>& lines);
  QPushButton* ButNextStep;
  QTableWidget* StGInfo;
  TEdiKind Kind;
};
class TFormInfoEDI : public TFormInfoDoc {
 public:
  explicit TFormInfoEDI(QWidget* parent = nullptr) : TFormInfoDoc(parent, TEdiKind::EDI) {}
};
class TFormInfoXML : public TFormInfoDoc {
 public:
  explicit TFormInfoXML(QWidget* parent = nullptr) : TFormInfoDoc(parent, TEdiKind::XML) {}
};

// The column choices of a workbook load.
class TFormEZDialPr : public TFormFundament {
 public:
  explicit TFormEZDialPr(QWidget* parent = nullptr);
  // The sheets of the workbook, numbered 1..n; the first is selected.
  void SetSheets(const QStringList& names);
  TEZDialChoice Choice() const;
  QComboBox* ComBoxList;
  QSpinBox* EdRow;
  std::vector<QComboBox*> Columns;  // in the order of the labels
};

// The lines and goods-list commands of the exchanges on the receipt window.
void InstallPrhExchange(TFormPrh* w);
// Brings the lines-menu items up to date (as the menu opens).
void PrhCenPopup(TFormPrh* w);

// The entry the hub exchange window calls for a document it turns into a
// receipt: a new receipt window with the document's lines.
TFormPrh* OpenPrhFromHub(QWidget* owner, int32_t DocN, TDateTime DocDat, const TStGCollect& StGItems);

}  // namespace lmw
