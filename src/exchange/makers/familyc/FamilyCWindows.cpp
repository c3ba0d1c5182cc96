#include "exchange/makers/familyc/FamilyCWindows.h"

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

// The principals' rows (principals/): Промвелта and Ярвенский кондитер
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

namespace {
using C = MakerControl;
// A switch of the page that the settings do not keep.
C box(const char* name, const char* label) { return {C::Check, name, name, label, "", false, false, false, true}; }
}  // namespace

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
    // The universal report: settings loaded on show; its switches start
    // cleared at each opening (the regular-report job drives them too).
    {"TFormRepSaleK2", "Отчет о продажах (универсальный)", false, "Kvirt.ini", "Kvirt", "K2", false, {}, nullptr,
     nullptr, false, false, true, true, MakerPeriod::Today, false, true, true, "text, tables and DBF",
     MakerSender::None, MakerSet::K2,
     {{C::Groups, "Grup", "CLBoxGr", "", ""}, box("CBoxCen12", "Замена цен продажи (12)"),
      box("CBoxUC", "Замена цен продажи (уч.цена)"), {C::Edit, "ControlCen", "EdControlCen", "", ""},
      box("CBoxUseMg", "Использовать менеджера из карточки клиента (при наличии)"),
      box("CBoxShort", "Краткая форма отчета"), box("CBoxCluster", "Использовать товарные группы и кластеры"),
      box("CBoxOneDat", "Замена дат на первое число месяца"), box("CBoxOborot", "Кроме покупателей с оборотом меньше"),
      {C::Edit, "EdOborot", "EdOborot", "", "", false, false, false, true},
      box("CBoxLargon", "Дополнительные коды Ларгон"), box("CBoxMP", "Количество в МП")}},
    {"TFormRepSaleTessor", "Отчет о продажах (Tessor)", false, "Tessor.ini", "Tessor", "Tsr", false, {}, nullptr,
     nullptr, false, false, true, true, MakerPeriod::Today, false, true, true, "text and table", MakerSender::None,
     MakerSet::Tessor,
     {{C::Groups, "Grup", "CLBoxGr", "", ""}, {C::Edit, "CodeF", "EdCodeF", "Коды филиалов", "", true},
      box("CBoxFirst", "Использовать первую группу клиентов"),
      {C::Edit, "EdDopProc", "EdDopProc", "Доп.цены (% наценки)", "0", false, false, false, true}}},
    // Filvan's window has no settings of its own: the base's conditions only.
    {"TFormRepSaleFilvan", "Отчет о продажах (Фильван)", false, "Filvan.ini", "Filvan", "Fvn", false, {}, nullptr,
     nullptr, false, false, false, false, MakerPeriod::Keep, false, true, false, "text and table",
     MakerSender::None, MakerSet::Filvan, {}},
    // Norvel's settings buttons are hidden: the group choice lives with the
    // window; the supplier is chosen anew after each showing.
    {"TFormRepNorvel", "Отчет о продажах (Норвел)", false, "Norvel.ini", "Norvel", "NV", false, {}, nullptr,
     nullptr, false, false, false, false, MakerPeriod::Keep, false, true, false, "text and table",
     MakerSender::None, MakerSet::NorvelSale,
     {{C::Groups, "Grup", "CLBoxGr", "", ""}, box("CBoxSelKl", "Только товары выбранного поставщика"),
      {C::Edit, "KodPst", "EdKodPst", "", "-1", false, false, false, true}}},
};

const MakerWindowRow* FindMakerWindowC(const QString& className) {
  for (const MakerWindowRow& row : kMakerWindowsC)
    if (className == QLatin1String(row.className)) return &row;
  return nullptr;
}

}  // namespace lmw::maker
