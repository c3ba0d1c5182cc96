#pragma once
// The document search of the find window: the headers of one kind of
// document, from the store's files or from the database.
#include <QString>
#include <cstdint>
#include <functional>

#include "base/dates/DateTime.h"

namespace lmw {

struct FoundDoc {
  int32_t n = 0;
  TDateTime dat = 0;
  int32_t kodI = 0, kodP = 0;
  int32_t dopNums[4] = {0, 0, 0, 0};
  QString prim, prim2;
};

// The database narrows the sales invoices by these already; -1 and 0 switch
// a condition off. docType is a FindDocKind.
struct DocFindQuery {
  int docType = -1;
  int32_t nom = -1;
  TDateTime datB = 0, datE = 0;
  int32_t kodI = -1;
};

// Every header of the kind to take, until take says false. Errors of the
// files raise (StoreLockCancelled when the operator gives up the lock).
void FindDocs(const DocFindQuery& q, const std::function<bool(const FoundDoc&)>& take);

}  // namespace lmw
