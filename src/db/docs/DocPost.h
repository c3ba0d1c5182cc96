#pragma once
// Posting a stored document into stock (and cancelling that) in SQL mode:
// one no-wait snapshot transaction that re-reads the header, lets the
// editor's line routine move each line's stock, rewrites the header and
// commits. A lock or update conflict with another workstation rolls back
// and tries again after a random pause of 1 to 3 seconds.
#include <QString>
#include <QStringList>
#include <cstdint>
#include <exception>
#include <functional>

#include "platform/fb/Error.h"

namespace lmw {

class TDataMod;
struct Baz;
struct Naklad_1;
struct Vdok_1;
struct Prihod_1;
struct Prihod_2;

enum class DocPostKind { Nkl, Vnk, Prh, RePr };

struct DocPostResult {
  enum Status {
    Posted,     // committed
    Conflict,   // deleted or posted elsewhere: message 23 (none in the short
                // form), nothing written
    Problems,   // the line routine refused (stock below zero): rolled back
    Failed,     // another database error, or the attempts ran out: shown, rolled back
  };
  Status status = Failed;
  int attempts = 0;
  QStringList problems;
  QString error;
  bool connectionLost = false;  // Failed: the attachment was gone (already told)
};

// The editor's routine over its lines, in the document-save transaction:
// it calls the batch operations and adds a text per refused line to
// `problems`. Database errors must pass through it.
using DocLineRoutine = std::function<void(TDataMod& dm, QStringList& problems)>;

struct DocPostOptions {
  // The form without questions (invoices and transfers): no re-read, no
  // conflict test, the routine's problems ignored; stamped once before the
  // first attempt.
  bool shortForm = false;
  // Step 6: after refused lines the editor reloads its document.
  std::function<void()> reload;
  // Conflict retries before the posting gives up and says so.
  int maxAttempts = 100;
};

// Posts (state true) or un-posts (false) the document of the editor's
// header, which is stamped as stored when the posting succeeds and keeps its
// posted flag otherwise.
DocPostResult PostDocumentSQL(TDataMod& dm, DocPostKind kind, Naklad_1& header, bool state,
                              const DocLineRoutine& lines, const DocPostOptions& opt = {});
DocPostResult PostDocumentSQL(TDataMod& dm, DocPostKind kind, Vdok_1& header, bool state,
                              const DocLineRoutine& lines, const DocPostOptions& opt = {});
DocPostResult PostDocumentSQL(TDataMod& dm, DocPostKind kind, Prihod_1& header, bool state,
                              const DocLineRoutine& lines, const DocPostOptions& opt = {});

// The posted state of the document's stored header is not the one the
// posting started from: another workstation posted or cancelled it. A write
// conflict (an update conflict by its code).
class DocStateChanged : public fb::Error {
 public:
  explicit DocStateChanged(const QString& text);
};

// What the operator is told of a posting that failed on e: that the
// connection to the server was cut and the document is not posted, or the
// system error of the catalogue (221) for any other failure.
void ShowPostFailure(const std::exception& e);

// One line's stock move on an account inside the posting: the batch of the
// line's key (made from the line when there is none) gets `delta` added.
// Returns the batch's new stock there. Errors raise.
double MoveLineStock(TDataMod& dm, const Prihod_2& line, int32_t h, double delta);

}  // namespace lmw
