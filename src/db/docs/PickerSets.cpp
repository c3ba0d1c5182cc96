/*
 * Rewrites a document's picker rows of one DOC_CODE with a delete and then an upsert for each
 * code, and commits once after the last of them.
 */
#include "db/docs/PickerSets.h"

#include "db/DataMod.h"

namespace lmw {

bool ReplaceNabor(TDataMod& dm, int32_t DocNom, int32_t DocCode, const std::vector<int32_t>& Codes) {
  fb::Query& q = dm.QuerySave;
  return dm.guardedVoid("ReplaceNabor", [&] {
    dm.ConnectDB();
    TDataModCore::resetQuery(q);
    q.addLine(QStringLiteral("DELETE FROM NABOR WHERE (DOCNOM = %1)AND(DOC_CODE = %2) ;").arg(DocNom).arg(DocCode));
    q.execute();
    // With empty Codes the loop does nothing and the commit below leaves the document without
    // pickers.
    for (size_t k = 0; k < Codes.size(); ++k) {
      TDataModCore::resetQuery(q);
      q.addLine(QStringLiteral("UPDATE OR INSERT INTO NABOR (DOCNOM, NABNOM, NABCODE, DOC_CODE) VALUES (%1, %2, %3, %4) "
                               "MATCHING ( DOCNOM, NABNOM, DOC_CODE ) ;")
                    .arg(DocNom)
                    .arg(static_cast<int>(k + 1))
                    .arg(Codes[k])
                    .arg(DocCode));
      q.execute();
    }
    q.transaction()->commit();
  }, &q);
}

}  // namespace lmw
