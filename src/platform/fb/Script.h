#pragma once
// Scripts: text with its own terminators ("SET TERM ^ ;" for bodies of
// triggers and procedures) and its own "COMMIT ;" lines. Statements run in
// order in one transaction, each "COMMIT" commits what came before it so the
// later statements see the objects the earlier ones made. The first failing
// statement stops the script with the engine's message; what was committed
// stays.
#include <QString>
#include <QStringList>
#include <functional>

namespace lmw::fb {

class Transaction;

// The statements of a script, without their terminators and comments; a
// commit line gives the statement "COMMIT".
QStringList splitScript(const QString& text);

class Script {
 public:
  explicit Script(Transaction& t) : tr_(t) {}
  void clear() { text_.clear(); }
  void add(const QString& line) { text_ += line + QLatin1Char('\n'); }
  void setText(const QString& text) { text_ = text; }
  const QString& text() const { return text_; }
  // Runs every statement; leaves the transaction open after the last one.
  void execute();
  // Statements executed by the last run (commits included).
  int executed() const { return executed_; }

 private:
  Transaction& tr_;
  QString text_;
  int executed_ = 0;
};

}  // namespace lmw::fb
