// Document number counters: the four numbering generators and one
// generator per organisation, made on first use. Generator names are built
// from integers only.
#include "db/dm/Docs.h"

namespace lmw {

namespace {
QString orgGenerator(int32_t Org) { return QStringLiteral("LASTNORG_%1_GEN").arg(Org); }
}  // namespace

// GEN_ID moves the generator by Delta and returns the new value, so a Delta of 0 only reads it.
// Generators stand outside transactions: a number once taken is not given back by a rollback.
int32_t TDmDocs::GetLastN(int32_t Ind, int32_t Delta) {
  return readValue("GetLastN", QueryLoad5, int32_t(0), [&](fb::Query& q) {
    q.addLine(QStringLiteral("SELECT GEN_ID(LASTN_%1_GEN,%2) AS LASTN FROM RDB$DATABASE ; ").arg(Ind).arg(Delta));
  }, [](fb::Query& q) { return q.asInt(QStringLiteral("LASTN")); });
}

bool TDmDocs::lastNOrgExists(int32_t Org) {
  return readValue("LastNOrgExists", QueryLoad5, false, [&](fb::Query& q) {
    // The system table holds unquoted names in upper case, and orgGenerator already builds them
    // so, which lets the text match as it is.
    q.addLine(QStringLiteral("SELECT COUNT(*) AS C FROM RDB$GENERATORS WHERE RDB$GENERATOR_NAME = :NAME"));
    q.setText(QStringLiteral("NAME"), orgGenerator(Org));
  }, [](fb::Query& q) { return q.asInt(QStringLiteral("C")) > 0; });
}

bool TDmDocs::createLastNOrg(int32_t Org, bool setToOne) {
  if (Org < 0) return false;  // no generator name for it
  // An existing generator is left at its value, whatever setToOne says.
  if (lastNOrgExists(Org)) return true;
  const bool made = guardedVoid("CreateLastNOrg", [&] {
    ConnectDB();
    ScriptSave.clear();
    ScriptSave.add(QStringLiteral("CREATE GENERATOR %1 ;").arg(orgGenerator(Org)));
    // The new generator is committed before the next statement of the script refers to it.
    ScriptSave.add(QStringLiteral("COMMIT ;"));
    if (setToOne) ScriptSave.add(QStringLiteral("SET GENERATOR %1 TO 1 ;").arg(orgGenerator(Org)));
    ScriptSave.execute();
    if (TransW.active()) TransW.commit();
  });
  if (made) return true;
  // A failed script can leave the writer's transaction open; it is closed before the existence
  // check.
  if (TransW.active()) guardedVoid("CreateLastNOrg", [&] { TransW.rollback(); });
  // Another workstation may have made it a moment earlier.
  return lastNOrgExists(Org);
}

int32_t TDmDocs::GetLastNOrg(int32_t Org, int32_t Delta) {
  // A new generator starts at 1, so the first call with Delta 1 returns 2. A result of 0 also
  // stands for a failure.
  if (!createLastNOrg(Org, true)) return 0;
  return readValue("GetLastNOrg", QueryLoad5, int32_t(0), [&](fb::Query& q) {
    q.addLine(QStringLiteral("SELECT GEN_ID(%1,%2) AS LASTN FROM RDB$DATABASE ; ").arg(orgGenerator(Org)).arg(Delta));
  }, [](fb::Query& q) { return q.asInt(QStringLiteral("LASTN")); });
}

bool TDmDocs::SetLastNOrg(int32_t Org, int32_t NewVal) {
  // No start value is asked for, as the script below sets NewVal itself.
  if (!createLastNOrg(Org, false)) return false;
  return guardedVoid("SetLastNOrg", [&] {
    ConnectDB();
    ScriptSave.clear();
    ScriptSave.add(QStringLiteral("SET GENERATOR %1 TO %2 ;").arg(orgGenerator(Org)).arg(NewVal));
    ScriptSave.execute();
    if (TransW.active()) TransW.commit();
  });
}

}  // namespace lmw
