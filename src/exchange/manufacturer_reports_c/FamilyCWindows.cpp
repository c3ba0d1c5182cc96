#include "exchange/manufacturer_reports_c/FamilyCWindows.h"

namespace lmw::maker {

const std::vector<MakerWindowRow> kMakerWindowsC = {
};

const MakerWindowRow* FindMakerWindowC(const QString& className) {
  for (const MakerWindowRow& row : kMakerWindowsC)
    if (className == QLatin1String(row.className)) return &row;
  return nullptr;
}

}  // namespace lmw::maker
