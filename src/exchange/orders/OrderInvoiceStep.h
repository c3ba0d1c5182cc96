#pragma once
// From order lines to saved and posted cash-mode sales invoices: the lines
// are split by the goods section of their group's name, one invoice is made
// per section 0 to 20 through the cash-mode invoice core (filled within
// stock, saved and posted without questions), and each section leaves one
// record in the order journal. The one step every order watcher calls.
#include <QDateTime>
#include <QString>
#include <functional>
#include <vector>

#include "base/dates/DateTime.h"
#include "exchange/orders/OrderStorage.h"
#include "model/docs/NkElem.h"

namespace lmw::orders {

class OrderJournal;

struct InvoiceStepValues {
  int ShCode = 0, OrgCode = 101, DocType = 1, MinProcExe = 10;
  bool UseLastDay = false, AutoCar = false;
  bool Edi = false;         // the EDI form: links, "[EDI] ", the outlet code
  bool NotAccept = false;   // EDI under "Delgor": saved without posting
  QString CodeTT;           // EDI: the outlet code under "Delgor"
  TDateTime DocTime = 0, FileTime = 0;
};

struct SectionResult {
  int Section = 0;
  int32_t DocNom = 0;
  QString Info;
  bool Failed = false;  // the invoice could not be saved: the part is not made
};

class OrderInvoiceStep {
 public:
  OrderInvoiceStep(OrderJournal& journal, InvoiceStepValues values) : journal_(journal), v_(std::move(values)) {}
  // EDI: the order is linked to each invoice made (0 for a section without lines).
  std::function<void(int32_t docNom)> linkOrder;
  // Whether a section was made before (then it is skipped), and the note
  // that it now is: no order part is invoiced twice. A section whose save
  // failed is not noted, so a later reading makes it.
  std::function<bool(int section)> sectionDone;
  std::function<void(int section)> markSectionDone;
  // Goods found by their local code (tl.nn) instead of the bar code.
  bool useLocalCodes = false;
  // How the goods of the lines are found when neither bar code nor local
  // code: by the buyer's article (name8) or the logistics fill.
  enum class Fill { Default, Name8, Logistic };
  Fill fill = Fill::Default;
  // The member set the lines' sections itself (CodeSek); only sections up
  // to maxSection make invoices.
  bool presetSections = false;
  int maxSection = 20;
  // "использовать матрицу": the invoice's matrix box ticked, the catalogue
  // prices kept by the fill by code.
  bool matrix = false;
  // The invoice's notes (prim, up to 20 characters; prim2, up to 40), empty:
  // none; an account of the order's own (-1: the window's).
  QString note, note2;
  int account = -1;

  // Sets each line's section from its bar code's goods group.
  static void AssignSections(std::vector<TNkElem>& lines, const BarGroups& listBar);
  // The step over the lines of one order; the sections made.
  std::vector<SectionResult> Run(std::vector<TNkElem> lines, int32_t client, const QString& uid,
                                 const BarGroups& listBar);

 private:
  SectionResult makeSection(int sek, std::vector<TNkElem>& lines, int32_t client, const QString& uid);
  OrderJournal& journal_;
  InvoiceStepValues v_;
};

// How many times a save is tried before the section is given up.
inline constexpr int kSaveTries = 3;

}  // namespace lmw::orders
