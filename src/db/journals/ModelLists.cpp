// Facts attached to a goods model (promotion, package control, excise,
// bonuses, bonus-card discount, package type) and the discount scale by
// document sum. A model's row in a list table is the flag itself.
#include "db/journals/ModelLists.h"

#include <algorithm>

#include "base/text/StrUtils.h"
#include "db/dm/Journals.h"

namespace lmw {

// Keeps per-model facts in small tables keyed by MODEL, and the discount scale in SYS_SALE. The
// public model methods are mostly thin calls that hand a table name, and where needed a value
// column, to a few shared helpers that build the SQL. The scale runs from LoadSysSale, which reads
// it by rising threshold, to SysSaleProc, which depends on that order. Single changes are
// committed one by one, while ReplaceSysSale puts the whole scale through one commit.
double SysSaleProc(const std::vector<TSysSaleStep>& steps, double docSum) {
  double proc = 0;
  // The last threshold below the sum wins, hence the need for ascending steps. With 1000 at 3
  // percent and 5000 at 5, a sum of 1000 gives 0, 5000 gives 3 and 5000.01 gives 5. An empty scale
  // gives 0.
  for (const TSysSaleStep& s : steps)
    if (s.DocSum < docSum) proc = s.Proc;
  return proc;
}

namespace {

// Entries in text order ("100" before "20"), as the callers expect.
void sortList(QStringList& l) { std::sort(l.begin(), l.end()); }

}  // namespace

QStringList TDmJournals::selectModelList(const char* method, const char* table) {
  QStringList l;
  // A table name cannot be a bound parameter, so it is set into the text. It must be a literal
  // from the code, as in the calls below, and never come from input.
  readRows(method, QueryLoad10, [&](fb::Query& q) { q.addLine(QStringLiteral("SELECT * FROM %1").arg(QLatin1String(table))); },
           [&](fb::Query& q) { l << QString::number(q.asInt(QStringLiteral("MODEL"))); });
  // The query has no ORDER BY, so this sort alone fixes the order of the list.
  sortList(l);
  return l;
}

// The key is the model number as text, so the map runs in text order as well. Should a model have
// several rows, the last one read stays. A model missing from the map has no row in the table.
std::map<QString, double> TDmJournals::selectModelValues(const char* method, const char* table, const char* column) {
  std::map<QString, double> m;
  readRows(method, QueryLoad10, [&](fb::Query& q) { q.addLine(QStringLiteral("SELECT * FROM %1").arg(QLatin1String(table))); },
           [&](fb::Query& q) {
             m[QString::number(q.asInt(QStringLiteral("MODEL")))] = q.asDouble(QLatin1String(column));
           });
  return m;
}

QStringList TDmJournals::selectModelNames(const char* method, const char* table) {
  QStringList l;
  readRows(method, QueryLoad10,
           [&](fb::Query& q) {
             // Joining with BAZA supplies the name, so a listed model that BAZA does not hold is
             // missing here though selectModelList returns it. DISTINCT folds equal pairs of model
             // and name into one entry.
             q.addLine(QStringLiteral("SELECT DISTINCT a.MODEL, b.BAZA_NAME FROM %1").arg(QLatin1String(table)));
             q.addLine(QStringLiteral(" a, BAZA b WHERE a.MODEL = b.BAZA_MODEL ORDER BY b.BAZA_NAME "));
           },
           [&](fb::Query& q) {
             // An entry joins the name and the model number, for example "Tea   [ 42 ]", so goods
             // with the same name can still be told apart.
             l << TrimStrMode(q.asText(QStringLiteral("BAZA_NAME")).left(255), 5) + QStringLiteral("   [ ") +
                      QString::number(q.asInt(QStringLiteral("MODEL"))) + QStringLiteral(" ]");
           });
  // This replaces the order of the query: the server sorts by its own rules for text, QString by
  // character codes over the whole entry.
  sortList(l);
  return l;
}

// The row itself is the answer: a row found gives true, none gives the default false, whatever its
// columns hold.
bool TDmJournals::testModel(const char* method, const char* table, int32_t Model, const char* column, double* value) {
  return readValue<bool>(method, QueryLoad10, false,
                         [&](fb::Query& q) {
                           q.addLine(QStringLiteral("SELECT * FROM %1 WHERE MODEL = %2").arg(QLatin1String(table)).arg(Model));
                         },
                         [&](fb::Query& q) {
                           // value is optional, and column is used only together with it. Without
                           // a row *value is not touched, so the caller sets its own default
                           // beforehand.
                           if (value) *value = q.asDouble(QLatin1String(column));
                           return true;
                         });
}

bool TDmJournals::updateModel(const char* method, const char* table, int32_t Model, const char* column, double value) {
  return writeCommit(method, QuerySave, [&](fb::Query& q) {
    // Without a column the row holds nothing but MODEL, which is enough for the tables that work
    // as plain flags. With one, its name serves both as column and as parameter: BOX is bound as
    // :_BOX.
    if (column) {
      q.addLine(QStringLiteral("UPDATE OR INSERT INTO %1 ( MODEL, %2 )").arg(QLatin1String(table), QLatin1String(column)));
      q.addLine(QStringLiteral("VALUES ( :_MODEL, :_%1 )").arg(QLatin1String(column)));
      q.setDouble(QStringLiteral("_") + QLatin1String(column), value);
    } else {
      q.addLine(QStringLiteral("UPDATE OR INSERT INTO %1 ( MODEL )").arg(QLatin1String(table)));
      q.addLine(QStringLiteral("VALUES ( :_MODEL )"));
    }
    // MATCHING looks for the row by MODEL: a second save for the same model changes its row and
    // adds none. Without this clause Firebird would match by the primary key, and refuse the
    // statement on a table that has none.
    q.addLine(QStringLiteral("MATCHING ( MODEL ) ;"));
    q.setInt(QStringLiteral("_MODEL"), Model);
  });
}

// Deleting a model that is not listed is no SQL error; the statement just removes no rows.
bool TDmJournals::deleteModel(const char* method, const char* table, int32_t Model) {
  return writeCommit(method, QuerySave, [&](fb::Query& q) {
    q.addLine(QStringLiteral("DELETE FROM %1 WHERE MODEL = %2").arg(QLatin1String(table)).arg(Model));
  });
}

// The five calls of a group must name the same table, or a model marked by one would not be found
// by the others. The first argument repeats the name of the method that makes the call.
QStringList TDmJournals::SelectActTov() { return selectModelList("SelectActTov", "LIST_ACT_TOV"); }
QStringList TDmJournals::SelectActTovWithName() { return selectModelNames("SelectActTovWithName", "LIST_ACT_TOV"); }
bool TDmJournals::TestActTov(int32_t Model) { return testModel("TestActTov", "LIST_ACT_TOV", Model); }
bool TDmJournals::UpdateActTov(int32_t Model) { return updateModel("UpdateActTov", "LIST_ACT_TOV", Model); }
bool TDmJournals::DeleteActTov(int32_t Model) { return deleteModel("DeleteActTov", "LIST_ACT_TOV", Model); }

std::map<QString, double> TDmJournals::SelectControlBox() {
  return selectModelValues("SelectControlBox", "LIST_CONTROL_BOX", "BOX");
}
// Box is filled only when the result is true; otherwise it keeps the caller's value.
bool TDmJournals::TestControlBox(int32_t Model, double& Box) {
  return testModel("TestControlBox", "LIST_CONTROL_BOX", Model, "BOX", &Box);
}
bool TDmJournals::UpdateControlBox(int32_t Model, double Box) {
  return updateModel("UpdateControlBox", "LIST_CONTROL_BOX", Model, "BOX", Box);
}
bool TDmJournals::DeleteControlBox(int32_t Model) { return deleteModel("DeleteControlBox", "LIST_CONTROL_BOX", Model); }

QStringList TDmJournals::SelectAkc() { return selectModelList("SelectAkc", "LIST_AKC"); }
bool TDmJournals::TestAkc(int32_t Model) { return testModel("TestAkc", "LIST_AKC", Model); }
bool TDmJournals::UpdateAkc(int32_t Model) { return updateModel("UpdateAkc", "LIST_AKC", Model); }
bool TDmJournals::DeleteAkc(int32_t Model) { return deleteModel("DeleteAkc", "LIST_AKC", Model); }

QStringList TDmJournals::SelectBonusBox() { return selectModelList("SelectBonusBox", "LIST_BONUS_BOX"); }
QStringList TDmJournals::SelectBonusBoxWithName() { return selectModelNames("SelectBonusBoxWithName", "LIST_BONUS_BOX"); }
bool TDmJournals::TestBonusBox(int32_t Model) { return testModel("TestBonusBox", "LIST_BONUS_BOX", Model); }
bool TDmJournals::UpdateBonusBox(int32_t Model) { return updateModel("UpdateBonusBox", "LIST_BONUS_BOX", Model); }
bool TDmJournals::DeleteBonusBox(int32_t Model) { return deleteModel("DeleteBonusBox", "LIST_BONUS_BOX", Model); }

std::map<QString, double> TDmJournals::SelectBonusProc() {
  return selectModelValues("SelectBonusProc", "LIST_BONUS_PROC", "PROC");
}
QStringList TDmJournals::SelectBonusProcWithName() {
  return selectModelNames("SelectBonusProcWithName", "LIST_BONUS_PROC");
}
double TDmJournals::TestBonusProc(int32_t Model) {
  // The start value is the answer for an unlisted model, as testModel leaves proc alone then. A
  // stored 0 and a missing row therefore look alike to the caller.
  double proc = 0;
  testModel("TestBonusProc", "LIST_BONUS_PROC", Model, "PROC", &proc);
  return proc;
}
bool TDmJournals::UpdateBonusProc(int32_t Model, double Proc) {
  return updateModel("UpdateBonusProc", "LIST_BONUS_PROC", Model, "PROC", Proc);
}
bool TDmJournals::DeleteBonusProc(int32_t Model) { return deleteModel("DeleteBonusProc", "LIST_BONUS_PROC", Model); }

// Returns 0 when the model has no row in BOX_TYPE, so 0 has to be read as "no type set".
int32_t TDmJournals::GetBoxType(int32_t Model) {
  return readValue<int32_t>("GetBoxType", QueryLoad10, 0,
                            [&](fb::Query& q) { q.addLine(QStringLiteral("SELECT * FROM BOX_TYPE WHERE MODEL = %1").arg(Model)); },
                            [](fb::Query& q) { return q.asInt(QStringLiteral("CODE_TYPE")); });
}

// Builds its own statement, since updateModel binds its value as a double and CODE_TYPE is bound
// as an integer.
bool TDmJournals::UpdateBoxType(int32_t Model, int32_t CodeType) {
  return writeCommit("UpdateBoxType", QuerySave, [&](fb::Query& q) {
    q.addLine(QStringLiteral("UPDATE OR INSERT INTO BOX_TYPE ( MODEL, CODE_TYPE )"));
    q.addLine(QStringLiteral("VALUES ( :_MODEL, :_CODE_TYPE )"));
    q.addLine(QStringLiteral("MATCHING ( MODEL ) ;"));
    q.setInt(QStringLiteral("_MODEL"), Model);
    q.setInt(QStringLiteral("_CODE_TYPE"), CodeType);
  });
}

fb::Query* TDmJournals::SelectSysSale() {
  return prepared("SelectSysSale", QueryLoad10,
                  [](fb::Query& q) { q.addLine(QStringLiteral("SELECT * FROM SYS_SALE ORDER BY DOCSUM ")); });
}

namespace {

// Shared by the single update and the full replacement. The threshold is the key: saving 1000 with
// 3 and then 1000 with 5 leaves one step at 5 percent. To move a threshold, the old step must be
// deleted as well.
void sysSaleUpsert(fb::Query& q, double DocSum, double Proc) {
  q.addLine(QStringLiteral("UPDATE OR INSERT INTO SYS_SALE ( DOCSUM, PROC )"));
  q.addLine(QStringLiteral("VALUES ( :_DOCSUM, :_PROC )"));
  q.addLine(QStringLiteral("MATCHING ( DOCSUM ) ;"));
  q.setDouble(QStringLiteral("_DOCSUM"), DocSum);
  q.setDouble(QStringLiteral("_PROC"), Proc);
}

}  // namespace

bool TDmJournals::UpdateSysSale(double DocSum, double Proc) {
  return writeCommit("UpdateSysSale", QuerySave, [&](fb::Query& q) { sysSaleUpsert(q, DocSum, Proc); });
}

bool TDmJournals::DeleteSysSale() {
  return writeCommit("DeleteSysSale", QuerySave, [](fb::Query& q) { q.addLine(QStringLiteral("DELETE FROM SYS_SALE ")); });
}

bool TDmJournals::ReplaceSysSale(const std::vector<TSysSaleStep>& Steps) {
  // One transaction: another workstation reads the old scale or the new,
  // never an empty or half-written one.
  return guardedVoid("ReplaceSysSale", [&] {
    ConnectDB();
    // All statements go through this one query object and so through its transaction.
    // UpdateSysSale cannot be used in the loop, because it commits each step by itself.
    fb::Query& q = QuerySave;
    resetQuery(q);
    q.addLine(QStringLiteral("DELETE FROM SYS_SALE "));
    q.execute();
    // With no steps the loop does nothing and the delete is still committed: the scale is then
    // empty and SysSaleProc gives 0 for every sum.
    for (const TSysSaleStep& s : Steps) {
      // The DELETE or the previous step is still in the query, and addLine would only append to
      // it, so the query is reset before each statement.
      resetQuery(q);
      sysSaleUpsert(q, s.DocSum, s.Proc);
      q.execute();
    }
    // The only commit, after the last step. An error earlier on skips it, so the delete is not
    // made final without its new steps.
    q.transaction()->commit();
  }, &QuerySave);
}

std::vector<TSysSaleStep> TDmJournals::LoadSysSale() {
  std::vector<TSysSaleStep> steps;
  readRows("LoadSysSale", QueryLoad10,
           [](fb::Query& q) { q.addLine(QStringLiteral("SELECT * FROM SYS_SALE ORDER BY DOCSUM ")); },
           [&](fb::Query& q) {
             // The values are placed by position, threshold first and percent second, in step with
             // the field order of TSysSaleStep. Changing that order would swap them without a
             // compiler error.
             steps.push_back({q.asDouble(QStringLiteral("DOCSUM")), q.asDouble(QStringLiteral("PROC"))});
           });
  return steps;
}

}  // namespace lmw
