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

#include "base/DateTime.h"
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
