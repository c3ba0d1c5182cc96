#pragma once
// "Поиск документа": finds stored documents of one kind by number,
// additional number, date range, the two parties and (sales invoices) a
// note, and hands the number of the chosen one back in FindDocNom. File
// mode reads the header files of the store under its read lock, SQL mode
// the data module's search queries.
#include <functional>

#include "base/dates/DateTime.h"
#include "common/DocFind.h"

#include "common/ui/FormFundament.h"
#include "common/ui/grids/StGGrid.h"

class QCheckBox;
class QDateEdit;
class QLabel;
class QLineEdit;
class QPushButton;
class QToolButton;

namespace lmw {

// The number of the chosen document; -1 when none was chosen.
extern int32_t FindDocNom;

// Kinds of documents searched.
enum FindDocKind { fdReceipt = 1, fdSale = 2, fdTransfer = 3, fdRevaluation = 4, fdProduction = 5, fdNorm = 6 };

// What the search asks of the counterparty directory; the directory window
// installs itself, until then names are empty and a code matches only
// itself.
class TFindCounterparties {
 public:
  virtual ~TFindCounterparties() = default;
  virtual QString NameKl(int32_t code) = 0;
  virtual bool TestKlGrup(int32_t kod, int32_t cond) = 0;
  // Shows the directory in view 1 (accounts) or 3 (clients); the chosen
  // code, negative for none.
  virtual int32_t ChooseCode(int view) = 0;
};
void SetFindCounterparties(TFindCounterparties* c);  // not owned
TFindCounterparties* FindCounterparties();          // null until installed

class TFormFind : public TFormFundament {
 public:
  explicit TFormFind(QWidget* parent = nullptr);

  void SetDocType(int newType);
  int DocType() const { return FindDocType; }
  // "Найти": reads the documents of the kind and lists those that pass.
  void ButSearchClick();
  // "Показать", double click, Enter in the list.
  void BitBtnFindClick();
  void BitBtnCancelClick();
  void SButIClick();
  void SButPClick();
  void SetPartyI(int32_t code);
  void SetPartyP(int32_t code);

  TStGGrid* StGResult;
  QLineEdit* EditNum;
  QLineEdit* EditDopNum;
  QLineEdit* EdPrim;
  QLabel* LabPrim;
  QCheckBox* ChkBegin;
  QDateEdit* DTPBegin;
  QCheckBox* ChkEnd;
  QDateEdit* DTPEnd;
  QLineEdit* EdI;
  QLineEdit* EdP;
  QToolButton* SButI;
  QToolButton* SButP;
  QPushButton* BitBtnCancel;
  QPushButton* BitBtnFind;
  QPushButton* ButSearch;

 protected:
  void showEvent(QShowEvent* e) override;
  void reject() override;

 public:
  using Doc = FoundDoc;

 private:
  bool Passes(const Doc& d) const;
  void Choose(int32_t n);

  int32_t FNom = 0, FDopNom = 0;
  bool FlagNom = false, FlagDopNom = false, FlagPrim = false;
  TDateTime FDatB = 0, FDatE = 0;
  bool FlagDatB = false, FlagDatE = false;
  int32_t FKodI = -1, FKodP = -1;
  bool FlagKodI = false, FlagKodP = false;
  int FindDocType = -1;
};

}  // namespace lmw
