#pragma once
// The client panel of the routes window: client groups named with their two
// tags, and the clients of a group (or all) found by a part of the name.
#include <QString>
#include <utility>
#include <vector>

namespace lmw::reps {

struct PanelClient {
  int32_t Code = 0, Group = 0;
  QString Name;
};

// "tag1.tag2.name / code /" for every group with a name, by text.
std::vector<std::pair<QString, int32_t>> RouteGroupItems();
// By name, then code; every client kept.
std::vector<PanelClient> PanelClients(bool full, int32_t group, const QString& find);
// The client's card: code, name, address, group code and group name.
QString ClientCard(int32_t code);

}  // namespace lmw::reps
