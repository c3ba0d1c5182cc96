#include "exchange/manufacturer_reports_c/FamilyCWindows.h"

namespace lmw::maker {

namespace familyc_windows {
namespace {

using C = MakerControl;

C dirC() { return {C::Edit, "Dir", "EdExpDir", "Папка для экспорта"}; }
C groupsC() { return {C::Groups, "Grup", "CLBoxGr", "Только выбранные тов.группы"}; }
C editC(const char* key, const char* object, const char* label) { return {C::Edit, key, object, label}; }
C grupKlC() { return {C::Check, "GrupKl", "CBoxGrKl", "Группы клиентов вместо торговых представителей", "0"}; }

}  // namespace
}  // namespace familyc_windows

using namespace familyc_windows;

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
    // Marvik: 14 days before the end date; the settings wait for the button.
    {"TFormRepSaleMarvik", "Отчет о продажах (Марвик)", false, "Marvik.ini", "Marvik", "Marvik", false, {"MARVIK"},
     nullptr, nullptr, false, false, false, true, MakerPeriod::Today, true, true, true, "text files",
     MakerSender::None, MakerSet::Marvik,
     {dirC(), grupKlC(), {C::Edit, "SekretSh", "EdSekretSh", "Особый учетный счет"},
      {C::Edit, "OptGrup", "EdOptGrup", "Коды групп оптовых клиентов"},
      {C::Edit, "SpecKl", "EdSpecKl", "Коды особых клиентов (доп.цена 3)"},
      {C::Edit, "AsIsGrup", "EdAsIsGrup", "Коды групп клиентов без фильтрации"},
      {C::Check, "CBoxNotF", "CBoxNotF", "Отчет без фильтров", "1"}, groupsC()}},
    // Zovuved 2023: a row of the six-file writer (familyb/SixFileSet). Its
    // "FlagZip" has no control and is never written; the chain's mailbox is
    // the deployment's: empty here.
    {"TFormRepSaleYa2023", "Отчет о продажах (Zovuved, новый)", false, "YaIni2023.ini", "Ya", "Ya2023", false,
     {"YA2023"}, "1", nullptr, false, false, false, false, MakerPeriod::Today, true, true, false, "text files in zip",
     MakerSender::Mail, MakerSet::SixFile,
     {dirC(), grupKlC(), {C::Edit, "SendMail", "EdSendMail", "Отправлять отчет на e-mail", "", true},
      {C::Field, "FlagZip", "", "", "1", false, false, true}, groupsC()}},
    // Irvel: the database only; report code 2 keeps section "IrvelJV_2";
    // loaded on creation. No maker's mailbox is built in.
    {"TFormRepSaleNeonIrvel", "Отчет о продажах (Ирвел Фудс)", true, "Irvel.ini", "IrvelJV", "IrvelJV", true,
     {"IRVEL"}, nullptr, nullptr, false, true, false, false, MakerPeriod::Days45, false, true, true, "CSV",
     MakerSender::Mail, MakerSet::Irvel,
     {dirC(), editC("INN", "EdINN", "ИНН"), editC("Name", "EdName", "Наименование"), editC("Nom", "EdNom", "Номер"),
      editC("Adres", "EdAdres", "Адрес"), editC("Mail", "EdMail", "E-mail"),
      editC("SendMail", "EdSendMail", "Отправлять отчет на e-mail"), editC("OrgSet", "EdOrgSet", "Коды организаций"),
      {C::Check, "FlagNotOrg", "CBoxNotOrg", "кроме указанных организаций (выгружать остатки)", "0"}, groupsC()}},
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
