// The sales invoice's glue shared with the other document kinds: its
// numbering as the storage answers it, its autosave pair per window, its
// filter section and its export.
#include "docs/kind/DocKindImpl.h"
#include "docs/invoices/InvoiceStorage.h"
#include "docs/invoices/Nakl.h"
#include "store/ExportBase.h"
#include "store/FileTable.h"

namespace lmw {

struct NklKind : DocAutoSaveFiles<&FileTable::nz_a_tmp, &FileTable::nt_a_tmp> {
  using Header = Naklad_1;
  static Naklad_1& head(TNakl& d) { return d.zn; }
  static DocKindStorage& storage() { return invoiceStorage(); }
  static constexpr const char* kPerWindowHeader = "nz_a_";
  static constexpr const char* kPerWindowLines = "nt_a_";
  static constexpr bool kReplaceWhole = false;
  static void afterAutoSaveRead(TNakl&) {}
  static constexpr const char* kFilterSection = "NKL";
  static void exportToBase(const Naklad_1& z) { ExportNklToBase(z); }
};
template class TDocKind<TNakl, NklKind>;

}  // namespace lmw
