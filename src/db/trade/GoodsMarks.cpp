// Values kept per goods model outside the catalogue (export names, standard
// prices, additional groups) and the exchange marks of the state alcohol
// system.
#include "base/Globals.h"
#include "db/dm/Trade.h"
#include "model/goods/RecGlass.h"
#include "model/RecStr.h"
#include "platform/sys/Clock.h"

namespace lmw {

namespace {
// Builds the lookup of one goods model for tables keyed by CODE_TOV. It selects the whole row, and
// each caller picks its own column. The table name becomes part of the text, so pass only a
// literal.
void byModel(fb::Query& q, const char* table, int32_t NN) {
  q.addLine(QStringLiteral("SELECT * FROM %1 ").arg(QLatin1String(table)));
  q.addLine(QStringLiteral("WHERE (CODE_TOV = :_CODE_TOV) "));
  q.setInt(QStringLiteral("_CODE_TOV"), NN);
}
}  // namespace

// Keeps one export name per model: a second call replaces the first. Names beyond 255 characters
// are cut.
void TDmTrade::UpdateName1C(int32_t NN, const QString& Name1C) {
  writeCommit("UpdateName1C", QuerySave, [&](fb::Query& q) {
    q.addLine(QStringLiteral("UPDATE OR INSERT INTO NAME_1C ( CODE_TOV, NAME_TOV )"));
    q.addLine(QStringLiteral("VALUES ( :_CODE_TOV, :_NAME_TOV ) "));
    q.addLine(QStringLiteral("MATCHING ( CODE_TOV ) ;"));
    q.setInt(QStringLiteral("_CODE_TOV"), NN);
    q.setText(QStringLiteral("_NAME_TOV"), Name1C.left(255));
  });
}

// A model without a stored name gives an empty string.
QString TDmTrade::SelectOneName1C(int32_t NN) {
  return readValue("SelectOneName1C", QueryLoad10, QString(), [&](fb::Query& q) { byModel(q, "NAME_1C", NN); },
                   [](fb::Query& q) { return q.asText(QStringLiteral("NAME_TOV")); });
}

// Appends to L without clearing it, so pass an empty list for a fresh one. The key is the model
// code as decimal text: 1205 becomes "1205".
void TDmTrade::SelectListName1C(std::vector<std::pair<QString, TRecStr>>& L) {
  readRows("SelectListName1C", QueryLoad10, [](fb::Query& q) { q.addLine(QStringLiteral("SELECT * FROM NAME_1C ")); },
           [&](fb::Query& q) {
             L.emplace_back(QString::number(q.asInt(QStringLiteral("CODE_TOV"))),
                            TRecStr::CreateNew(q.asText(QStringLiteral("NAME_TOV"))));
           });
}

void TDmTrade::UpdateNormalCen(int32_t NN, double Cen) {
  writeCommit("UpdateNormalCen", QuerySave, [&](fb::Query& q) {
    q.addLine(QStringLiteral("UPDATE OR INSERT INTO NORMAL_CEN ( CODE_TOV, CEN, CEN_CODE, LAST_DAT, OPER_CODE )"));
    // CEN_CODE is written as 0 on every save, also over an existing row.
    q.addLine(QStringLiteral("VALUES ( :_CODE_TOV, :_CEN, 0, :_LAST_DAT, :_OPER_CODE ) "));
    q.addLine(QStringLiteral("MATCHING ( CODE_TOV ) ;"));
    q.setInt(QStringLiteral("_CODE_TOV"), NN);
    q.setDouble(QStringLiteral("_CEN"), Cen);
    // Time and operator are taken at the moment of saving and describe the last change of the
    // price, not its first entry.
    q.setTimestamp(QStringLiteral("_LAST_DAT"), fromQDateTime(sys::clock().now()));
    q.setInt(QStringLiteral("_OPER_CODE"), globals().CurOperCode);
  });
}

// Gives 0.0 when the model has no standard price, which cannot be told from a stored price of
// zero.
double TDmTrade::SelectOneNormalCen(int32_t NN) {
  return readValue("SelectOneNormalCen", QueryLoad10, 0.0, [&](fb::Query& q) { byModel(q, "NORMAL_CEN", NN); },
                   [](fb::Query& q) { return q.asDouble(QStringLiteral("CEN")); });
}

// Like SelectListName1C it appends to L under the code as text, here with the price and the date
// of its last change.
void TDmTrade::SelectListNormalCen(std::vector<std::pair<QString, TRecNormCen>>& L) {
  readRows("SelectListNormalCen", QueryLoad10,
           [](fb::Query& q) { q.addLine(QStringLiteral("SELECT * FROM NORMAL_CEN ")); }, [&](fb::Query& q) {
             L.emplace_back(QString::number(q.asInt(QStringLiteral("CODE_TOV"))),
                            TRecNormCen::CreateNew(q.asDateTime(QStringLiteral("LAST_DAT")),
                                                   q.asDouble(QStringLiteral("CEN"))));
           });
}

void TDmTrade::UpdateDopGr(int32_t NN, const QString& DopGr1, const QString& DopGr2, const QString& DopGr3) {
  const QString* names[] = {&DopGr1, &DopGr2, &DopGr3};
  // Each group is a row of its own, numbered 1 to 3, and is committed separately, so the three are
  // not one unit. The array starts at 0, hence ind - 1: for ind 3 the name is names[2], DopGr3,
  // the row that SelectDopGr3 reads. An empty name is written too and replaces the earlier one.
  for (int ind = 1; ind <= 3; ++ind)
    writeCommit("UpdateDopGr", QuerySave, [&](fb::Query& q) {
      q.addLine(QStringLiteral("UPDATE OR INSERT INTO DOP_GR ( NN, IND_GR,NAME_GR )"));
      q.addLine(QStringLiteral("VALUES ( :_NN, %1, :_NAME_GR )").arg(ind));
      q.addLine(QStringLiteral("MATCHING ( NN, IND_GR ) ;"));
      q.setInt(QStringLiteral("_NN"), NN);
      q.setText(QStringLiteral("_NAME_GR"), *names[ind - 1]);
    });
}

// Reads group 3 in the caller's transaction through QueryLoad100, leaving a list open in
// QueryLoad10 alone. Spaces around the name are removed on reading, since UpdateDopGr stores it as
// given.
QString TDmTrade::SelectDopGr3(int32_t NN, fb::Transaction& T) {
  return readValueIn("SelectDopGr3", QueryLoad100, T, QString(), [&](fb::Query& q) {
    q.addLine(QStringLiteral("SELECT NAME_GR FROM DOP_GR "));
    q.addLine(QStringLiteral("WHERE (IND_GR = 3)AND(NN = %1)").arg(NN));
  }, [](fb::Query& q) { return q.asText(QStringLiteral("NAME_GR")).trimmed(); });
}

namespace {
// The type goes into the statement only when given, so a blank one keeps
// the stored type.
void egaisUpsert(TDmTrade& dm, const char* method, const char* table, const QString& UUID, const QString& DocType,
                 const QString* DocId) {
  // A type made only of spaces counts as not given.
  const bool withType = !DocType.trimmed().isEmpty();
  dm.writeCommit(method, dm.QuerySave, [&](fb::Query& q) {
    QString cols = QStringLiteral("UUID"), vals = QStringLiteral(":_UUID");
    // Columns and values must grow together and in the same order. With both extras the lists are
    // "UUID, DOC_ID, DOC_TYPE" and ":_UUID, :_DOC_ID, :_DOC_TYPE"; with neither, just the UUID.
    // The comma operator keeps both additions under one condition.
    if (DocId) cols += QStringLiteral(", DOC_ID"), vals += QStringLiteral(", :_DOC_ID");
    if (withType) cols += QStringLiteral(", DOC_TYPE"), vals += QStringLiteral(", :_DOC_TYPE");
    q.addLine(QStringLiteral("UPDATE OR INSERT INTO %1 ( %2, STATE )").arg(QLatin1String(table), cols));
    // STATE is set to 0 on update as well as on insert, so sending a known mark again puts it back
    // to 0.
    q.addLine(QStringLiteral("VALUES ( %1, 0 ) ").arg(vals));
    // Incoming marks are unique by UUID. Outgoing ones are unique by UUID and document, so one
    // UUID may stand for several documents.
    q.addLine(DocId ? QStringLiteral("MATCHING ( UUID,DOC_ID ) ;") : QStringLiteral("MATCHING ( UUID ) ;"));
    q.setText(QStringLiteral("_UUID"), UUID);
    // Bound under the same conditions that put the parameters into the text, so no value is set
    // for a name the statement lacks.
    if (DocId) q.setText(QStringLiteral("_DOC_ID"), *DocId);
    if (withType) q.setText(QStringLiteral("_DOC_TYPE"), DocType);
  });
}
}  // namespace

// The null document selects the key by UUID alone.
void TDmTrade::InsertEgaisIn(const QString& UUID, const QString& DocType) {
  egaisUpsert(*this, "InsertEgaisIn", "EGAIS_IN", UUID, DocType, nullptr);
}

// Returns marks in every state and in no fixed order; the caller filters by STATE if it needs to.
fb::Query* TDmTrade::SelectEgaisIn() {
  return prepared("SelectEgaisIn", QueryLoad10, [](fb::Query& q) { q.addLine(QStringLiteral("SELECT * FROM EGAIS_IN ")); });
}

// Passing the document's address, even of an empty string, selects the two-part key and stores
// DOC_ID.
void TDmTrade::InsertEgaisOut(const QString& UUID, const QString& DocType, const QString& DocId) {
  egaisUpsert(*this, "InsertEgaisOut", "EGAIS_OUT", UUID, DocType, &DocId);
}

// Uses QueryLoad10 like SelectEgaisIn, so read one list to its end before asking for the other.
fb::Query* TDmTrade::SelectEgaisOut() {
  return prepared("SelectEgaisOut", QueryLoad10,
                  [](fb::Query& q) { q.addLine(QStringLiteral("SELECT * FROM EGAIS_OUT ")); });
}

}  // namespace lmw
