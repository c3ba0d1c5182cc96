#pragma once
// The outlets (trade points) with their linked clients, the trade
// districts (list kind 20 of the database; defaults in memory in the data
// folder), the address register's search and the geocoder's coordinates.
#include <QString>
#include <array>
#include <optional>
#include <vector>

#include "exchange/handhelds/routes/ClientPanel.h"
#include "model/exchange/RecTorgT.h"
#include "store/records/RecordsGoods.h"

namespace lmw::net {
class HttpClient;
}

namespace lmw::reps {

// ---- trade districts ----
using DistrictList = std::array<TGrupName, 200>;
// The list as the start made it: read from the database, or the defaults
// "торговый округ N" with only the first active.
DistrictList& TradeDistricts();
void LoadDistrictList(bool fromDatabase);
DistrictList DefaultDistricts();
bool SaveDistrictList(const DistrictList& l);
// An inactive entry becomes active with its own number, an active one -1.
void ToggleDistrict(TGrupName& e, int number);

// ---- outlets ----
struct OutletFilter {
  int type = -1, district = -1, group = -1, manager = -1;
  QString find;
};
// By name, every outlet kept; an outlet without a name always passes the
// search.
std::vector<TRecTorgT> LoadOutlets(const OutletFilter& f);
// A new outlet "Новая торговая точка"; its id comes from the table.
void AddOutlet();
void SaveOutlet(const TRecTorgT& r);
void DeleteOutlet(int32_t id);
// A typed coordinate with a point or a comma; none for anything else.
std::optional<double> TypedCoordinate(const QString& text);
// The buyers linked to an outlet, by name.
std::vector<PanelClient> OutletLinks(int32_t id);
// Links the clients above 1000; the number linked.
int LinkClients(int32_t id, const std::vector<int32_t>& codes);
void UnlinkClient(int32_t id, int32_t code);

// ---- geocoder ----
// "mob.ini" [Geocoder] "Server": the geocoder's https host (empty: not set).
QString GeocoderHost();
// The query: the address, ", д." house, ", корп." building (when given).
QString GeocoderQuery(const QString& adres, const QString& bild, const QString& subBild);
struct GeoAnswer {
  bool ok = false;    // a position was found
  QString lat, lon;   // as the answer holds them
  QString error;      // the transport's or server's error
};
// GET host + "/1.x/?geocode=" + the query in UTF-8, the certificate checked;
// the answer kept as "RespGPS.xml" in the temporary folder and its first
// GeoObjectCollection/featureMember/GeoObject/Point/pos read.
GeoAnswer RequestGPS(net::HttpClient& http, const QString& host, const QString& query);
GeoAnswer ReadGeocoderAnswer(const QByteArray& xml);

// ---- address register ----
// The full names of the objects whose name holds the text (more than two
// characters); caseSensitive asks the database for the text as typed.
QStringList FindAddresses(const QString& text, bool caseSensitive);
QString FullAdrName(const QString& aoguid);

}  // namespace lmw::reps
