/*
 * Keeps one engine transaction on a borrowed connection, with tr_ as its state: zero means none is
 * open. start() stores the handle only once the engine has accepted the options, and commit,
 * rollback and abandon do nothing at zero. The destructor goes through abandon(), which drops
 * engine errors.
 */
#include "platform/fb/Transaction.h"

#include <ibase.h>

#include "platform/fb/Connection.h"
#include "platform/fb/Status.h"

namespace lmw::fb {

Transaction::Transaction(Connection& c, TransOptions o) : conn_(c), opt_(o) {}

Transaction::~Transaction() { abandon(); }

void* Transaction::handle() { return &tr_; }

void Transaction::start() {
  if (tr_) return;
  if (!conn_.isOpen()) throw Error(QStringLiteral("Нет соединения с базой данных"));
  std::string tpb;
  tpb += char(isc_tpb_version3);
  if (opt_.isolation == TransOptions::Isolation::Snapshot) {
    tpb += char(isc_tpb_concurrency);
  } else {
    // With rec_version a read gets the last committed version of a row even while another
    // transaction has an uncommitted change to it.
    tpb += char(isc_tpb_read_committed);
    tpb += char(isc_tpb_rec_version);
  }
  tpb += char(opt_.wait ? isc_tpb_wait : isc_tpb_nowait);
  tpb += char(opt_.readOnly ? isc_tpb_read : isc_tpb_write);
  ISC_STATUS_ARRAY st;
  isc_tr_handle h = 0;
  isc_start_transaction(st, &h, 1, static_cast<isc_db_handle*>(conn_.handle()), static_cast<unsigned short>(tpb.size()),
                        tpb.data());
  detail::check(st);
  tr_ = h;
}

void Transaction::ensureStarted() {
  if (tr_) return;
  if (!opt_.autoStart) throw Error(QStringLiteral("Транзакция не начата"));
  start();
}

void Transaction::commit() {
  if (!tr_) return;
  ISC_STATUS_ARRAY st;
  isc_tr_handle h = tr_;
  isc_commit_transaction(st, &h);
  detail::engineReturned();
  if (st[0] == 1 && st[1]) detail::raise(st);
  // Reached only on success: after a failed commit the transaction stays active and can still be
  // rolled back.
  tr_ = 0;
}

void Transaction::rollback() {
  if (!tr_) return;
  ISC_STATUS_ARRAY st;
  isc_tr_handle h = tr_;
  // Cleared before the call, unlike in commit(), so the object is inactive even when the rollback
  // raises.
  tr_ = 0;
  isc_rollback_transaction(st, &h);
  detail::check(st);
}

void Transaction::abandon() {
  if (!tr_) return;
  ISC_STATUS_ARRAY st;
  isc_tr_handle h = tr_;
  tr_ = 0;
  if (conn_.isOpen()) {
    // The default end of a transaction is commit; a few end by rollback.
    if (opt_.rollbackOnClose)
      isc_rollback_transaction(st, &h);
    else
      isc_commit_transaction(st, &h);
    detail::engineReturned();
  }
}

}  // namespace lmw::fb
