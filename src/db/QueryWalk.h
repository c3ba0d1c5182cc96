#pragma once
// Runs one query of the data module row by row, optionally inside a given
// read transaction so that several passes see one state of the database.
// The data module's own errors give no rows (it has logged them); an error
// while reading rows raises after the query is closed.
#include <exception>

#include "platform/fb/Query.h"

namespace lmw {

// Ends a read after an error too, so that the next call reads a fresh
// snapshot (own transactions are committed; a caller's is left running).
// The method's result stands: an error of the close itself is swallowed.
inline void finishRead(fb::Query& q, bool commit = true) {
  try {
    q.close(commit);
  } catch (const std::exception&) {
  }
}

template <class Fn>
void forEachRow(fb::Query* q, fb::Transaction* snapshot, Fn fn) {
  if (!q) return;
  fb::Transaction* own = q->transaction();
  if (snapshot) q->setTransaction(snapshot);
  try {
    for (q->open(); !q->eof(); q->next()) fn(*q);
    q->close(!snapshot);
  } catch (const std::exception&) {
    q->close(false);
    q->setTransaction(own);
    throw;
  }
  q->setTransaction(own);
}

// Reads a query row by row in the transaction it has; commit: the
// transaction ends committed after the last row, also when reading fails,
// else it stays for the caller (the lines of a header are read in the
// header query's transaction). An error raises.
template <class Fn>
void walkRows(fb::Query* q, bool commit, Fn fn) {
  if (!q) return;
  try {
    if (!q->isOpen()) q->open();
    for (; !q->eof(); q->next()) fn(*q);
    q->close(commit);
  } catch (const std::exception&) {
    try {
      q->close(commit);
    } catch (const std::exception&) {
      q->close(false);
    }
    throw;
  }
}

}  // namespace lmw
