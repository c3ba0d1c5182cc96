#pragma once
// Pieces the report queries share: the column sets the document mappers
// read, and the conditions made of outside lists. Only parsed integers are
// written into SQL text; a list item that is not one stops the query.
#include <QString>
#include <QStringList>
#include <array>
#include <cstdint>

namespace lmw {

namespace fb {
class Query;
}

namespace repsql {

// Column sets, each name prefixed with the alias ("z.NZ_ID, z.NZ_CODE_TT").
QString nklFull(const char* alias = "z");  // 52 invoice header columns
QString nklSlim(const char* alias = "z");  // 12
QString prhFull(const char* alias = "z");  // 28 receipt (and revaluation act) header columns
QString vnkHead(const char* alias = "z");  // 22 transfer header columns
QString tlFull(const char* alias = "t");   // 59 line columns
QString tlSlim(const char* alias = "t");   // 51
QString totals(const char* alias = "z");   // DOCS_CEN, DOCS_SUM, DOCS_CZ, DOCS_CZG

// Codes 0..200 of a 26-byte set as "(3,17,120)"; empty for an empty set.
QString inList(const std::array<uint8_t, 26>& set);
// " AND ( ( t.NN = 7 ) OR ( t.NN = 9 ) )"; empty for no list or no items.
// Raises when an item is not an integer.
QString modelCondition(const QStringList* list);
// The denied-groups text ("4,9,120") re-written from its parsed integers;
// raises when an item is not one.
QString deniedGroups(const QString& text);
// A ";"-list wrapped in ";" on both sides, whole (no cut at 255).
QString wrapped(const QString& list);
// "(CAST(:PARAM AS VARCHAR(8191)) LIKE ('%;' || column || ';%'))": the
// column's value among the codes of a wrapped list bound as text.
QString inWrapped(const QString& column, const QString& param);

// "SELECT ", the header columns, ",", the rest of the list and the FROM
// line, each on a line of its own.
void selectFrom(fb::Query& q, const QString& head, const QString& rest, const QString& from);
// The fixed conditions of posted, complete, numbered documents over a header
// and its lines: "WHERE (z.<p>ID = t.ID)" and the three flags.
void addPosted(fb::Query& q, const char* prefix);

}  // namespace repsql
}  // namespace lmw
