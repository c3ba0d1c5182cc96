#include "exchange/manufacturer_reports_c/FamilyCWindows.h"

namespace lmw::maker {

// The principals' rows (principal/): Промвелта and Ярвенский кондитер
// read the database only; Зелмарк-М builds in both modes.
namespace principal_rows {
using C = MakerControl;
std::vector<C> qpxControls() {
  return {{C::Edit, "Dir", "EdExpDir", "Папка для экспорта"},
          {C::Edit, "DayCount", "EdDayCount", "Количество дней", "20", true},
          {C::Edit, "ID", "EdID", "ID дистрибъютора", "", true},
          {C::Check, "NotOst", "CBoxNotOst", "не занружать остатки", "0", false, false, false, true},
          {C::Groups, "Grup", "CLBoxGr", "Только выбранные тов.группы"}};
}
std::vector<C> zqxControls() {
  return {{C::Edit, "Dir", "EdExpDir", "Папка для экспорта"},
          {C::Edit, "Server", "EdServer", "FTP сервер"},
          {C::Edit, "SDir", "EdSDir", "FTP папка"},
          {C::Edit, "User", "EdUser", "FTP пользователь"},
          {C::Edit, "Pass", "EdPass", "FTP пароль", "", false, true},
          {C::Groups, "Grup", "CLBoxGr", "Только выбранные тов.группы"}};
}
}  // namespace principal_rows

const std::vector<MakerWindowRow> kMakerWindowsC = {
    {"TFormRepSaleQPX", "Отчет о продажах (Промвелта)", false, "QPX.ini", "QPX", "QPX", false, {"QPX"}, nullptr,
     nullptr, false, false, false, true, MakerPeriod::Today, true, false, true, "XML", MakerSender::None,
     MakerSet::QPX, principal_rows::qpxControls()},
    {"TFormRepSaleYarven", "Отчет о продажах (Ярвенский кондитер)", false, "Yarven.ini", "Yarven", "Yarven", false,
     {"YARVEN"}, nullptr, nullptr, false, false, false, true, MakerPeriod::Today, true, false, true, "XML",
     MakerSender::None, MakerSet::Yarven, principal_rows::qpxControls()},
    {"TFormRepSaleZQX", "Отчет о продажах (Зелмарк-М)", false, "ZQX.ini", "ZQX", "ZQX", false, {"ZQX"}, nullptr,
     nullptr, false, false, false, true, MakerPeriod::Hours720, false, false, true, "text files", MakerSender::None,
     MakerSet::ZQX, principal_rows::zqxControls()},
};

const MakerWindowRow* FindMakerWindowC(const QString& className) {
  for (const MakerWindowRow& row : kMakerWindowsC)
    if (className == QLatin1String(row.className)) return &row;
  return nullptr;
}

}  // namespace lmw::maker
