#pragma once
// The schema scripts of the main database and the steps that run them. A
// new database is made from nothing by creating the file and running the
// creation step, the step that adds the document totals and the extension
// step (which the start-up runs again on every database).
#include <QString>
#include <QStringList>

#include "platform/fb/Connection.h"

namespace lmw {

enum class SchemaStep {
  CreateAllStep1,  // "Создать БД шаг 1": the whole schema of an empty database
  AddSumStep,      // "Добавление столбцов суммы"
  AddProcDelBaza,  // "Добавление триггера новой позиции"
  NewStep,         // "Новый шаг": nothing in this version
  NewStepEgais,    // "Новый шаг ЕГАИС"
  SetGenKl,        // after the transfer of clients: code generators levelled
  AddExtTables,    // the extension tables' missing pieces (on creation and at start)
  CreateVitr,      // the tables of the showcase database (a database of its own)
};

// The text of a step's script.
QString schemaScript(SchemaStep step);

// Runs schema scripts on a connection of its own (not the data module's),
// in its own default transaction, keeping a memo of what it did.
class SchemaRunner {
 public:
  explicit SchemaRunner(const fb::ConnectParams& p) : params_(p) {}
  // Runs one step: the memo is cleared and gets "Старт ...", then
  // "Завершено." or the database's message. What was committed before a
  // failing statement stays. False on failure.
  bool run(SchemaStep step);
  // Creates the database file and runs the steps a new database needs.
  bool createDatabase();
  const QStringList& memo() const { return memo_; }

 private:
  bool runText(const QString& text);
  fb::ConnectParams params_;
  QStringList memo_;
};

}  // namespace lmw
