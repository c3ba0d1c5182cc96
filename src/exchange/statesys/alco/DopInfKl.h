#pragma once
// The twenty extra details of a client card (address parts, managers,
// contacts) kept in COMMON/"DopInfKl.db", table tab_info (id, f1..f20), for
// the state reports.
#include <QString>
#include <array>
#include <cstdint>

namespace lmw::lite {
class Db;
}

namespace lmw::alco {

using TDopInf = std::array<QString, 20>;

QString DopInfKlPath();
// Opens (creating) the file and the table; raises lite::Error.
void OpenDopInfKl(lite::Db& db);
// The row of the card; false when there is none.
bool ReadDopInfKl(lite::Db& db, int32_t id, TDopInf& out);
// Replaces the card's whole row; double quotes become blanks. Raises.
void SaveDopInfKl(lite::Db& db, int32_t id, const TDopInf& values);
// What a card without a row shows: its name, "643", "394000", "36".
TDopInf DopInfKlDefaults(const QString& name);
// The card's details for a report (each up to 255 characters); all empty
// when the file, the table or the row is missing, or on any error.
TDopInf LoadDopInfKl(int32_t id);

}  // namespace lmw::alco
