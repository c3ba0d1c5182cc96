/*
 * Builds the text pieces that report queries are put together from. The column sets run a list of
 * names through one joiner that adds the alias, and the condition builders return text for the
 * caller to place. Lists from outside go one of two ways: parsed to integers and written into the
 * text, or wrapped in ";" and bound as a parameter. Only the last two functions touch a query, and
 * they just append lines, so binding stays with the caller.
 */
#include "db/reports/RepSql.h"

#include <stdexcept>

#include "platform/fb/Query.h"

namespace lmw::repsql {

namespace {

// Alias "z" with names A and B gives "z.A, z.B ". There is no comma after the last name, so a
// caller that goes on with more columns adds its own; the closing blank lets the next word follow
// directly.
QString prefixed(const char* alias, const QStringList& names) {
  const QString a = QString::fromLatin1(alias) + QLatin1Char('.');
  QStringList out;
  out.reserve(names.size());
  for (const QString& n : names) out << a + n;
  return out.join(QStringLiteral(", ")) + QLatin1Char(' ');
}

const QStringList& nklFullNames() {
  static const QStringList n = {
      "NZ_ID",       "NZ_CODE_TT",   "NZ_N_DAY",    "NZ_KOD",       "NZ_DOP_N",     "NZ_DAT",      "NZ_PL",
      "NZ_PRIM",     "NZ_DOP_NA",    "NZ_FW",       "NZ_FNAL",      "NZ_F1",        "NZ_F2",       "NZ_F3",
      "NZ_F4",       "NZ_FLAG5",     "NZ_CAR_CODE", "NZ_H",         "NZ_PROC",      "NZ_KURS",     "NZ_PROV",
      "NZ_OPER",     "NZ_S_TIME",    "NZ_PTIME",    "NZ_PRIM2",     "NZ_N",         "NZ_ORG_CODE", "NZ_ST_1",
      "NZ_ST_2",     "NZ_ST_3",      "NZ_TST_1",    "NZ_TST_2",     "NZ_TST_3",     "NZ_FPRINT",   "NZ_DOP_DAY_N",
      "NZ_DOP_SF_N", "NZ_SF_TIME",   "NZ_BOX_COUNT", "NZ_CAR_NOM",  "NZ_PPC_TIME",  "NZ_PRIM3",    "NZ_PPC_TIME2",
      "NZ_LASTOPER", "NZ_LASTWORK",  "NZ_LASTTIME", "NZ_STATUSR",   "NZ_DATR",      "NZ_STATUSD",  "NZ_ICAR1",
      "NZ_ICAR2",    "NZ_CELLCODE",  "NZ_LASTPRINTTIME"};
  return n;
}

const QStringList& tlFullNames() {
  static const QStringList n = {
      "ID",     "NAME8",  "VOL",    "DSERT",  "DT_R",     "NN",     "S",      "PST",    "KOL",      "KMP",
      "CEN",    "SUMM",   "CZ",     "CZG",    "CBUT",     "DT_PR",  "PNDS",   "PAKC",   "FBOX",     "SEK",
      "NAME3",  "NAME4",  "PNSP",   "KMP2",   "OPT",      "OPT2",   "OPT_N",  "OPT2_N", "PPNDS",    "PPAKC",
      "PPNSP",  "SN",     "SEK_N",  "PRV",    "ART1",     "ART2",   "ART3",   "SUB_GR", "TVUID",    "NAME5",
      "NAME6",  "NAME7",  "ORG_CODE", "SIZE_CODE", "COLOR_CODE", "OPT3", "OPT4", "OPT3_N", "OPT4_N", "MIN_KL",
      "DAT_REAL", "NAME", "NAME61", "NAME62", "MIP61",  "MIP62",  "VB",     "NAME51", "SNAC1_3"};
  return n;
}

// toInt also fails on a number outside 32 bits and on an item that is blank after trimming, so
// these throw too. One bad item rejects the whole list, and no shortened list reaches the SQL.
std::vector<int32_t> parseStrict(const QStringList& items, const char* what) {
  std::vector<int32_t> out;
  for (const QString& s : items) {
    bool ok = false;
    const int v = s.trimmed().toInt(&ok);
    if (!ok) throw std::runtime_error(std::string("not an integer in the ") + what);
    out.push_back(v);
  }
  return out;
}

}  // namespace

QString nklFull(const char* alias) { return prefixed(alias, nklFullNames()); }

QString nklSlim(const char* alias) {
  return prefixed(alias, {"NZ_ID", "NZ_CODE_TT", "NZ_KOD", "NZ_DAT", "NZ_F1", "NZ_F2", "NZ_F3", "NZ_F4", "NZ_FLAG5",
                          "NZ_H", "NZ_S_TIME", "NZ_N"});
}

QString prhFull(const char* alias) {
  return prefixed(alias, {"PZ_ID",       "PZ_K_P",      "PZ_DAT",      "PZ_PRIM",     "PZ_KURS_E",  "PZ_N_D",
                          "PZ_F1",       "PZ_F2",       "PZ_F3",       "PZ_FR",       "PZ_F5",      "PZ_S",
                          "PZ_H",        "PZ_PR_NSP",   "PZ_KURS",     "PZ_PROV",     "PZ_OPER",    "PZ_S_TIME",
                          "PZ_N",        "PZ_PR_TRANS", "PZ_ORG_CODE", "PZ_PTIME",    "PZ_DOP_SF_N", "PZ_SF_TIME",
                          "PZ_DOP_NK_N", "PZ_LASTOPER", "PZ_LASTWORK", "PZ_LASTTIME"});
}

QString vnkHead(const char* alias) {
  return prefixed(alias, {"VZ_ID",   "VZ_DAT",  "VZ_F1",   "VZ_F2",  "VZ_F3",     "VZ_FR",       "VZ_F5",  "VZ_PRIM",
                          "VZ_HI",   "VZ_HP",   "VZ_S",    "VZ_P",   "VZ_SUM2",   "VZ_PROC",     "VZ_KURS", "VZ_PROV",
                          "VZ_OPER", "VZ_S_TIME", "VZ_N",  "VZ_LASTOPER", "VZ_LASTWORK", "VZ_LASTTIME"});
}

QString tlFull(const char* alias) { return prefixed(alias, tlFullNames()); }

QString tlSlim(const char* alias) {
  // Names are compared whole, so NAME6 does not take NAME61 with it and each is listed. The order
  // of the full set is kept.
  static const QStringList dropped = {"PAKC", "FBOX", "NAME3", "NAME4", "PPAKC", "NAME6", "NAME61", "NAME62"};
  QStringList n;
  for (const QString& c : tlFullNames())
    if (!dropped.contains(c)) n << c;
  return prefixed(alias, n);
}

QString totals(const char* alias) {
  return prefixed(alias, {"DOCS_CEN", "DOCS_SUM", "DOCS_CZ", "DOCS_CZG"});
}

QString inList(const std::array<uint8_t, 26>& set) {
  QStringList parts;
  // Code k is bit k % 8 of byte k / 8: 17 is bit 1 of byte 2. The last seven of the 208 bits, 201
  // to 207, are not looked at.
  for (int k = 0; k <= 200; ++k)
    if ((set[k / 8] >> (k % 8)) & 1) parts << QString::number(k);
  // An empty IN list is not valid SQL, so callers test for the empty text and leave the condition
  // out.
  if (parts.isEmpty()) return {};
  return QLatin1Char('(') + parts.join(QLatin1Char(',')) + QLatin1Char(')');
}

QString modelCondition(const QStringList* list) {
  if (!list || list->isEmpty()) return {};
  const std::vector<int32_t> models = parseStrict(*list, "model list");
  QString s = QStringLiteral(" AND ( ");
  for (std::size_t i = 0; i < models.size(); ++i)
    s += QStringLiteral(" ( t.NN = %1 ) %2").arg(models[i]).arg(i + 1 < models.size() ? QStringLiteral("OR ") : QString());
  return s + QStringLiteral(" )");
}

QString deniedGroups(const QString& text) {
  QStringList out;
  // Empty parts are skipped, so "4,,9" gives "4,9", but a part made of blanks still throws.
  for (int32_t g : parseStrict(text.split(QLatin1Char(','), Qt::SkipEmptyParts), "denied goods groups"))
    out << QString::number(g);
  return out.join(QLatin1Char(','));
}

QString wrapped(const QString& list) { return QLatin1Char(';') + list + QLatin1Char(';'); }

QString inWrapped(const QString& column, const QString& param) {
  // With ";4;9;" bound, a column value of 9 makes the pattern "%;9;%" and matches, while 90 does
  // not. Without the outer ";" the first and last codes would never match.
  return QStringLiteral("(CAST(:%1 AS VARCHAR(8191)) LIKE ('%;' || %2 || ';%'))").arg(param, column);
}

void selectFrom(fb::Query& q, const QString& head, const QString& rest, const QString& from) {
  q.addLine(QStringLiteral("SELECT "));
  q.addLine(head + QLatin1Char(','));
  q.addLine(rest);
  q.addLine(from);
}

void addPosted(fb::Query& q, const char* p) {
  // Opens the WHERE, so conditions added later must start with AND. The tables must carry the
  // aliases z and t.
  q.addLine(QStringLiteral("WHERE (z.%1ID = t.ID)").arg(QLatin1String(p)));
  q.addLine(QStringLiteral(" AND (z.%1F1 = 1)").arg(QLatin1String(p)));
  q.addLine(QStringLiteral(" AND (z.%1F2 = 1)").arg(QLatin1String(p)));
  q.addLine(QStringLiteral(" AND (z.%1N > 0)").arg(QLatin1String(p)));
}

}  // namespace lmw::repsql
