#pragma once
// The rows the direct-orders server receives: one JSON object per row, keyed
// by the column names of the query. The server reads integers, numbers,
// strings and (in the order information only) dates as "yyyy-mm-dd"; each
// upload's columns and their kinds are fixed here, so a change of a query
// can not silently change what the server is sent.
#include <QJsonArray>
#include <QJsonObject>

namespace lmw {

namespace fb {
class Query;
}

// The prepared queries of SelectSIGr, SelectSIKlients, SelectSIPrice and
// SelectSIInvInfo.
enum class SIUpload { Groups, Klients, Price, InvInfo };

// The current row of an open query of that upload.
QJsonObject SIRowToJson(const fb::Query& Q, SIUpload Kind);
// Opens the prepared query, takes every row and closes it; a database error
// is raised to the caller.
QJsonArray SIRowsToJson(fb::Query& Q, SIUpload Kind);

}  // namespace lmw
