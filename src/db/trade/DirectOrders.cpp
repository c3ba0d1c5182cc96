// The direct-orders server's side of the exchange: its lists, goods cards,
// buyers and the orders received, and the rows its uploads send.
#include <QJsonArray>
#include <QJsonDocument>
#include <QLocale>
#include <algorithm>
#include <cmath>
#include <stdexcept>

#include "db/dm/Trade.h"
#include "db/trade/SiJson.h"
#include "platform/fb/Error.h"
#include "model/exchange/RecWorker.h"

namespace lmw {

namespace {
// Only the two lists exist; a list code never chooses another table.
const char* siListTable(int32_t CodeL) {
  // The returned name is pasted into SQL, as a table name cannot be bound as a parameter. Callers
  // must test for nullptr before building a statement.
  switch (CodeL) {
    case 1: return "SI_LIST_GR";
    case 2: return "SI_LIST_TM";
    default: return nullptr;
  }
}

int flag(bool b) { return b ? 1 : 0; }

// The last 30 days of the server's date.
const QString kLast30Days = QStringLiteral("WHERE z.DOC_DATE >= DATEADD(DAY, -30, CURRENT_DATE) ");
}  // namespace

void TDmTrade::UpdateSIList(const TRecList& Rec, int32_t CodeL) {
  const char* table = siListTable(CodeL);
  if (!table) {
    // No statement is run for an unknown list, but the refusal is recorded under the method's
    // name, as the call itself returns nothing.
    noteError("UpdateSIList", std::invalid_argument("no such direct-orders list"));
    return;
  }
  writeCommit("UpdateSIList", QuerySave, [&](fb::Query& q) {
    q.addLine(QStringLiteral("UPDATE OR INSERT INTO %1 ( CODE, NAME, FLAGDEL )").arg(QLatin1String(table)));
    q.addLine(QStringLiteral("VALUES ( :_CODE, :_NAME, :_FLAGDEL ) "));
    q.addLine(QStringLiteral("MATCHING ( CODE ) ;"));
    q.setInt(QStringLiteral("_CODE"), Rec.Code);
    // Cut to 255 characters, counted in QString's UTF-16 units and not in bytes. The same limit is
    // applied to the other short texts saved in this part of the class.
    q.setText(QStringLiteral("_NAME"), Rec.Name.left(255));
    q.setInt(QStringLiteral("_FLAGDEL"), flag(Rec.FlagDel));
  });
}

fb::Query* TDmTrade::SelectSIList(int32_t CodeL) {
  const char* table = siListTable(CodeL);
  // Unlike the save, an unknown list is reported by the null result alone, so the caller has to
  // test the pointer.
  if (!table) return nullptr;
  return prepared("SelectSIList", QueryLoad10, [&](fb::Query& q) {
    q.addLine(QStringLiteral("SELECT * FROM %1 ").arg(QLatin1String(table)));
    q.addLine(QStringLiteral("ORDER BY NAME ASC"));
  });
}

fb::Query* TDmTrade::SelectSIGr() {
  return prepared("SelectSIGr", QueryLoad10, [](fb::Query& q) {
    q.addLine(QStringLiteral("SELECT * FROM SI_LIST_GR "));
    // UNION matches columns by position, so SI_LIST_GR must hold CODE, NAME and FLAGDEL in that
    // order. It drops rows equal in all three: a group with the same code but another name in the
    // two sources appears twice.
    q.addLine(QStringLiteral("UNION "));
    q.addLine(QStringLiteral("SELECT LIST_KOD AS CODE, LIST_NAME AS NAME, 0 AS FLAGDEL FROM LIST WHERE LIST_TYPE_ID = 19 "));
  });
}

void TDmTrade::UpdateSIGoods(const TRecGood& Rec) {
  writeCommit("UpdateSIGoods", QuerySave, [&](fb::Query& q) {
    q.addLine(QStringLiteral("UPDATE OR INSERT INTO SI_GOODS ( CODE, NAME, GRCODE, VIRTGRCODE, TMCODE, FLAGUSE, LONGINFO )"));
    q.addLine(QStringLiteral("VALUES ( :_CODE, :_NAME, :_GRCODE, :_VIRTGRCODE, :_TMCODE, :_FLAGUSE, :_LONGINFO ) "));
    // CODE is the goods model code: the selects below join it to BAZA_MODEL.
    q.addLine(QStringLiteral("MATCHING ( CODE ) ;"));
    q.setInt(QStringLiteral("_CODE"), Rec.Code);
    q.setText(QStringLiteral("_NAME"), Rec.Name.left(255));
    q.setInt(QStringLiteral("_GRCODE"), Rec.GrCode);
    q.setInt(QStringLiteral("_VIRTGRCODE"), Rec.VirtGrCode);
    q.setInt(QStringLiteral("_TMCODE"), Rec.TmCode);
    q.setInt(QStringLiteral("_FLAGUSE"), flag(Rec.FlagUse));
    q.setText(QStringLiteral("_LONGINFO"), Rec.LongInfo.left(4000));
  });
}

fb::Query* TDmTrade::SelectSIGoods(const QString& StFind) {
  return prepared("SelectSIGoods", QueryLoad10, [&](fb::Query& q) {
    // Several BAZA rows can share a model and GROUP BY folds them into one, so every other column
    // needs an aggregate. MAX picks one value, and separate columns may take theirs from different
    // rows of the model.
    q.addLine(QStringLiteral("SELECT b.BAZA_MODEL AS CODE, MAX(b.BAZA_NAME) AS LOCAL_NAME, MAX(b.BAZA_P_C) AS PCEN, "
                             "MAX(b.BAZA_MIP) AS MIP, MAX(b.BAZA_S) AS LOCAL_GRCODE, MAX(l.LIST_NAME) AS LOCAL_GRNAME, "));
    q.addLine(QStringLiteral("MAX(g.NAME) AS NAME, MAX(g.GRCODE) AS GRCODE, MAX(g.VIRTGRCODE) AS VIRTGRCODE, "
                             "MAX(g.TMCODE) AS TMCODE, MAX(g.FLAGUSE) AS FLAGUSE, MAX(g.LONGINFO) AS LONGINFO, "
                             "MAX(sg.NAME) AS GRNAME, SUM(kcc.KCC_KOL) AS KOL "));
    q.addLine(QStringLiteral("FROM BAZA b "));
    q.addLine(QStringLiteral("LEFT JOIN LIST l ON (l.LIST_TYPE_ID = 19)AND(l.LIST_KOD = b.BAZA_S) "));
    q.addLine(QStringLiteral("LEFT JOIN SI_GOODS g ON g.CODE = b.BAZA_MODEL "));
    q.addLine(QStringLiteral("LEFT JOIN SI_LIST_GR sg ON sg.CODE = g.GRCODE "));
    // The KCC_H test sits in the join, so a model without matching stock rows stays in the list
    // with a NULL KOL. The other joins must find at most one row each, or the quantities in the
    // sum would be counted several times.
    q.addLine(QStringLiteral("LEFT JOIN KCC kcc ON (kcc.KCC_ID = b.BAZA_ID)AND(kcc.KCC_H = :_KCC_H) "));
    q.addLine(QStringLiteral("WHERE (g.NAME LIKE :_FST_1) OR (b.BAZA_NAME LIKE :_FST_2) "
                             "OR (CAST(b.BAZA_MODEL AS VARCHAR(12)) LIKE :_FST_3) "));
    q.addLine(QStringLiteral("GROUP BY b.BAZA_MODEL "));
    q.addLine(QStringLiteral("ORDER BY LOCAL_NAME"));
    q.setInt(QStringLiteral("_KCC_H"), 0);
    // The text is bound, not pasted into the SQL, though a % or _ inside it still works as a
    // wildcard. For "12" the pattern is "%12%", which also finds the code 3124.
    const QString pattern = QLatin1Char('%') + StFind + QLatin1Char('%');
    for (const char* p : {"_FST_1", "_FST_2", "_FST_3"}) q.setText(QLatin1String(p), pattern);
  });
}

// Builds the price rows for the stock place ShCode, one per model. Its column names are those the
// Price upload looks up, so renaming one here means changing columnsOf too.
fb::Query* TDmTrade::SelectSIPrice(int32_t ShCode) {
  return prepared("SelectSIPrice", QueryLoad10, [&](fb::Query& q) {
    q.addLine(QStringLiteral("SELECT b.BAZA_MODEL AS CODE, MAX(b.BAZA_P_C) AS PCEN, MAX(b.BAZA_MIP) AS MIP, "));
    // Blanks are cut before the underscores too, so "_name_ " goes as "name".
    q.addLine(QStringLiteral("TRIM(TRIM('_' FROM TRIM(IIF(MAX(g.NAME) IS NULL, MAX(b.BAZA_NAME), MAX(g.NAME))))) AS NAME, "));
    // The fallback to the local group works on NULL alone; a GRCODE stored as 0 is sent as 0.
    q.addLine(QStringLiteral("IIF(MAX(g.GRCODE) IS NULL, MAX(b.BAZA_S), MAX(g.GRCODE)) AS GRCODE, "));
    q.addLine(QStringLiteral("IIF(MAX(sg.NAME) IS NULL, MAX(l.LIST_NAME), MAX(sg.NAME)) AS GRNAME, "));
    q.addLine(QStringLiteral("COALESCE(MAX(g.VIRTGRCODE), 0) AS VIRTGRCODE, COALESCE(MAX(g.TMCODE), 0) AS TMCODE, "
                             "COALESCE(MAX(g.FLAGUSE), 0) AS FLAGUSE, MAX(g.LONGINFO) AS LONGINFO, "));
    // FLAGCB tells whether the model has a row in LIST_CONTROL_BOX. CONTROLBOX cannot tell this by
    // itself, since it is 0 both for a missing row and for a box count of 0.
    q.addLine(QStringLiteral("SUM(kcc.KCC_KOL) AS KOL, IIF(MAX(cb.MODEL) IS NULL, 0, 1) AS FLAGCB, "
                             "COALESCE(MAX(cb.BOX), 0) AS CONTROLBOX "));
    q.addLine(QStringLiteral("FROM BAZA b "));
    q.addLine(QStringLiteral("LEFT JOIN SI_GOODS g ON g.CODE = b.BAZA_MODEL "));
    q.addLine(QStringLiteral("LEFT JOIN SI_LIST_GR sg ON sg.CODE = g.GRCODE "));
    q.addLine(QStringLiteral("LEFT JOIN LIST l ON (l.LIST_TYPE_ID = 19)AND(l.LIST_KOD = b.BAZA_S) "));
    q.addLine(QStringLiteral("LEFT JOIN KCC kcc ON (kcc.KCC_ID = b.BAZA_ID)AND(kcc.KCC_H = :_KCC_H) "));
    q.addLine(QStringLiteral("LEFT JOIN LIST_CONTROL_BOX cb ON cb.MODEL = b.BAZA_MODEL "));
    // Testing g.FLAGUSE here undoes the LEFT JOIN for SI_GOODS: a model without a goods card has
    // NULL there and is left out. The fallbacks above thus serve cards with empty fields.
    q.addLine(QStringLiteral("WHERE (g.FLAGUSE = 1)AND(b.BAZA_NAME LIKE '%%') "));
    q.addLine(QStringLiteral("GROUP BY b.BAZA_MODEL "));
    // Checked after grouping, because the stock is a sum over the model's rows. A NULL sum is not
    // above 0, so a model with no stock rows is dropped as well.
    q.addLine(QStringLiteral("HAVING (SUM(kcc.KCC_KOL) > 0)AND(MAX(b.BAZA_P_C) > 0)"));
    q.setInt(QStringLiteral("_KCC_H"), ShCode);
  });
}

void TDmTrade::UpdateSIKlients(const TRecKlient& Rec) {
  writeCommit("UpdateSIKlients", QuerySave, [&](fb::Query& q) {
    q.addLine(QStringLiteral("UPDATE OR INSERT INTO SI_KLIENTS ( CODE, PARENTCODE, TOKEN, PRICECODE, PRICENAME, SHCODE, "
                             "FLAGBLOCK, FLAGDEL )"));
    q.addLine(QStringLiteral("VALUES ( :_CODE, :_PARENTCODE, :_TOKEN, :_PRICECODE, :_PRICENAME, :_SHCODE, :_FLAGBLOCK, "
                             ":_FLAGDEL ) "));
    // The whole row is replaced for a known CODE, so Rec must carry every field and not just the
    // changed ones.
    q.addLine(QStringLiteral("MATCHING ( CODE ) ;"));
    q.setInt(QStringLiteral("_CODE"), Rec.Code);
    q.setInt(QStringLiteral("_PARENTCODE"), Rec.ParentCode);
    q.setText(QStringLiteral("_TOKEN"), Rec.Token.left(255));
    q.setInt(QStringLiteral("_PRICECODE"), Rec.PriceCode);
    q.setText(QStringLiteral("_PRICENAME"), Rec.PriceName.left(255));
    q.setInt(QStringLiteral("_SHCODE"), Rec.ShCode);
    q.setInt(QStringLiteral("_FLAGBLOCK"), flag(Rec.FlagBlock));
    q.setInt(QStringLiteral("_FLAGDEL"), flag(Rec.FlagDel));
  });
}

fb::Query* TDmTrade::SelectSIKlients(const QString& /*StFind*/) {
  return prepared("SelectSIKlients", QueryLoad10, [](fb::Query& q) {
    q.addLine(QStringLiteral("SELECT sik.*, k.KLIENT_NAME AS LOCAL_NAME, "));
    // The debt is added up from five separate subqueries; joining the tables instead would
    // multiply their rows. With 1000 in NZ, 400 in PZ, 50 and 20 in BALANS as KODI and KODP, and
    // 100 in INIT_DOLG it is 1000 - 400 - 50 + 20 + 100 = 670. COALESCE guards each part, as one
    // NULL would make the whole result NULL.
    q.addLine(QStringLiteral("( COALESCE((SELECT SUM(n.DOCS_CZG) FROM NZ n WHERE (n.NZ_KOD = sik.CODE)AND(n.NZ_F1 = 1)), 0) "));
    q.addLine(QStringLiteral("- COALESCE((SELECT SUM(p.DOCS_CZ) FROM PZ p WHERE (p.PZ_K_P = sik.CODE)AND(p.PZ_F1 = 1)), 0) "));
    q.addLine(QStringLiteral("- COALESCE((SELECT SUM(bi.BALANS_SUM) FROM BALANS bi WHERE bi.BALANS_KODI = sik.CODE), 0) "));
    q.addLine(QStringLiteral("+ COALESCE((SELECT SUM(bp.BALANS_SUM) FROM BALANS bp WHERE bp.BALANS_KODP = sik.CODE), 0) "));
    q.addLine(QStringLiteral("+ COALESCE((SELECT SUM(d.INIT_DOLG_SUM_R) FROM INIT_DOLG d "
                             "WHERE (d.INIT_DOLG_KLIENT_ID = sik.CODE)AND(d.INIT_DOLG_ORG_ID = 1000)), 0) ) AS DOLG "));
    q.addLine(QStringLiteral("FROM SI_KLIENTS sik "));
    // The type test is kept in the join, so a buyer with no such card is still listed, with a NULL
    // LOCAL_NAME.
    q.addLine(QStringLiteral("LEFT JOIN KLIENT k ON (k.KLIENT_KOD = sik.CODE)AND(k.KLIENT_TYPE_ID = 2) "));
    q.addLine(QStringLiteral("ORDER BY LOCAL_NAME"));
  });
}

void TDmTrade::UpdateSIInvZ(const TRecInvZag& Rec) {
  writeCommit("UpdateSIInvZ", QuerySave, [&](fb::Query& q) {
    q.addLine(QStringLiteral("UPDATE OR INSERT INTO SI_INV_Z ( ID, ID_SERVER, CODE_KL, DOC_DATE, SHCODE, PRICECODE, "
                             "DELIV_DATE, STATUS, PRIM1, PRIM2, PRIM3, SEK, DOC_N, PAYCODE, PAY_DATE, FLAG_WORK )"));
    q.addLine(QStringLiteral("VALUES ( :_ID, :_ID_SERVER, :_CODE_KL, :_DOC_DATE, :_SHCODE, :_PRICECODE, :_DELIV_DATE, "
                             ":_STATUS, :_PRIM1, :_PRIM2, :_PRIM3, :_SEK, :_DOC_N, :_PAYCODE, :_PAY_DATE, :_FLAG_WORK ) "));
    // ID alone decides between insert and update. ID_SERVER and SEK are plain data here, and
    // TestSIInv searches by that pair.
    q.addLine(QStringLiteral("MATCHING ( ID ) ;"));
    q.setInt(QStringLiteral("_ID"), Rec.ID);
    q.setInt(QStringLiteral("_ID_SERVER"), Rec.IDServer);
    q.setInt(QStringLiteral("_CODE_KL"), Rec.CodeKl);
    q.setTimestamp(QStringLiteral("_DOC_DATE"), Rec.DocDate);
    q.setInt(QStringLiteral("_SHCODE"), Rec.ShCode);
    q.setInt(QStringLiteral("_PRICECODE"), Rec.PriceCode);
    // Bound as a date without a time, unlike DOC_DATE and PAY_DATE, which are bound as timestamps.
    q.setDate(QStringLiteral("_DELIV_DATE"), Rec.DelivDate);
    q.setInt(QStringLiteral("_STATUS"), Rec.Status);
    q.setText(QStringLiteral("_PRIM1"), Rec.Prim1.left(255));
    q.setText(QStringLiteral("_PRIM2"), Rec.Prim2.left(255));
    q.setText(QStringLiteral("_PRIM3"), Rec.Prim3.left(255));
    q.setInt(QStringLiteral("_SEK"), Rec.Sek);
    q.setInt(QStringLiteral("_DOC_N"), Rec.DocN);
    q.setInt(QStringLiteral("_PAYCODE"), Rec.PayCode);
    q.setTimestamp(QStringLiteral("_PAY_DATE"), Rec.PayDate);
    q.setInt(QStringLiteral("_FLAG_WORK"), Rec.FlagWork);
  });
}

// ID_Z ties the line to the ID of its SI_INV_Z row, and the order's sum and item list are found
// through it. Header and lines are committed by separate calls.
void TDmTrade::UpdateSIInvTl(const TRecInvTl& Rec) {
  writeCommit("UpdateSIInvTl", QuerySave, [&](fb::Query& q) {
    q.addLine(QStringLiteral("UPDATE OR INSERT INTO SI_INV_TL ( ID, ID_Z, CODE, KOL, CEN, PCEN, PROCSALE, FACT_KOL )"));
    q.addLine(QStringLiteral("VALUES ( :_ID, :_ID_Z, :_CODE, :_KOL, :_CEN, :_PCEN, :_PROCSALE, :_FACT_KOL ) "));
    q.addLine(QStringLiteral("MATCHING ( ID ) ;"));
    q.setInt(QStringLiteral("_ID"), Rec.ID);
    q.setInt(QStringLiteral("_ID_Z"), Rec.ID_Z);
    q.setInt(QStringLiteral("_CODE"), Rec.Code);
    q.setDouble(QStringLiteral("_KOL"), Rec.Kol);
    q.setDouble(QStringLiteral("_CEN"), Rec.Cen);
    q.setDouble(QStringLiteral("_PCEN"), Rec.PCen);
    q.setDouble(QStringLiteral("_PROCSALE"), Rec.ProcSale);
    q.setDouble(QStringLiteral("_FACT_KOL"), Rec.FactKol);
  });
}

bool TDmTrade::TestSIInv(int32_t IDServer, int32_t Sek) {
  return readValue("TestSIInv", QueryLoad10, false, [&](fb::Query& q) {
    q.addLine(QStringLiteral("SELECT * FROM SI_INV_Z "));
    q.addLine(QStringLiteral("WHERE (ID_SERVER = :_ID_SERVER)AND(SEK = :_SEK) "));
    q.setInt(QStringLiteral("_ID_SERVER"), IDServer);
    // Both values have to agree with the same stored order; a matching ID_SERVER with another SEK
    // counts as not found.
    q.setInt(QStringLiteral("_SEK"), Sek);
  }, [](fb::Query&) { return true; });
}

fb::Query* TDmTrade::SelectSIInvInfo() {
  return prepared("SelectSIInvInfo", QueryLoad10, [](fb::Query& q) {
    q.addLine(QStringLiteral("SELECT ID_SERVER, DELIV_DATE, STATUS, PRIM2 "));
    q.addLine(QStringLiteral("FROM SI_INV_Z z "));
    // The condition names its table by the alias z, so a query using it must declare SI_INV_Z
    // under that alias. On 31 March it keeps orders from 1 March on, and it sets no upper limit.
    q.addLine(kLast30Days);
  });
}

fb::Query* TDmTrade::SelectSIInv() {
  return prepared("SelectSIInv", QueryLoad10, [](fb::Query& q) {
    q.addLine(QStringLiteral("SELECT z.*, k.KLIENT_NAME, "));
    // Worked out from the ordered KOL, not FACT_KOL: lines of 2 at 10 and 1 at 5 give 25. An order
    // without lines gets NULL.
    q.addLine(QStringLiteral("(SELECT SUM(t.KOL*t.CEN) FROM SI_INV_TL t WHERE z.ID = t.ID_Z) AS INV_SUM, "));
    q.addLine(QStringLiteral("n.DOCS_CZG AS DOC_SUM "));
    q.addLine(QStringLiteral("FROM SI_INV_Z z "));
    // A code names a buyer among the counterparties only: a card of another
    // kind under the same code must not list the order twice.
    q.addLine(QStringLiteral("LEFT JOIN KLIENT k ON (k.KLIENT_KOD = z.CODE_KL)AND(k.KLIENT_TYPE_ID = 2) "));
    // DOC_SUM stays NULL while no NZ row carries the order's DOC_N, and the order is still listed.
    q.addLine(QStringLiteral("LEFT JOIN NZ n ON n.NZ_N = z.DOC_N "));
    q.addLine(kLast30Days);
    q.addLine(QStringLiteral("ORDER BY z.ID DESC"));
  });
}

fb::Query* TDmTrade::SelectSIInvItems(int32_t ID) {
  return prepared("SelectSIInvItems", QueryLoad10, [&](fb::Query& q) {
    q.addLine(QStringLiteral("SELECT t.*, g.NAME AS NAME "));
    // A line whose code has no goods card is kept, with a NULL name.
    q.addLine(QStringLiteral("FROM SI_INV_TL t LEFT JOIN SI_GOODS g ON g.CODE = t.CODE "));
    q.addLine(QStringLiteral("WHERE t.ID_Z = :_ID_Z "));
    q.setInt(QStringLiteral("_ID_Z"), ID);
  });
}

namespace {
// Chooses how a column is read from the query and how it is written as JSON, so it must suit the
// value wanted in the upload and not just the database type.
enum class DirectOrdersKind { Integer, Number, Text, Date };
struct Column {
  const char* name;
  DirectOrdersKind kind;
};

// The lists live in function statics, so the returned reference stays valid after the call. Names
// must equal the column names or aliases of the query that feeds the upload.
const std::vector<Column>& columnsOf(SIUpload k) {
  using K = DirectOrdersKind;
  static const std::vector<Column> groups{{"CODE", K::Integer}, {"NAME", K::Text}, {"FLAGDEL", K::Integer}};
  static const std::vector<Column> klients{
      {"CODE", K::Integer},     {"PARENTCODE", K::Integer}, {"TOKEN", K::Text},     {"PRICECODE", K::Integer},
      {"PRICENAME", K::Text},   {"SHCODE", K::Integer},     {"FLAGBLOCK", K::Integer}, {"FLAGDEL", K::Integer},
      {"LOCAL_NAME", K::Text},  {"DOLG", K::Number}};
  static const std::vector<Column> price{
      {"CODE", K::Integer},   {"PCEN", K::Number},     {"MIP", K::Number},    {"NAME", K::Text},
      {"GRCODE", K::Integer}, {"GRNAME", K::Text},     {"VIRTGRCODE", K::Integer}, {"TMCODE", K::Integer},
      {"FLAGUSE", K::Integer}, {"LONGINFO", K::Text},  {"KOL", K::Number},    {"FLAGCB", K::Integer},
      {"CONTROLBOX", K::Number}};
  static const std::vector<Column> invInfo{
      {"ID_SERVER", K::Integer}, {"DELIV_DATE", K::Date}, {"STATUS", K::Integer}, {"PRIM2", K::Text}};
  switch (k) {
    case SIUpload::Groups: return groups;
    case SIUpload::Klients: return klients;
    case SIUpload::Price: return price;
    // Breaks to the return after the switch, which gives every path a result.
    case SIUpload::InvInfo: break;
  }
  return invInfo;
}
}  // namespace

namespace {
// A column of an upload as its rows read it: its key as the rows write it
// and its place in the query's result, found once for all the rows.
struct Placed {
  QByteArray key;  // "\"NAME\":"
  DirectOrdersKind kind;
  // A place in the result, so the rows are read by number without a search by name for every cell.
  int at;
};

// The upload's columns in its query, in the order of their keys, the order
// in which a JSON object of Qt's writes them.
std::vector<Placed> placedColumns(const fb::Query& Q, SIUpload Kind_) {
  // Needs an open query, since the places are asked of its result.
  std::vector<Placed> out;
  for (const Column& c : columnsOf(Kind_)) {
    const QString name = QLatin1String(c.name);
    const int at = Q.columnIndex(name);
    // A missing column stops the upload with its name in the message, rather than sending rows
    // that lack a key.
    if (at < 0) throw fb::Error(QStringLiteral("Field \"%1\" not found.").arg(name));
    out.push_back({QByteArray("\"") + c.name + "\":", c.kind, at});
  }
  // Cuts the bare name out of the stored key: "NAME": with its quotes and colon has 7 characters,
  // so 4 are taken from position 1. The view points into the key and serves just for the
  // comparison.
  const auto name = [](const Placed& c) { return QByteArrayView(c.key).sliced(1, c.key.size() - 3); };
  // For the Groups upload the order becomes CODE, FLAGDEL, NAME. Each entry carries its kind and
  // place with it, so sorting does not upset the reading.
  std::sort(out.begin(), out.end(), [&](const Placed& a, const Placed& b) { return name(a) < name(b); });
  return out;
}

// A number as Qt's JSON writer writes it: a whole one within 2^53 as an
// integer, another the shortest text that reads back as it, none as null.
void appendNumber(QByteArray& out, double v) {
  // JSON has no form for infinity or NaN, so they have to be caught before the number is turned
  // into text.
  if (!std::isfinite(v)) {
    out += "null";
  } else if (v == std::trunc(v) && std::fabs(v) <= 9007199254740992.0) {
    // The limit tested above also keeps the cast within qint64's range. So 5.0 is written as 5 and
    // -0.0 as 0, while 0.1 goes to the branch below.
    out += QByteArray::number(static_cast<qint64>(v));
  } else {
    out += QByteArray::number(v, 'g', QLocale::FloatingPointShortest);
  }
}

// A text as a JSON string in UTF-8, with the escapes of Qt's writer: a
// quote, a backslash and the control characters, the commonest by letter.
// A text with a surrogate (never one decoded from a code page) is left to
// Qt's writer itself.
void appendText(QByteArray& out, const QString& s) {
  // The whole text is searched before anything is written, so handing it over leaves no
  // half-written string in out. Coding the two halves of a pair one by one would give invalid
  // UTF-8.
  for (QChar c : s)
    if (c.isSurrogate()) {
      const QByteArray one = QJsonDocument(QJsonArray{s}).toJson(QJsonDocument::Compact);
      // Wrapped in an array to get a valid document, the string comes back as ["..."]; dropping
      // the first and last characters removes the brackets and keeps the quotes.
      out += QByteArrayView(one).sliced(1, one.size() - 2);
      return;
    }
  out += '"';
  static constexpr char kHex[] = "0123456789abcdef";
  for (QChar qc : s) {
    const char16_t u = qc.unicode();
    // UTF-8 takes two bytes below 0x800 and three above. U+0416 becomes D0 96: 0xC0 | 0x10, then
    // 0x80 | 0x16. U+20AC becomes E2 82 AC. No four-byte form is needed, as surrogates have been
    // dealt with.
    if (u >= 0x80) {
      if (u < 0x800) {
        out += char(0xC0 | (u >> 6));
      } else {
        out += char(0xE0 | (u >> 12));
        out += char(0x80 | ((u >> 6) & 0x3F));
      }
      out += char(0x80 | (u & 0x3F));
    } else if (u >= 0x20 && u != u'"' && u != u'\\') {
      out += char(u);
    } else {
      // The backslash is common to all the escapes, so the cases add just what follows it.
      out += '\\';
      switch (u) {
        case u'"': out += '"'; break;
        case u'\\': out += '\\'; break;
        case 0x08: out += 'b'; break;
        case 0x0C: out += 'f'; break;
        case 0x0A: out += 'n'; break;
        case 0x0D: out += 'r'; break;
        case 0x09: out += 't'; break;
        default:
          out += "u00";
          out += kHex[u >> 4];
          out += kHex[u & 0xF];
      }
    }
  }
  out += '"';
}

// Writes the current row as one JSON object and does not move the query. The columns must have
// been placed in this same result.
void appendRow(QByteArray& out, const fb::Query& Q, const std::vector<Placed>& columns) {
  out += '{';
  for (size_t k = 0; k < columns.size(); ++k) {
    const Placed& c = columns[k];
    if (k) out += ',';
    out += c.key;
    switch (c.kind) {
      case DirectOrdersKind::Integer: out += QByteArray::number(static_cast<qint64>(Q.asInt64At(c.at))); break;
      case DirectOrdersKind::Number: appendNumber(out, Q.asDoubleAt(c.at)); break;
      case DirectOrdersKind::Text: appendText(out, Q.asTextAt(c.at)); break;
      case DirectOrdersKind::Date:
        // Tested before reading, so a missing date goes out as null and not as some calendar day.
        if (Q.isNullAt(c.at))
          out += "null";
        else
          appendText(out, toQDate(std::floor(Q.asDateTimeAt(c.at))).toString(QStringLiteral("yyyy-MM-dd")));
        break;
    }
  }
  out += '}';
}
}  // namespace

// Takes a prepared query, opens it, turns all its rows into one compact JSON array and closes it.
// Kind_ has to belong to the query given, as it decides which columns are looked up.
QByteArray SIRowsJson(fb::Query& Q, SIUpload Kind_) {
  QByteArray out("[");
  Q.open();
  // The rows are written as their text straight away, not as objects of
  // values first: tens of thousands of rows of a dozen columns each. The
  // columns are found in the result once, at the first row.
  std::vector<Placed> columns;
  // The first flag is cleared in the loop's step, so the comma is put before each later row and
  // none trails at the end. Without rows the body never runs and the result is [].
  for (bool first = true; !Q.eof(); Q.next(), first = false) {
    if (first) {
      // Done inside the loop, so an empty result is not checked for missing columns.
      columns = placedColumns(Q, Kind_);
    } else {
      out += ',';
    }
    appendRow(out, Q, columns);
  }
  Q.close(true);
  out += ']';
  return out;
}

}  // namespace lmw
