#pragma once
// The export folder as an outbox: every CSV file waiting at its top level
// goes out in one message through the program's mail account, and what went
// out moves into "Arhiv\yyyy-mm-dd" beside it; a failed sending leaves the
// files for the next one.
#include <QString>

#include "base/dates/DateTime.h"

namespace lmw::maker {

struct OutboxResult {
  int count = 0;           // files counted after a sending
  bool connected = false;  // the server took the connection
  bool attempted = false;  // a recipient was given
};

// The subject and body of the set's message at a moment, for the period.
struct MailContentTexts {
  QString subject;
  QStringList body;
};
MailContentTexts OutboxMailTexts(const QDateTime& now, TDateTime datb, TDateTime date);

// Raises lmw::MailError for a refused recipient or send, fs errors for a
// folder that cannot be made.
// The pattern picks the files (the XML sets send "*.xml").
OutboxResult SendCsvOutbox(const QString& folder, const QString& recipients, TDateTime datb, TDateTime date,
                           const QString& pattern = QStringLiteral("*.csv"));

// The final words of a sending shown to the operator.
QString OutboxResultText(const OutboxResult& r);

}  // namespace lmw::maker
