/*
 * Describes the report windows as data: each table row joins a window's identity, settings file,
 * default period and sender with the set it writes and the list of its controls. Small helpers
 * build the controls that several rows repeat, and a row that needs other defaults or flags spells
 * the control out. The set value is what the run and sending code switch on, and for six-file rows
 * the class name also selects the variant, so a new row needs its counterpart there. Initialisers
 * are positional: a flag put one place off still compiles but changes another property.
 */
#include "exchange/makers/familyb/FamilyBWindows.h"

namespace lmw::maker {

namespace familyb_windows {
namespace {

using C = MakerControl;

// Mercury does not use this helper: its folder entry has the same key, object and label but sets
// an extra flag that stays at its default here. A change to the label or key has to be made in
// both places.
C dir() { return {C::Edit, "Dir", "EdExpDir", "Папка для экспорта"}; }
// The Dadez row is the one without this control, as it picks goods by trade marks instead. Writers
// see the choice as the run's group set, which they test for each card or document line. Its place
// in a row's list differs: last in many windows, first in Mercury and Xvm.
C groups() { return {C::Groups, "Grup", "CLBoxGr", "Только выбранные тов.группы"}; }
// Off by default, as the text "0". The six-file rows all carry it, three of them through denvar(),
// and so does Scvk.
C grupKl() { return {C::Check, "GrupKl", "CBoxGrKl", "Группы клиентов вместо торговых представителей", "0"}; }
// A setting with no control: object and label are empty, so the key is the only thing that
// identifies it. Dropping it from a row would take the key out of that window's settings list
// without any visible change in the window.
C local() { return {C::Field, "LocalBaseName", "", ""}; }

// Sets the first four fields and leaves the rest at their defaults. Edits that need a default text
// or a flag, such as the passwords or the day count of 45, are therefore written out in full in
// their rows.
C edit(const char* key, const char* object, const char* label) { return {C::Edit, key, object, label}; }
// Shared by Orbinar and the two windows built with neon(). Norvel writes its own entry with the
// same key because it sets one more flag. The six-file sending reads this key and sends nothing
// when the value is blank, so the key must stay the same in both entries.
C sendMail() { return {C::Edit, "SendMail", "EdSendMail", "Отправлять отчет на e-mail"}; }

// The distributor's details of the Ловерья and Фолнари sets.
std::vector<C> neon(std::vector<C> more) {
  // Seven controls common to both windows come first, in the order listed. The keys are what the
  // settings are looked up by, while the labels are only shown, so a label can be reworded freely
  // but a renamed key no longer finds the value stored under the old one.
  std::vector<C> c = {dir(),
                      edit("INN", "EdINN", "ИНН"),
                      edit("Name", "EdName", "Наименование"),
                      edit("Nom", "EdNom", "Номер"),
                      edit("Adres", "EdAdres", "Адрес"),
                      edit("Mail", "EdMail", "E-mail"),
                      sendMail()};
  // The window's own controls go between the shared details and the group list. Ловерья adds one
  // and ends with nine controls, Фолнари adds two and ends with ten. An empty list is fine and
  // gives eight.
  c.insert(c.end(), more.begin(), more.end());
  // Added after the window's own controls so that the group list stays last however many of them
  // there are.
  c.push_back(groups());
  return c;
}

// The Denvar settings: the folder, the suffix kept in the file, the check box.
std::vector<C> denvar() { return {dir(), local(), grupKl(), groups()}; }

}  // namespace
}  // namespace familyb_windows

using namespace familyb_windows;

// Norvel's default recipient is the manufacturer's and is set at
// installation: empty here. Its "FlagZip" has no control and is never
// written: only an edit of the file switches to separate files.
const std::vector<MakerWindowRow> kMakerWindowsB = {
    {"TFormRepSaleDenvar", "Отчет о продажах (DenvarGroup)", false, "Denvaring.ini", "Denvaring", "Denvaring", false,
     {"DENVARGROUP"}, "1", nullptr, true, false, false, true, MakerPeriod::Today, true, true, false, "text files",
     MakerSender::None, MakerSet::SixFile, denvar()},
    {"TFormRepSaleQJV", "Отчет о продажах (Brevik and Tolmar)", false, "QJV.ini", "QJV", "QJV", false, {"BREVIK"},
     "1", nullptr, true, false, false, false, MakerPeriod::Today, true, true, false, "text files", MakerSender::None,
     MakerSet::SixFile, denvar()},
    {"TFormRepSaleNorvelNew", "Отчет о продажах (НОРВЕЛ)", false, "NorvNew.ini", "Norvel", "4114", false, {"NORVEL"},
     "1", nullptr, false, false, false, false, MakerPeriod::Today, true, true, false, "text files in zip",
     MakerSender::Mail, MakerSet::SixFile,
     {dir(), grupKl(), {C::Edit, "SendMail", "EdSendMail", "Отправлять отчет на e-mail", "", true},
      {C::Field, "FlagZip", "", "", "1", false, false, true}, groups()}},
    {"TFormRepSaleKvarnel", "Отчет о продажах (Кварнель)", false, "Kvarnel.ini", "Kvarnel", "Kvarnel", false,
     {"KVARNEL"}, "1", nullptr, false, false, false, true, MakerPeriod::Today, true, true, true, "text files",
     MakerSender::None, MakerSet::SixFile,
     {dir(), grupKl(), {C::Edit, "DayCount", "EdDayCount", "Количество дней", "45", true}, groups()}},
    {"TFormRepSaleHalbrin2015", "Отчет о продажах (Halbrin 2015)", false, "Halbrin2015.ini", "Hbn2015", "QJV", false,
     {"HALBRIN"}, "1", nullptr, true, false, false, false, MakerPeriod::Today, true, true, false, "text files",
     MakerSender::None, MakerSet::SixFile, denvar()},
    {"TFormRepSaleDevidudi", "Отчет о продажах (Zovuved)", false, "Devidudi.ini", "Devidudi", "Devidudi", false, {},
     nullptr, nullptr, true, false, false, true, MakerPeriod::Today, true, true, false, "text sheets",
     MakerSender::None, MakerSet::Devidudi, {dir(), local(), groups()}},
    {"TFormRepSaleVodalis", "Отчет о продажах (Vodalis)", false, "Vodalis.ini", "VQD", "Vodalis", false, {"VQD"},
     nullptr, nullptr, false, false, false, true, MakerPeriod::Days45, false, true, true, "CSV", MakerSender::None,
     MakerSet::Vodalis,
     {dir(), {C::Edit, "Code", "EdCode", "Код"}, {C::Edit, "Login", "EdLogin", "Логин"},
      {C::Edit, "Pass", "EdPass", "Пароль", "", false, true}, {C::Edit, "Adres", "EdAdres", "Адрес сайта"},
      {C::Pairs, "Replace", "ValEdit", "Замена ТП"}, groups()}},
    // No maker's mailbox is built in: the recipients are the operator's.
    {"TFormRepSaleNeon", "Отчет о продажах (Ловерья)", false, "Neon.ini", "Neon", "Neon", true, {"NEON"}, nullptr,
     nullptr, false, false, false, false, MakerPeriod::Days10, false, true, true, "CSV", MakerSender::Mail,
     MakerSet::Neon, neon({edit("NotKl", "EdNotKl", "Кроме клиентов")})},
    {"TFormRepSaleNeonFolnari", "Отчет о продажах (Фолнари)", true, "Neon.ini", "NeonFolnari", "NeonFolnari", true,
     {"FLN", "FLN2"}, nullptr, nullptr, false, true, false, true, MakerPeriod::Days20, false, true, true, "CSV",
     MakerSender::Mail, MakerSet::Folnari,
     neon({edit("OrgSet", "EdOrgSet", "Коды организаций"),
           {C::Check, "FlagNotOrg", "CBoxNotOrg", "кроме указанных организаций (выгружать остатки)", "0"}})},
    {"TFormRepSaleDadez", "Отчет о продажах (Dadez)", false, "Dadez.ini", "Dadez", "Dadez", false,
     {"DADEZ1", "DADEZ7", "DADEZ30"}, nullptr, nullptr, false, false, true, true, MakerPeriod::Yesterday, false, true,
     true, "CSV upload", MakerSender::Http, MakerSet::Dadez,
     {dir(), edit("Server", "EdServer", "Сервер отчета"), {C::Edit, "Key", "EdKey", "Ключ доступа", "", false, true},
      {C::Check, "FlagSend", "CBoxSend", "Отправить отчет на сервер", "1"},
      {C::Lines, "NameTM", "MemoTM", "Торговые марки"},
      {C::Choice, "Vid", "ComBoxVid", "Вид отчета", "день|неделя|месяц", false, false, false, true},
      {C::Check, "Replace", "CBoxReplace", "Заменить отчет на сервере", "0", false, false, false, true}}},
    {"TFormRepSaleOrbinar", "Отчет о продажах (Орбинар)", false, "Orbinar.ini", "Orbinar", "Orbinar", false,
     {"ORBINAR"}, nullptr, nullptr, false, false, false, true, MakerPeriod::Today, true, true, true, "XML in zip",
     MakerSender::Mail, MakerSet::Orbinar,
     {dir(), sendMail(), edit("Name", "EdName", "Наименование"), edit("Nom", "EdNom", "Номер"), groups()}},
    {"TFormRepSaleZorvin", "Отчет о продажах (Зорвин)", false, "Zrv.ini", "Zrv", "Zrv", false, {"ZORVIN"}, nullptr,
     nullptr, true, false, false, false, MakerPeriod::Hours1080, false, true, true, "XML", MakerSender::None,
     MakerSet::Zorvin, {dir(), local(), groups()}},
    // The distributor's name and tax number in the document's "Partner" are
    // the operator's: empty until set.
    {"TFormRepSaleScvk", "Отчет о продажах (ЩВК)", false, "Scv.ini", "Scv", "Scv", false, {"NAKLNET"}, nullptr,
     nullptr, true, false, false, true, MakerPeriod::Days45, false, true, false, "CSV and XML", MakerSender::None,
     MakerSet::Scvk,
     {dir(), local(), grupKl(),
      {C::Check, "Delim", "CBoxDelim", "Разделитель целой и дробной части запятая.", "0"},
      {C::Edit, "CodeF", "EdCodeF", "Код филиала", "", true},
      {C::Edit, "PartnerName", "EdPartnerName", "Наименование дистрибьютора", "", true},
      {C::Edit, "PartnerINN", "EdPartnerINN", "ИНН дистрибьютора", "", true}, groups()}},
    // The document carries the fixed sender code: "SenderId" is only kept.
    {"TFormRepSaleTXW", "Отчет о продажах (Торвинэкс)", false, "TXW.ini", "TXW", "TXW", false, {}, nullptr, nullptr,
     true, false, false, false, MakerPeriod::Days14, false, true, false, "XML", MakerSender::None, MakerSet::Txw,
     {dir(), local(), {C::Edit, "SenderId", "EdSenderId", " ID отправителя", "", true},
      {C::Edit, "SenderName", "EdSenderName", "Наименование отправителя", "", true}, groups()}},
    {"TFormRepSalePelmax", "Отчет о продажах (Пелмакс)", false, "Pelm.ini", "Pelmax", "PX", false, {}, nullptr,
     nullptr, false, false, true, false, MakerPeriod::Keep, false, true, true, "DBF", MakerSender::None,
     MakerSet::Pelmax, {dir(), edit("InfSys", "EdInfSys", "Наименование дистрибьютора"), groups()}},
    {"TFormRepSaleMercury", "Отчет о продажах (Меркурий)", false, "Mercury.ini", "Mercury", "Mr", false, {},
     nullptr, nullptr, false, false, true, true, MakerPeriod::Today, false, true, true, "text, grid and DBF",
     MakerSender::None, MakerSet::Mercury,
     {groups(), {C::Edit, "Dir", "EdExpDir", "Папка для экспорта", "", true},
      {C::Edit, "INN", "EdINN", "ИННКПП", "", true}}},
    {"TFormRepSaleHalbrin", "Отчет о продажах (Halbrin)", false, "Halbrin.ini", "Halbrin", "Halbrin", false, {},
     nullptr, nullptr, false, false, true, true, MakerPeriod::Today, false, true, true, "text and grid",
     MakerSender::None, MakerSet::Halbrin, {groups()}},
    {"TFormRepSaleXvm", "Отчет о продажах (Тулмен)", false, "Xvm.ini", "Xvm", "RA", false, {}, nullptr, nullptr,
     false, false, false, false, MakerPeriod::Keep, false, true, false, "text and grid", MakerSender::None,
     MakerSet::Xvm,
     {groups(), {C::Choice, "Mg", "ComBoxMg", "Менеджер (продавец)", "@managers", false, false, false, true},
      {C::Choice, "Vid", "ComBoxV", "Вид отчета", "количество|суммы", false, false, false, true}}},
    // Its group choice is the one the stock statement of the same brewery shows.
    {"TFormRepSaleViro01", "Отчет о продажах (Зарнецкий)", false, "ViroRep.ini", "Viro", "P1", false, {}, nullptr,
     nullptr, false, false, true, true, MakerPeriod::Today, false, true, true, "grid", MakerSender::None,
     MakerSet::Viro01, {groups()}},
};

// The pointer leads into the constant table, so it stays valid while the program runs and the
// caller must not delete it. The table is filled during static initialisation, so a call from
// another source file's static initialiser could come before it is ready.
const MakerWindowRow* FindMakerWindowB(const QString& className) {
  // The whole name must match, with case. A prefix test would confuse "TFormRepSaleHalbrin" with
  // "TFormRepSaleHalbrin2015", and "TFormRepSaleNeon" with "TFormRepSaleNeonFolnari". Names in the
  // table are distinct, so row order does not affect the result.
  for (const MakerWindowRow& r : kMakerWindowsB)
    if (className == QLatin1String(r.className)) return &r;
  // An unknown name is an ordinary outcome here, not an error, so callers have to test for null
  // before using the row.
  return nullptr;
}

}  // namespace lmw::maker
