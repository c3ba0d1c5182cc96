#pragma once
// The seller's card the e-documents cannot go without, on a file-mode folder:
// organisation 1 (card 101 of the accounts file), named in the directory's
// list of organisations, past any card the directory still has cached.
#include <memory>

#include "clients/KlientDir.h"
#include "model/clients/KlElem.h"
#include "store/FileTable.h"
#include "store/records/RecordsClient.h"
#include "store/TypedFile.h"

namespace lmw::test {

inline void WriteOwnOrganisation(const QString& inn, const QString& fullName) {
  TKlientDir& dir = KlientDir();
  dir.Init();
  dir.StGBufOrg.FreeAll();
  auto e = std::make_unique<TKlElemOpt>();
  e->Kod = 101;
  e->Name = QStringLiteral("Ромашка");
  dir.StGBufOrg.Insert(std::move(e));
  TypedFile<Pk> pk(fileTable().bz_pk);
  pk.rewrite();
  for (int i = 0; i <= 101; ++i) {
    Pk c = Pk::empty();
    if (i == 101) {
      c.setKod(101);
      c.setName(QStringLiteral("Ромашка"));
      c.setFullName(fullName);
      c.setInn(inn);
      c.setKpp(QStringLiteral("366401001"));
    }
    pk.append(c);
  }
  pk.close();
}

}  // namespace lmw::test
