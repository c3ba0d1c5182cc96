#pragma once
// The document heads of one query, then each head's lines read in the head
// query's transaction, which is committed at the end (rolled back on an
// error): heads and lines show one state of the database. A lines query
// the data module could not give raises with the module's kept error.
#include <functional>
#include <span>
#include <stdexcept>
#include <vector>

#include "db/QueryWalk.h"
#include "db/dm/Docs.h"
#include "platform/fb/Transaction.h"
#include "store/records/RecordsDocs.h"

namespace lmw {

template <class Head>
void forEachHeadWithLines(fb::Query* hq, Head (*toHead)(const fb::Query&),
                          fb::Query* (TDmDocs::*items)(int32_t, fb::Transaction&),
                          const std::function<void(const Head&, std::span<const Prihod_2>)>& fn) {
  std::vector<Head> heads;
  walkRows(hq, false, [&](const fb::Query& q) { heads.push_back(toHead(q)); });
  fb::Transaction* T = hq->transaction();
  TDmDocs& dm = DataModDocs();
  std::vector<Prihod_2> lines;
  try {
    for (const Head& z : heads) {
      lines.clear();
      fb::Query* lq = (dm.*items)(z.n(), *T);
      if (!lq) throw std::runtime_error((QStringLiteral("Ошибка базы данных: ") + dm.lastError()).toStdString());
      walkRows(lq, false, [&](const fb::Query& q) { lines.push_back(TDmDocs::FieldsToRecTl(q)); });
      fn(z, lines);
    }
  } catch (...) {
    if (T && T->active()) T->rollback();
    throw;
  }
  if (T && T->active()) T->commit();
}

}  // namespace lmw
