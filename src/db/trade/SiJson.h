#pragma once
// The rows the direct-orders server receives: one JSON object per row, keyed
// by the column names of the query. The server reads integers, numbers,
// strings and (in the order information only) dates as "yyyy-mm-dd"; each
// upload's columns and their kinds are fixed here, so a change of a query
// can not silently change what the server is sent.
#include <QByteArray>

namespace lmw {

namespace fb {
class Query;
}

// The prepared queries of SelectSIGr, SelectSIKlients, SelectSIPrice and
// SelectSIInvInfo.
enum class SIUpload { Groups, Klients, Price, InvInfo };

// Opens the prepared query, takes every row and closes it: the rows as a
// compact JSON array of one object a row, keyed by the columns' names in
// their order, as Qt's JSON writer writes them. A database error is raised
// to the caller.
QByteArray SIRowsJson(fb::Query& Q, SIUpload Kind);

}  // namespace lmw
