#pragma once
// The notice board: short notices administrators leave for every
// workstation, one 521-byte record each in "InfoDesk.dat" of the COMMON
// folder, in the order they were added.
#include <QString>
#include <QStringList>
#include <vector>

#include "base/dates/DateTime.h"
#include "store/records/RecordFields.h"

namespace lmw::shell {

struct TInfoDeskRec : StoreRecord<521> {
  LMW_F64(Dat, setDat, 0)
  LMW_U8(Flag, setFlag, 8)
  LMW_STR(Mes, setMes, 9, 255)
  LMW_STR(Mes2, setMes2, 265, 255)
};
static_assert(sizeof(TInfoDeskRec) == 521 && 265 + 256 == TInfoDeskRec::kSize);

QString InfoDeskPath();  // COMMON\InfoDesk.dat

// Every notice in file order; reading stops silently at the first error.
std::vector<TInfoDeskRec> LoadInfoDesk(const QString& path);
// The stored text of a new notice: each line followed by one blank, cut to
// 255 characters.
QString InfoDeskText(const QStringList& lines);
// Appends a notice dated Now. Several workstations may add at once: the
// record is appended under a short lock of the file, so each stays whole.
void AddInfoDesk(const QString& path, const QString& text, TDateTime now);

// Whole days between a notice and now.
int InfoDeskAgeDays(TDateTime dat, TDateTime now);
// A header is red up to 5 days of age.
bool InfoDeskIsFresh(TDateTime dat, TDateTime now);
// The board opened at start closes at once when the newest notice (0: none)
// is more than 7 days old.
bool InfoDeskClosesAtStart(TDateTime lastDat, TDateTime now);

}  // namespace lmw::shell
