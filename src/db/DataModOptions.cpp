// Window options kept per operator in the table OPTIONS: one row per section
// and key, holding one typed value (the integer ones are in DataMod.cpp).
#include <QVariant>

#include "db/dm/Options.h"

namespace lmw {

namespace {

enum class Col { Int, Bool, St, Float };

// The upsert of one typed value: the other value columns are cleared, so a
// value read back under another type gives that type's empty value.
void upsert(TDmOptions& dm, const QString& sec, const QString& id, Col col, const QVariant& val) {
  dm.ConnectDB();
  fb::Query& q = dm.QuerySaveDop;
  TDataModCore::resetQuery(q);
  q.addLine(QStringLiteral("UPDATE OR INSERT INTO OPTIONS ( SEC, ID, VAL_INT, VAL_BOOL, VAL_ST, VAL_FLOAT )"));
  q.addLine(QStringLiteral("VALUES ( :_SEC, :_ID, :_VAL_INT, :_VAL_BOOL, :_VAL_ST, :_VAL_FLOAT ) "));
  q.addLine(QStringLiteral("MATCHING ( SEC,ID ) ;"));
  q.setText(QStringLiteral("_SEC"), sec);
  q.setText(QStringLiteral("_ID"), id);
  q.setInt(QStringLiteral("_VAL_INT"), col == Col::Int ? val.toLongLong() : 0);
  q.setInt(QStringLiteral("_VAL_BOOL"), col == Col::Bool ? (val.toBool() ? 1 : 0) : 0);
  if (col == Col::St)
    q.setText(QStringLiteral("_VAL_ST"), val.toString());
  else
    q.setNull(QStringLiteral("_VAL_ST"));
  q.setDouble(QStringLiteral("_VAL_FLOAT"), col == Col::Float ? val.toDouble() : 0.0);
  q.execute();
  dm.TransWDop.commit();
}

// Runs one read of a row in the caller's transaction; `read` maps the row.
template <class R, class F>
R readRow(TDmOptions& dm, const char* method, const QString& sec, const QString& id, R def, fb::Transaction* T,
          F&& read) {
  return dm.guarded(method, def, [&] {
    dm.ConnectDB();
    fb::Transaction& t = T ? *T : dm.TransR11;
    if (!t.active()) t.start();
    fb::Query& q = dm.QueryLoad11;
    TDataModCore::resetQuery(q);
    q.setTransaction(&t);
    q.addLine(QStringLiteral("SELECT * FROM OPTIONS WHERE (SEC = :_SEC)AND(ID = :_ID) "));
    q.setText(QStringLiteral("_SEC"), sec);
    q.setText(QStringLiteral("_ID"), id);
    q.open();
    const R v = q.eof() ? def : read(q);
    q.close(false);
    return v;
  });
}

}  // namespace

bool TDmOptions::OptIniWriteBool(const QString& Sec, const QString& ID, bool Val) {
  return guardedVoid("OptIniWriteBool", [&] { upsert(*this, Sec, ID, Col::Bool, Val); });
}
bool TDmOptions::OptIniWriteString(const QString& Sec, const QString& ID, const QString& Val) {
  return guardedVoid("OptIniWriteString", [&] { upsert(*this, Sec, ID, Col::St, Val.left(250)); });
}
bool TDmOptions::OptIniWriteFloat(const QString& Sec, const QString& ID, double Val) {
  return guardedVoid("OptIniWriteFloat", [&] { upsert(*this, Sec, ID, Col::Float, Val); });
}

bool TDmOptions::OptIniReadBool(const QString& Sec, const QString& ID, bool Def, fb::Transaction* T) {
  return readRow(*this, "OptIniReadBool", Sec, ID, Def, T, [](const fb::Query& q) {
    return !q.isNull(QStringLiteral("VAL_BOOL")) && q.asInt(QStringLiteral("VAL_BOOL")) == 1;
  });
}
QString TDmOptions::OptIniReadString(const QString& Sec, const QString& ID, const QString& Def, fb::Transaction* T) {
  return readRow(*this, "OptIniReadString", Sec, ID, Def, T, [](const fb::Query& q) {
    return q.isNull(QStringLiteral("VAL_ST")) ? QString() : q.asText(QStringLiteral("VAL_ST")).left(255);
  });
}
double TDmOptions::OptIniReadFloat(const QString& Sec, const QString& ID, double Def, fb::Transaction* T) {
  return readRow(*this, "OptIniReadFloat", Sec, ID, Def, T, [](const fb::Query& q) {
    return q.isNull(QStringLiteral("VAL_FLOAT")) ? 0.0 : q.asDouble(QStringLiteral("VAL_FLOAT"));
  });
}

}  // namespace lmw
