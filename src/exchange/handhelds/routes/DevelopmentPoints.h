#pragma once
// Development points of the active client base: around the outlet of a
// route client, the outlets of type 1 within the radius (a square of
// d = R / 100000 degrees) where no client of a group with the same group
// tag (tag 2) has bought yet; their development clients (group 245) go on
// the route.
#include <QString>
#include <vector>

#include "base/dates/DateTime.h"
#include "model/exchange/RecTorgT.h"

namespace fb {
class Query;
}

namespace lmw::reps {

class RouteBook;

// An outlet row of the outlet table.
TRecTorgT OutletOfRow(const fb::Query& q);

// The uncovered outlets near the client's outlet, in the order found.
std::vector<TRecTorgT> DevelopmentSearch(int32_t codeKl, int radiusMetres);
// A radius text; anything but a number counts as 500.
int RadiusOf(const QString& text);

// Every route entry outside group 245 searched; the development clients
// above 1000 put on the route with status 8. The number written.
int AddDevelopmentPoints(RouteBook& route, int radiusMetres);
// "Список точек развития рядом с ..." for one route client; empty for a
// development point itself.
QString DevelopmentText(RouteBook& route, int row, int radiusMetres);

}  // namespace lmw::reps
