/*
 * Reads the SQL text of a schema step from the embedded resources and executes it over a
 * connection opened just for that run. An exception ends as a false result with its text in the
 * memo, so the caller tests the result first and reads the memo for the reason. Creating a
 * database chains three steps and stops at the first one that fails.
 */
#include "db/Schema.h"

#include <QFile>

#include "platform/fb/Error.h"
#include "platform/fb/Script.h"
#include "platform/fb/Transaction.h"

// Resources of a static library are registered by hand, outside any
// namespace.
static void initSchemaResources() { Q_INIT_RESOURCE(schema); }

namespace lmw {

QString schemaScript(SchemaStep step) {
  // The initializer of a local static runs once, on the first call, so the resources are
  // registered before a script is first opened.
  static bool once = (initSchemaResources(), true);
  (void)once;
  const char* name = "";
  switch (step) {
    case SchemaStep::CreateAllStep1: name = "CreateAllStep1"; break;
    case SchemaStep::AddSumStep: name = "AddSumStep"; break;
    case SchemaStep::AddProcDelBaza: name = "AddProcDelBaza"; break;
    case SchemaStep::NewStep: name = "NewStep"; break;
    case SchemaStep::NewStepEgais: name = "NewStepEgais"; break;
    case SchemaStep::SetGenKl: name = "SetGenKl"; break;
    case SchemaStep::AddExtTables: name = "AddExtTables"; break;
    case SchemaStep::CreateVitr: name = "CreateVitr"; break;
  }
  QFile f(QStringLiteral(":/db/schema/%1.sql").arg(QLatin1String(name)));
  if (!f.open(QIODevice::ReadOnly)) return {};
  return QString::fromUtf8(f.readAll());
}

bool SchemaRunner::runText(const QString& text) {
  memo_.clear();
  memo_ << QStringLiteral("Старт ...");
  try {
    fb::Connection c;
    c.open(params_);
    // Declared after the connection, so when a statement throws, the script and the transaction
    // are destroyed before the connection they use.
    fb::Transaction trans(c, fb::TransOptions::write());
    fb::Script script(trans);
    script.setText(text);
    script.execute();
    trans.commit();
  } catch (const std::exception& e) {
    memo_ << QString::fromUtf8(e.what());
    return false;
  }
  memo_ << QStringLiteral("Завершено.");
  return true;
}

bool SchemaRunner::run(SchemaStep step) { return runText(schemaScript(step)); }

bool SchemaRunner::createDatabase() {
  try {
    fb::Connection c;
    c.createDatabase(params_);
  } catch (const std::exception& e) {
    memo_ = QStringList{QString::fromUtf8(e.what())};
    return false;
  }
  QStringList all;
  for (SchemaStep s : {SchemaStep::CreateAllStep1, SchemaStep::AddSumStep, SchemaStep::AddExtTables}) {
    const bool ok = run(s);
    // Each run clears the memo, so its lines are gathered here and put back at the end, also after
    // a failure.
    all << memo_;
    if (!ok) {
      memo_ = all;
      return false;
    }
  }
  memo_ = all;
  return true;
}

}  // namespace lmw
