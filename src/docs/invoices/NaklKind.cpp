// The sales invoice's glue shared with the other document kinds: its
// numbering as the storage answers it, its autosave pair per window, its
// filter section and its export.
#include "base/Globals.h"
#include "docs/DocKindImpl.h"
#include "docs/DocKindStorageFile.h"
#include "docs/DocKindStorageSql.h"
#include "docs/invoices/Nakl.h"
#include "store/ExportBase.h"
#include "store/FileTable.h"

namespace lmw {

namespace {

// The invoice's files and tables; with "FreeNewNkl" a new invoice takes the
// smallest free number.
using Files = DocFiles<Naklad_1, &FileTable::nz_a, &FileTable::nt_a>;
using Table = DocKindTable<&TDataMod::SelectMaxNomNkl, &TDataMod::SelectNkl, &TDataMod::SelectNklItems, &TDataMod::DeleteNkl>;
struct Rules : DocNumberRules {
  static bool lastIsFree() { return globals().FreeNewNkl; }
};

class FileInvoiceNumbers final : public FileDocKindStorage<DocKindStorage, Files, Rules> {};
class SqlInvoiceNumbers final : public SqlDocKindStorage<DocKindStorage, Files, Table> {};

}  // namespace

struct NklKind : DocAutoSaveFiles<&FileTable::nz_a_tmp, &FileTable::nt_a_tmp> {
  using Header = Naklad_1;
  static Naklad_1& head(TNakl& d) { return d.zn; }
  static DocKindStorage& storage() {
    static FileInvoiceNumbers fileOne;
    static SqlInvoiceNumbers sqlOne;
    if (globals().FlagSQL) return sqlOne;
    return fileOne;
  }
  static constexpr const char* kPerWindowHeader = "nz_a_";
  static constexpr const char* kPerWindowLines = "nt_a_";
  static constexpr bool kReplaceWhole = false;
  static void afterAutoSaveRead(TNakl&) {}
  static constexpr const char* kFilterSection = "NKL";
  static void exportToBase(const Naklad_1& z) { ExportNklToBase(z); }
};
template class TDocKind<TNakl, NklKind>;

}  // namespace lmw
