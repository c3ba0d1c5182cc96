/*
 * Cuts a script into single statements and runs them one after another on the script's
 * transaction. The splitter follows changes of terminator, drops a few SET commands and reduces
 * each form of commit to one fixed word, which the runner recognises by plain comparison. Work
 * after the last commit is not committed here, so that is left to the caller.
 */
#include "platform/fb/Script.h"

#include <ibase.h>

#include <QRegularExpression>

#include "base/text/CodePage.h"
#include "platform/fb/Connection.h"
#include "platform/fb/Status.h"
#include "platform/fb/Transaction.h"

namespace lmw::fb {

QStringList splitScript(const QString& text) {
  QStringList out;
  QString term = QStringLiteral(";");
  QString cur;
  const qsizetype n = text.size();
  qsizetype i = 0;
  // Runs at each terminator and once at the end. For "SET TERM ^ ;" the ; has just been cut off,
  // so cur holds "SET TERM ^" and term becomes ^ for the statements that follow.
  auto flush = [&]() {
    const QString s = cur.trimmed();
    cur.clear();
    if (s.isEmpty()) return;
    static const QRegularExpression setTerm(QStringLiteral("^SET\\s+TERM\\s+(\\S+)\\s*$"),
                                            QRegularExpression::CaseInsensitiveOption);
    static const QRegularExpression setOther(QStringLiteral("^SET\\s+(SQL\\s+DIALECT|AUTODDL|NAMES)\\b"),
                                             QRegularExpression::CaseInsensitiveOption);
    static const QRegularExpression commit(QStringLiteral("^COMMIT(\\s+WORK)?$"),
                                           QRegularExpression::CaseInsensitiveOption);
    const auto m = setTerm.match(s);
    if (m.hasMatch()) {
      term = m.captured(1);
      return;
    }
    if (setOther.match(s).hasMatch()) return;
    if (commit.match(s).hasMatch()) {
      out << QStringLiteral("COMMIT");
      return;
    }
    out << s;
  };
  while (i < n) {
    const QChar c = text[i];
    if (c == QLatin1Char('\'') || c == QLatin1Char('"')) {
      qsizetype j = i + 1;
      while (j < n && !(text[j] == c && !(j + 1 < n && text[j + 1] == c))) j += (text[j] == c) ? 2 : 1;
      const qsizetype end = std::min(j + 1, n);
      cur += QStringView(text).mid(i, end - i);
      i = end;
    } else if (c == QLatin1Char('-') && i + 1 < n && text[i + 1] == QLatin1Char('-')) {
      qsizetype j = text.indexOf(QLatin1Char('\n'), i);
      i = j < 0 ? n : j;
    } else if (c == QLatin1Char('/') && i + 1 < n && text[i + 1] == QLatin1Char('*')) {
      qsizetype j = text.indexOf(QLatin1String("*/"), i + 2);
      i = j < 0 ? n : j + 2;
      cur += QLatin1Char(' ');
    } else if (QStringView(text).mid(i).startsWith(term)) {
      // "SET TERM ^ ;" ends with the old terminator and names the new one.
      i += term.size();
      flush();
    } else {
      cur += c;
      ++i;
    }
  }
  flush();
  return out;
}

void Script::execute() {
  executed_ = 0;
  const QStringList statements = splitScript(text_);
  Connection& c = tr_.connection();
  for (const QString& s : statements) {
    if (s == QLatin1String("COMMIT")) {
      tr_.commit();
      ++executed_;
      continue;
    }
    // Checked before each statement, since a COMMIT in the script may have ended the transaction
    // the previous ones ran in.
    if (!tr_.active()) tr_.start();
    const QByteArray sql = cp::toCp1251(s);
    ISC_STATUS_ARRAY st;
    isc_dsql_execute_immediate(st, static_cast<isc_db_handle*>(c.handle()), static_cast<isc_tr_handle*>(tr_.handle()),
                               0, sql.constData(), 3, nullptr);
    detail::check(st, s.left(200).simplified());
    ++executed_;
  }
}

}  // namespace lmw::fb
