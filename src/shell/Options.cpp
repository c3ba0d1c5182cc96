/*
 * Describes the settings dialogs as data and moves values between their fields and globals(). Two
 * page lists are built once, each entry tying a control name and caption to a Globals member or a
 * pair of code list functions, with a type, a fallback value and flags. To fill a page, a dialog
 * uses the OptShow functions; to accept it, OptTextValid tells whether the text parses and the
 * OptTake functions store the value. The stored member's type decides how a value is converted, so
 * the tables and these functions must be changed together. Nothing here writes the settings to
 * disk.
 */
#include "shell/Options.h"

#include <cmath>

#include "base/Globals.h"
#include "base/text/StrUtils.h"
#include "common/CodeSets.h"
#include "model/clients/KlientLookup.h"
#include "platform/fs/Path.h"
#include "platform/sys/SecretBox.h"

namespace lmw::shell {

namespace {

using OptionsG = Globals;

// Every member named, so that no entry leaves one to chance.
OptEntry entry(const char* group, const char* caption, const char* name, cfg::Field f, OptType type = OptType::Check,
               double invalid = 0, unsigned flags = 0) {
  // The values are matched to OptEntry's members by position, so a member added or moved there
  // must be added or moved here too. The last three stay empty at this point; idx fills the items
  // and the offset, num and real fill beside.
  return {group, QString::fromUtf8(caption), name, std::move(f), type, invalid, flags, {}, 0, nullptr};
}

// A check box over a bool member. It takes the defaults of entry: type Check, no fallback value
// and no flags, because a check box has no text that could fail to parse.
OptEntry chk(const char* group, const char* caption, const char* name, bool OptionsG::*f) {
  return entry(group, caption, name, f);
}
// A whole number field. The invalid argument is the value OptTakeText stores when the text is no
// whole number or breaks a range flag, so it must itself be acceptable for the setting.
OptEntry num(const char* group, const char* caption, const char* name, int32_t OptionsG::*f, double invalid,
             unsigned flags = 0, const char* beside = nullptr) {
  // FocusBack is added for each whole number field, whatever flags the caller gives. The fields
  // built by real get it only where the table asks for it.
  OptEntry e = entry(group, caption, name, f, OptType::Int, invalid, flags | FocusBack);
  // Names the check box the field belongs to, by that entry's control name: ColorTime, for
  // example, names UseColorTime. Renaming a check box therefore means changing the beside of its
  // fields as well.
  e.beside = beside;
  return e;
}
// A field for a number with a fraction. Its fallback works as in num, except that KeepOnInvalid
// makes OptTakeText leave the old value instead of storing the fallback.
OptEntry real(const char* group, const char* caption, const char* name, double OptionsG::*f, double invalid,
              unsigned flags = 0, const char* beside = nullptr) {
  OptEntry e = entry(group, caption, name, f, OptType::Real, invalid, flags);
  e.beside = beside;
  return e;
}
// A text field has no fallback: OptTextValid accepts any text for it, and OptTakeText limits what
// is stored to 255 characters.
OptEntry txt(const char* group, const char* caption, const char* name, QString OptionsG::*f, unsigned flags = 0) {
  return entry(group, caption, name, f, OptType::Text, 0, flags);
}
// A choice from a fixed list, stored as a number: the row counted from 0 plus the offset. With
// offset 1 the first row is stored as 1, and OptShowIndex subtracts the offset again to find the
// row.
OptEntry idx(const char* group, const char* caption, const char* name, int32_t OptionsG::*f, QStringList items,
             int offset = 0) {
  OptEntry e = entry(group, caption, name, f, OptType::Index);
  e.items = std::move(items);
  e.indexOffset = offset;
  return e;
}
// A list of codes has no single Globals member behind it. The entry holds two functions instead,
// one that takes the typed text and one that gives the text to show.
OptEntry codes(const char* group, const char* caption, const char* name, void (*from)(const QString&),
               QString (*to)()) {
  return entry(group, caption, name, cfg::CodeList{from, to}, OptType::Codes);
}
// The position of an item is what gets stored, so the order of these lists is part of the saved
// settings. New items belong at the end; one inserted earlier would change the meaning of values
// already saved.
QStringList L(std::initializer_list<const char*> items) {
  QStringList out;
  for (const char* s : items) out << QString::fromUtf8(s);
  return out;
}

const char* const kDocs = "Интерфейс первичных документов";
// Shared by two check boxes and left open at the end: the caption of the number field beside each
// one, days or percent, completes the sentence.
const char* const kTime = "Выделять цветом товары со сроком реализации менее ";

// Builds the pages of the ordinary settings. The control names are the keys of FindOptEntry, which
// returns the first match, so a name must not occur twice in one list. Entries that share a group
// text belong under one heading, and an empty group text means no heading.
std::vector<OptPage> buildOptions() {
  std::vector<OptPage> p;
  // The control names do not tell where a value goes: the field captioned "КПП" is called
  // EditGorod and is kept in FirmGorod. Follow the member pointer, not the name, when looking for
  // a value's use.
  p.push_back({"SheetRkv", QStringLiteral("Реквизиты организации"),
               {txt("", "Наименование", "EditName", &OptionsG::FirmName), txt("", "Адрес", "EditAdres", &OptionsG::FirmAdress),
                txt("", "Телефон", "EditTel", &OptionsG::FirmTelefon), txt("", "КПП", "EditGorod", &OptionsG::FirmGorod),
                txt("", "Банк", "EditBank", &OptionsG::FirmBank), txt("", "Расчетный счет", "EditRs", &OptionsG::FirmRS),
                txt("", "Кор.счет", "EditKrs", &OptionsG::FirmRKS), txt("", "БИК", "EditBik", &OptionsG::FirmBIK),
                txt("", "ИНН", "EditInn", &OptionsG::FirmINN), txt("", "*", "EditKod01", &OptionsG::FirmOKKod01),
                txt("", "*", "EditKod02", &OptionsG::FirmOKKod02)}});
  // Each colour check box is followed by the number it needs. Text that is no number gives 10 for
  // the days, 25 for the percentage of the term, and 0 and 100 for the two ends of the markup
  // range, so an emptied pair falls back to the range 0 to 100.
  OptPage docs{"SheetDoc", QStringLiteral("Интерфейс документов"),
               {chk(kDocs, "Наличие товара на уч.счете получателя", "VideoKolShP", &OptionsG::VideoKolShP),
                chk(kDocs, "Дробная часть МП в основных единицах", "UseMPDiv", &OptionsG::UseMPDiv),
                chk(kDocs, "Пересчет остатков по дате документа", "UseBazaTemp", &OptionsG::UseBazaTemp),
                chk(kDocs, "Выбор кол-ва в МП", "UseDefMP", &OptionsG::UseDefMP),
                chk(kDocs, "Остаток с учетом расхода", "VideoMinusOst", &OptionsG::VideoMinusOst),
                chk(kDocs, "Визуальный сигнал ошибки", "MesError", &OptionsG::FlagMesError),
                idx(kDocs, "Перевод указателя", "IndShift", &OptionsG::IndShift,
                    L({"нет", "колонка влево", "колонка вправо", "строка вниз", "строка вверх"})),
                chk(kDocs, "Показывать долг покупателя", "UseInfoDolg", &OptionsG::UseInfoDolg),
                chk(kDocs, kTime, "UseColorTime", &OptionsG::UseColorTime),
                num(kDocs, "дней", "ColorTime", &OptionsG::ColorTime, 10, 0, "UseColorTime"),
                chk(kDocs, kTime, "UseColorTimeProc", &OptionsG::UseColorTimeProc),
                num(kDocs, "процентов", "ColorTimeProc", &OptionsG::ColorTimeProc, 25, 0, "UseColorTimeProc"),
                chk(kDocs, "Выделять цветом товары с пропущенным сроком реализации", "UseColorTimeEnd",
                    &OptionsG::UseColorTimeEnd),
                chk(kDocs, "Выделять цветом принаценке вне диапазона (%) от", "UseColorProc", &OptionsG::UseColorProc),
                num(kDocs, "", "ColorProcMin", &OptionsG::ColorProcMin, 0, 0, "UseColorProc"),
                num(kDocs, "до", "ColorProcMax", &OptionsG::ColorProcMax, 100, 0, "UseColorProc"),
                chk(kDocs, "Показывать наименования товарных групп", "VideoGrupName", &OptionsG::OptVideoGrupName),
                chk(kDocs, "Доп. колонки в приход. наклад.", "AddCol", &OptionsG::AddCol),
                chk(kDocs, "Показывать цены на уч.счете получателя", "VideoCP", &OptionsG::VideoCP),
                chk(kDocs, "Пересчет цен при выборе в МП", "UseCenMP", &OptionsG::UseCenMP),
                chk(kDocs, "Показывать коды производителя", "CodePr", &OptionsG::OptCodePr),
                chk(kDocs, "Голосовые сообщения", "MesSAPI", &OptionsG::MesSAPI),
                chk(kDocs, "Использовать организацию из карточки клиента", "UseOrg", &OptionsG::UseOrg),
                chk(kDocs, "Сортировка организаций по алфавиту в списке выбора", "UseSortOrg", &OptionsG::UseSortOrg)}};
  p.push_back(std::move(docs));
  // The common tax rate is the one number on this page that keeps its old value when the text does
  // not parse; the days of reservation fall back to 3. The three code lists go through their own
  // conversion functions and are not bound to a member here.
  p.push_back({"SheetPolitic", QStringLiteral("Учетная политика"),
               {chk("Разделение товаров", "По поставщикам", "DivPost", &OptionsG::DivPost),
                chk("Разделение товаров", "По дате реализации", "DivDateReal", &OptionsG::DivDateReal),
                chk("Разделение товаров", "По дате прихода", "DivDate", &OptionsG::DivDate),
                chk("Разделение товаров", "По размеру", "DivSC", &OptionsG::OptDivSC),
                chk("Контроль", "Учетных цен и наценки", "CONTROL", &OptionsG::FlagControl),
                chk("Контроль", "Отрицательного количества", "ControlKol", &OptionsG::ControlKol),
                chk("Контроль", "Наценки при продаже", "ControlNac", &OptionsG::ControlNac),
                chk("Контроль", "не применять в приходных накладных ", "NotControlKol", &OptionsG::NotControlKol),
                chk("Контроль", "Контроль отрицательного кол-ва в правах пользователя", "ControlKolUser",
                    &OptionsG::ControlKolUser),
                codes("Контроль", "Секции без контроля кол-ва и дат прихода", "SetSekNCK", SetSekNCKFromStr,
                      SetSekNCKToStr),
                chk("Резервирование", "Блокировать резерв", "ControlRez", &OptionsG::ControlRez),
                chk("Резервирование", "Использовать на", "VideoRez", &OptionsG::VideoRez),
                num("Резервирование", "банковских дней", "DayOfRez", &OptionsG::DayOfRez, 3, 0, "VideoRez"),
                chk("Резервирование", "Показывать отчет", "InfoRez", &OptionsG::InfoRez),
                chk("Налоги", "Использовать общий НДС", "FComNDS", &OptionsG::FComNDS),
                real("Налоги", "%", "NDS", &OptionsG::ComNDS, 0, KeepOnInvalid, "FComNDS"),
                codes("Налоги", "Типы док-тов со счет-фактурой", "SetSF", SetSFFromStr, SetSFToStr),
                codes("Налоги", "Организации со счет-фактурой", "SetOrgSF", SetOrgSFFromStr, SetOrgSFToStr)}});
  const char* const srv = "Сервис";
  const char* const fine = "Штрафные санкции";
  // The autosave interval carries NonNeg, so both "abc" and "-5" are stored as 0. The daily fine
  // is shown with one decimal because of Decimals1, a flag that shapes the shown text and is not
  // consulted when the value is taken.
  p.push_back({"SheetMisc", QStringLiteral("Разное"),
               {chk(srv, "Минимизация количества строк в списке для выбора", "MinRow", &OptionsG::MinRow),
                chk(srv, "Автоматическая операция по складу при записи", "AUTO", &OptionsG::FlagAuto),
                chk(srv, "Автоматическая запись документов через", "AutoSave", &OptionsG::AutoSave),
                num(srv, "секунд", "IntAutoSave", &OptionsG::IntAutoSave, 0, NonNeg, "AutoSave"),
                chk(srv, "\"Экономное\" округление при скидках", "Econom", &OptionsG::FlagEconom),
                chk(srv, "\"Суперэкономное\" округление", "SuperEconom", &OptionsG::FlagSuperEconom),
                chk(srv, "Запись оплаты при продаже", "AutoBl", &OptionsG::AutoBl),
                chk(srv, "Вопрос на запись оплаты", "AutoBQ", &OptionsG::AutoBQ),
                chk(srv, "Запись оплаты при печати расходной накладной", "PrintPlata", &OptionsG::PrintPlata),
                chk(srv, "Запись оплаты накладных за наличный расчет", "AutoBlAsFlag", &OptionsG::AutoBlAsFlag),
                chk(srv, "\"Прыгающие\" поля ввода", "Jamp", &OptionsG::Jamp),
                chk(srv, "Запрет \"листать\" документы", "NotPage", &OptionsG::NotPage),
                chk(srv, "Присваивать штрих-коды вместе с кодами", "AutoBarCode", &OptionsG::FlagAutoBarCode),
                real(fine, "Процент за день просрочки", "ProcFine", &OptionsG::ProcFine, 0, Decimals1 | FocusBack),
                num(fine, "Код получателя", "KodFine", &OptionsG::KodFine, 0),
                txt(fine, "Бланк счет-фактуры", "FileOfSF", &OptionsG::FileOfSF),
                num(fine, "Размер обложки, мм (Ш*B)", "WAlbom", &OptionsG::WAlbom, 0),
                num(fine, "*", "HAlbom", &OptionsG::HAlbom, 0)}});
  const char* const sec = "Безопасность";
  // The check boxes for blocking by days each have a number beside them that becomes 0 when its
  // text does not parse. Names such as PROTECT and VideoS are matched exactly, capitals included,
  // so their spelling must stay as it is.
  p.push_back({"SheetSystem", QStringLiteral("Система"),
               {txt("", "Надпись в главном окне", "MainCaption", &OptionsG::MainCaption),
                chk("", "Полная блокировка предыдущего месяца", "FullBlock", &OptionsG::FullBlock),
                chk("", "Полная блокировка документов через", "DayBlock", &OptionsG::DayBlock),
                num("", "дней", "BlockDay", &OptionsG::BlockDay, 0, 0, "DayBlock"),
                chk("", "Не применять полную блокировку документов к администраторам", "BlockAdmin", &OptionsG::BlockAdmin),
                chk("", "Блокировка будущих дат через", "FutDayBlock", &OptionsG::FutDayBlock),
                num("", "дней", "BlockFutDay", &OptionsG::BlockFutDay, 0, 0, "FutDayBlock"),
                chk("", "Полная блокировка операций с деньгами через", "DayBlockMoney", &OptionsG::DayBlockMoney),
                num("", "дней", "BlockDayMoney", &OptionsG::BlockDayMoney, 0, 0, "DayBlockMoney"),
                chk("", "Не применять полную блокировку операций с деньгами к администраторам", "BlockAdminMoney",
                    &OptionsG::BlockAdminMoney),
                chk(sec, "Вход в программу по паролю", "PROTECT", &OptionsG::FlagProtect),
                chk(sec, "Разделение пользователей", "VideoS", &OptionsG::FlagVideoS),
                chk(sec, "Разделение клиентской базы", "ProtectKl", &OptionsG::ProtectKl),
                chk("Сеть и КПК", "Работа в сети", "NetWork", &OptionsG::FlagNetWork),
                chk("Сеть и КПК", "Работа с КПК", "WorkPPC", &OptionsG::WorkPPC),
                chk("Сеть и КПК", "Использование предварительной блокировки", "UsePreBlock", &OptionsG::FlagUsePreBlock),
                chk("Резервное копирование", "Резервное копирование каждый день", "CopyEveryDay", &OptionsG::CopyEveryDay),
                num("Резервное копирование", "Удалять копии старше (дней)", "DelCopyInt", &OptionsG::DelCopyInt, 0),
                txt("Резервное копирование", "Папка для копий", "DirCopyEveryDay", &OptionsG::DirCopyEveryDay),
                chk("Резервное копирование", "Не делать копию на этом рабочем месте", "CopyEveryDayNot",
                    &OptionsG::CopyEveryDayNot)}});
  // The check boxes DayCopy and DayCopyNot are entries of their own, separate from CopyEveryDay
  // and CopyEveryDayNot on the system page, and are bound to other members.
  p.push_back({"SheetDirs", QStringLiteral("Папки"),
               {chk("Копия базы данных", "Делать копию каждый день (для всех рабочих мест)", "DayCopy", &OptionsG::DayCopy),
                chk("Копия базы данных", "Не делать копию на этом рабочем месте", "DayCopyNot", &OptionsG::DayCopyNot)}});
  const char* const sale = "Скидки";
  const char* const sort = "Сортировка";
  const char* const ch = "Дополнительные характеристики товаров";
  const char* const other = "Прочие возможности";
  // The caption of UseMip2 given here is fixed, while UseMip2Caption works out a wording from two
  // other settings. The largest discount is shown with one decimal, and text that is no number
  // makes it 0.
  p.push_back({"SheetExtra", QStringLiteral("Дополнительные возможности"),
               {chk(sale, "По сумме накладной", "UseSysSale", &OptionsG::UseSysSale),
                chk(sale, "Система скидок по клиентам", "UseKlSale", &OptionsG::UseKlSale),
                chk(sale, "Накопительная система", "UseSysSaleBank", &OptionsG::UseSysSaleBank),
                chk(sale, "Скидки только на мин. партии", "SaleMP", &OptionsG::SaleMP),
                chk(sale, "Система наценок на зак.цену для клиентов", "UseKlNac", &OptionsG::UseKlNac),
                codes(sale, "Скидки по сумме только для групп", "SetSaleGr", SetSaleGrFromStr, SetSaleGrToStr),
                real(sale, "Макс.скидка(%)", "MaxSaleProc", &OptionsG::MaxSaleProc, 0, Decimals1),
                chk(sort, "По номерам", "UseSortN", &OptionsG::UseSortN),
                chk(sort, "По товарным группам", "UseSortGrup", &OptionsG::UseSortGrup),
                chk(sort, "По товарным группам в документах", "UseSortGrupDoc", &OptionsG::UseSortGrupDoc),
                chk(sort, "По секциям в документах", "UseSortSek", &OptionsG::UseSortSek),
                chk(sort, "По кодам производителя", "UseSpecSort", &OptionsG::UseSpecSort),
                chk(sort, "По порядку выбора в документах", "UseSortReal", &OptionsG::UseSortReal),
                chk(ch, "Cекции", "UseSek", &OptionsG::UseSek), chk(ch, "Вес единицы", "UseMip2", &OptionsG::UseMip2),
                chk(ch, "Универсальные коды", "UseMD", &OptionsG::UseMD), chk(ch, "Товарные группы", "DivGrup", &OptionsG::DivGrup),
                chk(ch, "Коды товаров", "UseCode", &OptionsG::UseCode), chk(ch, "Даты реализации", "VideoDate", &OptionsG::VideoDate),
                chk(other, "Информационная таблица", "UseInfoTab", &OptionsG::FlagUseInfoTab),
                chk(other, "Доска объявлений", "InfoDesk", &OptionsG::InfoDesk),
                chk(other, "Информация о скидках", "InfoSale", &OptionsG::OptInfoSale),
                chk(other, "Дополнительные поля в карточке товара", "DopInfoTov", &OptionsG::DopInfoTov)}});
  const char* const def = "Коды учетных счетов и клиентов";
  // The fallbacks agree with the range flags: 1001 and 1002 lie in the range TestKlCode admits,
  // 100 is the upper end of Account100, and 0 is the lower end of AccountKS. For the
  // EmptyBelowZero fields -1 stands for no value: it is shown as blank, and a blank field, being
  // no number, is stored as -1 again.
  p.push_back({"SheetDefault", QStringLiteral("Значения по умолчанию"),
               {num(def, "Код покупателя в расходной накладной", "DefKodPl", &OptionsG::DefKodPl, 1001, Strict | ClientCode),
                num(def, "Учетный счет кассы", "DefShMoney", &OptionsG::DefShMoney, 100, Strict | Account100),
                chk(def, "показывать в информации", "Video100", &OptionsG::Video100),
                num(def, "Учетный счет основного склада", "DefShSkl", &OptionsG::DefShSkl, 0, Strict | AccountKS),
                num(def, "Учетный счет второго склада", "DefShSkl2", &OptionsG::DefShSkl2, 0, Strict | AccountKS),
                num(def, "Код поставщика в приходной накладной", "DefKodPst", &OptionsG::DefKodPst, 1002, Strict | ClientCode),
                txt(def, "Денежные учетные счета", "SetMoney", &OptionsG::MoneyKSList),
                num(def, "Код группы удаленных клиентов", "KodDelGrK", &OptionsG::KodDelGrK, -1, EmptyBelowZero),
                num(def, "Код организации", "DefOrgCode", &OptionsG::DefOrgCode, -1, EmptyBelowZero),
                num(def, "Учетный плановой счет кассы", "DefShMoneyPlan", &OptionsG::DefShMoneyPlan, -1, EmptyBelowZero),
                real("Характеристики нового товара", "Ставка НДС", "DefNDS", &OptionsG::DefNDS, 0, Strict),
                txt("Характеристики нового товара", "Страна происхождения", "DefName3", &OptionsG::DefName3)}});
  const char* const fonts = "Шрифты и бумага";
  const char* const prn = "Дополнительные возможности при печати";
  // PrintLand is a bool, but idx accepts only a pointer to an int32_t member. The entry is
  // therefore made with a null pointer, and the real field is put in before the entry goes into
  // the page.
  OptEntry land = idx(fonts, "Ориентация бумаги", "PrintLand", nullptr, L({"портрет", "альбом"}));
  land.field = &OptionsG::PrintLand;
  // Tells OptShowIndex and OptTakeIndex to treat the row as a bool: row 0, portrait, is false and
  // row 1, landscape, is true. This replaces the flags, which idx leaves at 0.
  land.flags = BoolIndex;
  // land is copied into the page here, so its field and flags have to be complete by this point.
  // The number of lines in a sheet belongs to the check box StandartPrint and becomes 0 when its
  // text does not parse.
  p.push_back({"SheetPrint", QStringLiteral("Печать"),
               {land, chk(prn, "Включить доп.возможности", "StandartPrint", &OptionsG::StandartPrint),
                num(prn, "Кол-во строк в листе", "StCount", &OptionsG::StCount, 0, 0, "StandartPrint"),
                chk("", "Вопрос перед печатью", "PrintQ", &OptionsG::PrintQ),
                chk("", "Автоматическая печать накладных при записи", "AutoPrint", &OptionsG::AutoPrint),
                chk("", "Запрет печати не проведенных документов", "StopPrint", &OptionsG::StopPrint),
                chk("", "Запрет печати не записанных документов", "StopPrint2", &OptionsG::StopPrint2),
                chk("", "Печать бланка накладной", "AutoPrintBlank", &OptionsG::AutoPrintBlank),
                chk("", "Отметка о печати", "PrintFlag", &OptionsG::PrintFlag),
                chk("", "Организация из документа", "OrgOfDoc", &OptionsG::OrgOfDoc)}});
  const char* const bd = "Блокировки в документах";
  const char* const bk = "Блокировки по клиентам";
  const char* const wr = "Предупреждения";
  // Most limits here come as a pair: the check box carries the whole caption, and the number after
  // it has an empty one. The numbers in these pairs are NonNeg with fallback 0, so "-3" is stored
  // as 0 and not as a negative limit.
  p.push_back(
      {"SheetBlock", QStringLiteral("Блокировки и запреты"),
       {chk(bd, "Запрет редактирования неотмененных  документов", "StopEdit", &OptionsG::StopEdit),
        chk(bd, "Блокировка старых документов", "BlockOldDate", &OptionsG::BlockOldDate),
        chk(bd, "Блокировка дробного количества и неполных МП", "BlockDK", &OptionsG::BlockDK),
        chk(bd, "Запрет измения продажных цен", "BlockRC", &OptionsG::BlockRC),
        chk(bd, "Блокировка старых операций с деньгами", "BlockOldDateM", &OptionsG::BlockOldDateM),
        chk(bk, "При долге больше чем", "BlockSaleSum", &OptionsG::BlockSaleSum),
        num(bk, "", "MaxDolg", &OptionsG::MaxDolg, 0, NonNeg, "BlockSaleSum"),
        chk(bk, "При долге более (дней)", "BlockSaleDays", &OptionsG::BlockSaleDays),
        num(bk, "", "MaxDays", &OptionsG::MaxDays, 0, NonNeg, "BlockSaleDays"),
        chk(bk, "При долге более (накладных)", "BlockSaleDoc", &OptionsG::BlockSaleDoc),
        num(bk, "", "MaxDoc", &OptionsG::MaxDoc, 0, NonNeg, "BlockSaleDoc"),
        chk(bk, "При не оплате накладной более (дней)", "FBlockDocDay", &OptionsG::FBlockDocDay),
        num(bk, "", "BlockDocDay", &OptionsG::BlockDocDay, 0, NonNeg, "FBlockDocDay"),
        chk(bk, "При задержке оплаты, если не указано, то (дней)", "BlockOldDolg", &OptionsG::BlockOldDolg),
        num(bk, "", "DefDayCred", &OptionsG::DefDayCred, 0, NonNeg, "BlockOldDolg"),
        chk(bk, "\"Мягкая\" блокировка", "SoftBlock", &OptionsG::SoftBlock),
        chk(bk, "Блокировка по дате договора", "BlockDD", &OptionsG::BlockDD),
        chk(bk, "Блокировка по дню развоза", "BlockDayR", &OptionsG::BlockDayR),
        chk(wr, "Продажа с наценкой менее (%)", "FWarnProc", &OptionsG::FWarnProc),
        real(wr, "", "WarnProc", &OptionsG::WarnProc, 0, NonNeg | Decimals1 | FocusBack, "FWarnProc"),
        chk(wr, "Продажа со скидкой более (%)", "FWarnProcSale", &OptionsG::FWarnProcSale),
        real(wr, "", "WarnProcSale", &OptionsG::WarnProcSale, 0, NonNeg | Decimals1 | FocusBack, "FWarnProcSale")}});
  const char* const pc = "Принтер чеков";
  const char* const fr = "Фискальный регистратор ФЗ-54";
  // The register model and the tax system are stored as plain row numbers, 0 to 4 and 0 to 5. The
  // rate for advances has offset 1, so its six rows are stored as 1 to 6: choosing the third row
  // stores 3. The host is trimmed both when shown and when taken.
  p.push_back(
      {"SheetKKM", QStringLiteral("ККМ"),
       {chk(pc, "Использовать принтер чеков", "UsePrintC", &OptionsG::UsePrintC),
        chk(pc, "Записывать оплату без вопроса", "SaveMoneyNQ", &OptionsG::SaveMoneyNQ),
        idx(fr, "Модель регистратора", "ModelFR", &OptionsG::ModelFR,
            L({"(нет)", "Штрих-М", "Атол (вер.8)", "Атол Web (вер.10)", "Атол (вер.10)"})),
        txt(fr, "Адрес", "HostFR", &OptionsG::HostFR, Trim), chk(fr, "Web API 2.0", "UseAtol_web_2", &OptionsG::UseAtol_web_2),
        chk(fr, "Автоматическая печать чека", "AutoPrintCheck", &OptionsG::AutoPrintCheck),
        chk(fr, "Использовать протокол ФФД 1.05", "UseAtol_v3", &OptionsG::UseAtol_v3),
        chk(fr, "Использовать признак БЕЗ НАЛОГА для НДС 0%", "UseAtol_tax_4", &OptionsG::UseAtol_tax_4),
        chk(fr, "Округлять цены и суммы до копеек", "UseAtol_round", &OptionsG::UseAtol_round),
        chk(fr, "Расчет НДС в драйвере фискального регистратора", "UseAtol_not_nds", &OptionsG::UseAtol_not_nds),
        chk(fr, "Передавать информацию о системе налогообложения", "UseAtolTaxSys", &OptionsG::UseAtolTaxSys),
        idx(fr, "", "TaxSysIndex", &OptionsG::TaxSysIndex,
            L({"Общая", "Упрощенная Доход", "Упрощенная Доход минус Расход", "Единый налог на вмененный доход",
               "Единый сельскохозяйственный налог", "Патентная система налогообложения"})),
        chk(fr, "Использовать чеки аванса и кредита", "UseAvans", &OptionsG::UseAvans),
        idx(fr, "Ставка НДС для аванса и кредита", "CodeAvansNDS", &OptionsG::CodeAvansNDS,
            L({"НДС 0%", "НДС 10%", "НДС 20%", "НДС не облагается", "НДС расч. 10/110", "НДС расч. 20/120"}), 1)}});
  const char* const std = "Показывать в стандартном печатном виде документов";
  // Both digit counts fall back to 2 when the text does not parse. The control name DigKol is tied
  // to the member DigitsKol, so a search for the name alone does not lead to the places that read
  // the value.
  p.push_back({"SheetInterface", QStringLiteral("Интерфейс"),
               {num("", "Знаков после запятой в цене", "DigCen", &OptionsG::DigCen, 2),
                num("", "Знаков после запятой в количестве", "DigKol", &OptionsG::DigitsKol, 2),
                txt("", "Денежная единица", "StRub", &OptionsG::StRub), txt("", "*", "StKop", &OptionsG::StKop),
                chk("", "Выделять цветом группы клиентов", "ColorKlGr", &OptionsG::ColorKlGr),
                chk(std, "Минимальные партии", "PRINTMP", &OptionsG::FlagPrintMP),
                chk(std, "Примечания(сертификаты)", "PRINTCOM", &OptionsG::FlagPrintCom),
                chk(std, "Время печати и записи", "TIME", &OptionsG::FlagTime),
                chk(std, "Даты реализации", "DocDatR", &OptionsG::DocDatR),
                txt("", "Внешний редактор", "ExtEditName", &OptionsG::ExtEditName)}});
  const char* const mail = "Почтовый сервер";
  const char* const ftp = "FTP сервер";
  const char* const disc = "Сервер дисконтных карт";
  // The two passwords carry Sealed: OptShowText opens them for display, and OptTakeText compares
  // the typed text with the opened one before it replaces anything. The mail port is a text field,
  // so no number check applies to it. The shop code and the cloud server are trimmed.
  p.push_back({"SheetInternet", QStringLiteral("Интернет"),
               {txt(mail, "Сервер SMTP", "MailSMTP", &OptionsG::MailSMTP), txt(mail, "Порт", "MailPort", &OptionsG::MailPort),
                txt(mail, "Пользователь", "MailUser", &OptionsG::MailUser), txt(mail, "Пароль", "MailPas", &OptionsG::MailPas, Masked | Sealed),
                txt(mail, "Обратный адрес", "MailAdres", &OptionsG::MailAdres),
                txt(ftp, "Сервер FTP", "FTPServer", &OptionsG::FTPServer), txt(ftp, "Пользователь", "FTPUser", &OptionsG::FTPUser),
                txt(ftp, "Пароль", "FTPPas", &OptionsG::FTPPas, Masked | Sealed), txt(ftp, "Папка", "FTPDir", &OptionsG::FTPDir),
                chk(ftp, "Использовать пассивный режим", "FTPPassive", &OptionsG::FTPPassive),
                txt(disc, "Сервер", "DiscountServer", &OptionsG::DiscountServer),
                txt(disc, "Резервный сервер", "DiscountServerR", &OptionsG::DiscountServerR),
                txt(disc, "Код магазина", "ShopCode", &OptionsG::DiscountShopCode, Trim),
                txt("Облако", "Сервер", "HubServer", &OptionsG::HubServer, Trim)}});
  return p;
}

// Builds the pages of the feature switches. The loop at the end overwrites beside in each entry,
// also where num has set it, and leaves it only for DopControlSh; a new number field with a check
// box beside it needs its own case there. The names are compared as strings, not as pointers.
std::vector<OptPage> buildSpec() {
  const char* const inc = "Не совместимые параметры";
  const char* const nv = "Параметры не для всех версий";
  std::vector<OptPage> p;
  // The first group's heading says that its switches do not go together, but the table only labels
  // them: OptTakeBool sets one member and does not clear the others. UseFastOpt and UseUkrPr also
  // steer which windows InspDocTarget gives for an incoming invoice.
  p.push_back({"SheetModific", QStringLiteral("Модификации"),
               {chk(inc, "Дополнительные цены", "VideoAddCen", &OptionsG::VideoAddCen),
                chk(inc, "Стандартная наценка", "VideoSN", &OptionsG::VideoSN),
                chk(inc, "Максимальный процент скидки", "UseMaxSale", &OptionsG::FlagUseMaxSale),
                chk(inc, "Оптовые цены", "UseOptCen", &OptionsG::UseOptCen),
                chk(inc, "Дополнительные налоги", "UseDopNal", &OptionsG::UseDopNal),
                chk(inc, "Оптовая форма накладной", "UseFastOpt", &OptionsG::FlagUseFastOpt),
                chk(inc, "Накладная дополнительной формы", "OptNkl", &OptionsG::OptNkl),
                chk(inc, "Накладная с наличным расчетом", "UseNal", &OptionsG::UseNal),
                chk(inc, "Доп.цены с процентами", "UseVarCen", &OptionsG::FlagUseVarCen),
                chk(inc, "Валютная форма накладной", "UseNkVal", &OptionsG::UseNkVal),
                chk(inc, "Игровые автоматы", "UseNaklAG", &OptionsG::UseNaklAG),
                chk(inc, "Накладная с наличным расчетом (4)", "UseNal4", &OptionsG::UseNal4),
                chk(inc, "Разбивка оплаты", "UseDivA", &OptionsG::UseDivA),
                chk(inc, "Украинский приход", "UseUkrPr", &OptionsG::FlagUseUkrPr),
                chk(inc, "Сетевой маркетинг", "UseMLM", &OptionsG::UseMLM),
                chk(nv, "Использование % скидки", "PROC", &OptionsG::FlagProc),
                chk(nv, "Накладная на реализацию", "NReal", &OptionsG::NReal),
                chk(nv, "Сортировка по датам реализации", "UseSortDatReal", &OptionsG::UseSortDatReal),
                chk(nv, "Матрица", "UseMatr", &OptionsG::UseMatr),
                chk(nv, "Цены по умолчанию во внутр. накл.", "UseDefCen", &OptionsG::UseDefCen)}});
  // The ordinary settings also have a page named SheetExtra, so a page name identifies a page only
  // together with its list. Of the two digit counts, the one for acceptance acts falls back to 5
  // and the one for minimum lots to 2.
  p.push_back({"SheetExtra", QStringLiteral("Дополнительные возможности"),
               {chk("", "Импорт/экспорт документов", "UseWeb", &OptionsG::UseWeb),
                chk("", "Журнал плановых операций с деньгами", "UseFut", &OptionsG::UseFut),
                chk("", "Экспорт в 1С", "UseWeb1C", &OptionsG::UseWeb1C),
                chk("", "Расходные накладные по калькуляции", "UseNklFood", &OptionsG::UseNklFood),
                chk("", "Приемо-сдаточные акты", "UseWork", &OptionsG::UseWork),
                chk("", "Инспектор действий", "UseInsp", &OptionsG::UseInsp),
                chk("", "Жесткий инспектор действий", "UseInspHard", &OptionsG::UseInspHard),
                chk("", "Заказы", "UseZakaz", &OptionsG::UseZakaz), chk("", "Книги покупок и продаж", "UseBook", &OptionsG::UseBook),
                chk("", "Дерево клиентов", "UseTreeK", &OptionsG::UseTreeK),
                chk("", "Срок хранения (код производителя)", "Keep", &OptionsG::Keep),
                chk("", "Печать типа документа", "StPrint3T", &OptionsG::StPrint3T),
                chk("", "Отчеты FIFO", "RepFIFO", &OptionsG::RepFIFO),
                chk("", "Одна цена (зак.цен.=учет.цена.)", "FOneCen", &OptionsG::FOneCen),
                chk("", "Реклама", "Public", &OptionsG::Public),
                chk("", "Стандартная печать (тип 2)", "StPrint2", &OptionsG::StPrint2),
                chk("", "Стандартная печать в три колонки", "StPrint3", &OptionsG::StPrint3),
                chk("", "Стандартная печать (тип 4)", "StPrint4", &OptionsG::StPrint4),
                chk("", "Специальная сортировка", "SpecSort", &OptionsG::FlagSpecSort),
                chk("", "Разделение пользователей в отчетах", "UserRep", &OptionsG::UserRep),
                chk("", "Расходные накладные (комплектация)", "UseComplect", &OptionsG::OptUseComplect),
                num("", "Кол-во знаков после запятой в ПСА", "WDigit", &OptionsG::DigitsWeight, 5),
                num("", "Кол-во знаков после запятой в МП", "MPDigit", &OptionsG::MPDigit, 2),
                codes("", "Секции с максимальным приоритером", "SetPrvSek", SetPrvSekFromStr, SetPrvSekToStr),
                txt("", "Бланк уведомления", "FileSend", &OptionsG::FileSend)}});
  // DopControlSh uses -2 as its value for an empty field: EmptyBelowZero shows it as blank, and a
  // blank text does not parse and gives -2 again. The type of fine falls back to 3.
  p.push_back({"SheetVal", QStringLiteral("Валюта, тара, бух,цены, разное"),
               {chk("", "Валютный курс", "UseVal", &OptionsG::FlagUseVal), chk("", "Валютный курс 2", "UseVal2", &OptionsG::FlagUseVal2),
                chk("", "Основная валюта - рубль", "UseRub", &OptionsG::UseRub),
                chk("", "Использование тары", "VideoBox", &OptionsG::VideoBox),
                chk("", "Индивидуальная тара с ценой", "VideoBut", &OptionsG::VideoBut),
                chk("", "Использование бух. цен", "UseBuhCen", &OptionsG::UseBuhCen),
                chk("", "Скидка для вал. курса в расход. наклад.", "SaleVK", &OptionsG::SaleVK),
                chk("", "Напоминание о валютном курсе", "ValutInfo", &OptionsG::ValutInfo),
                chk("", "Акт сверки в долгах клиентов", "DopPrintForm", &OptionsG::DopPrintForm),
                chk("", "Процент выхода готовой продукции", "UsePV", &OptionsG::UsePV),
                chk("", "Вторая минимальная партия", "Mip2", &OptionsG::Mip2),
                chk("", "Калькулятор для стекла", "GlassCalc", &OptionsG::GlassCalc),
                chk("", "Примечание -> актеры", "SpecPrim", &OptionsG::SpecPrim),
                chk("", "Редактирование наименований в ценниках", "RedName", &OptionsG::RedName),
                chk("", "Контроль остатков на уч.счете", "ControlDopSh", &OptionsG::ControlDopSh),
                num("", "", "DopControlSh", &OptionsG::DopControlSh, -2, EmptyBelowZero, "ControlDopSh"),
                txt("", "Индекс базы данных", "BaseName", &OptionsG::BaseName),
                num("", "Тип штрафных санкций", "DefT2", &OptionsG::DefT2, 3),
                chk("", "Виртуальный склад", "IsVirtual", &OptionsG::IsVirtual)}});
  // The feature switches enable nothing beside them.
  for (OptPage& pg : p)
    for (OptEntry& e : pg.entries) e.beside = e.name == std::string("DopControlSh") ? "ControlDopSh" : nullptr;
  return p;
}

// A whole number as the dialogs read it: blanks around it allowed.
bool wholeOf(const QString& text, int32_t& out) {
  bool ok = false;
  // " 12 " gives 12. An empty text, "12.5" and a number too large for 32 bits, such as 3000000000,
  // all fail, and out is then 0; callers have to look at the result and not at out alone.
  out = text.trimmed().toInt(&ok);
  return ok;
}
bool realOf(const QString& text, double& out) {
  // Text that is no number returns the default, so two different defaults expose it: "abc" gives 0
  // and 1, while "7.5" gives 7.5 twice. A typed "0" gives 0 both times and is accepted. On failure
  // out holds 0.
  const double a = StrToFloatDefDot(text, 0), b = StrToFloatDefDot(text, 1);
  out = a;
  return a == b;
}

// A sealed password as the field shows it (masked). One that cannot be
// opened shows its stored text, so saving the page unchanged keeps it.
QString openedText(const QString& stored) {
  try {
    // The box is made anew for each call from the current common folder, so a change of that
    // folder takes effect at once. Only a SecretError is turned into the stored text; other
    // exceptions pass to the caller.
    return sys::SecretBox::forInstallation(fs::resolveNoCase(globals().DirCommon)).open(stored);
  } catch (const sys::SecretError&) {
    return stored;
  }
}

}  // namespace

// The list is built on the first call and lives until the program ends, so references to its pages
// and pointers from FindOptEntry stay valid. The entries hold member pointers, not values, and so
// never go stale when a setting changes.
const std::vector<OptPage>& OptionsPages() {
  static const std::vector<OptPage> p = buildOptions();
  return p;
}
// Kept apart from the ordinary pages: a search by name covers only the list it is given, so an
// entry such as UseFastOpt must be looked up in this one.
const std::vector<OptPage>& OptionsSpecPages() {
  static const std::vector<OptPage> p = buildSpec();
  return p;
}

// Goes through the pages in order and compares names with regard to case. Returns null when no
// entry matches, so the caller must test the result; the pointer refers into the given list and
// lives as long as it.
const OptEntry* FindOptEntry(const std::vector<OptPage>& pages, const QString& name) {
  for (const OptPage& p : pages)
    for (const OptEntry& e : p.entries)
      if (QLatin1String(e.name) == name) return &e;
  return nullptr;
}

// The member's type selects the branch, not e.type. A bool entry matches none of them and gives an
// empty text; OptShowBool is the function for those.
QString OptShowText(const OptEntry& e) {
  Globals& g = globals();
  if (auto f = std::get_if<int32_t Globals::*>(&e.field)) {
    const int32_t v = g.*(*f);
    // Blank stands for "no value" in such a field: -1 is shown as an empty text, while 0 is still
    // shown as "0".
    return (e.flags & EmptyBelowZero) && v < 0 ? QString() : QString::number(v);
  }
  if (auto f = std::get_if<double Globals::*>(&e.field)) {
    const double v = g.*(*f);
    // With Decimals1, 12 is shown as "12.0". Otherwise up to 15 significant digits are used, which
    // shows 0.1 as "0.1" without the tail of its binary form.
    return (e.flags & Decimals1) ? QString::number(v, 'f', 1) : QString::number(v, 'g', 15);
  }
  if (auto f = std::get_if<QString Globals::*>(&e.field)) {
    // Tested before Trim, so a password is shown exactly as it was opened, with any blanks at its
    // ends.
    if (e.flags & Sealed) return openedText(g.*(*f));
    return (e.flags & Trim) ? (g.*(*f)).trimmed() : g.*(*f);
  }
  if (auto c = std::get_if<cfg::CodeList>(&e.field)) return c->toStr();
  return {};
}

// An entry that is not bound to a bool gives false, so asking about the wrong kind of entry does
// no harm but tells nothing.
bool OptShowBool(const OptEntry& e) {
  auto f = std::get_if<bool Globals::*>(&e.field);
  return f && globals().*(*f);
}

// The inverse of OptTakeIndex. With offset 1 a stored 3 gives row 2, and a stored 0 gives -1,
// which is no row of the list. An entry of another type gives row 0.
int OptShowIndex(const OptEntry& e) {
  if (e.flags & BoolIndex) return OptShowBool(e) ? 1 : 0;
  auto f = std::get_if<int32_t Globals::*>(&e.field);
  return f ? globals().*(*f) - e.indexOffset : 0;
}

// Checks only whether the text can be read as a number. " 7 " passes for both number types, "7.5"
// only for Real, and an empty text for neither. Ranges and client codes are not tested here;
// OptTakeText replaces a value that breaks them with the fallback.
bool OptTextValid(const OptEntry& e, const QString& text) {
  int32_t i;
  double d;
  if (e.type == OptType::Int) return wholeOf(text, i);
  if (e.type == OptType::Real) return realOf(text, d);
  return true;
}

// Codes below 1001 are refused without a lookup. A name must exist for the code, and it must not
// be "Все", the entry that means everybody and not one client.
bool TestKlCode(int code) {
  if (code < 1001) return false;
  const QString name = NameKl(code, true);
  return !name.isEmpty() && name != QStringLiteral("Все");
}

// Never reports an error: a bad number is replaced by the entry's fallback, or the old value stays
// with KeepOnInvalid. A dialog that wants to warn the user must call OptTextValid first. Bool
// entries match no branch and are left unchanged.
void OptTakeText(const OptEntry& e, const QString& text) {
  Globals& g = globals();
  if (auto f = std::get_if<int32_t Globals::*>(&e.field)) {
    int32_t v;
    if (!wholeOf(text, v)) v = static_cast<int32_t>(e.invalid);
    // The checks run one after another on the value as it stands, so a fallback from an earlier
    // line also passes through the later ones. As each of them puts in the same fallback, the
    // order does not change the result.
    if ((e.flags & NonNeg) && v < 0) v = static_cast<int32_t>(e.invalid);
    // Typing 500 for the buyer's code is a whole number but below 1001, so 1001 is stored; the
    // fallback is not looked up again.
    if ((e.flags & ClientCode) && !TestKlCode(v)) v = static_cast<int32_t>(e.invalid);
    // For the cash account 250 is above 100 and becomes 100, and -1 becomes 100 too, since the
    // fallback is one fixed value and not the nearest bound.
    if ((e.flags & Account100) && (v < 0 || v > 100)) v = static_cast<int32_t>(e.invalid);
    // The upper bound is read from globals() at this moment, so the same number may be accepted or
    // refused depending on KSMax.
    if ((e.flags & AccountKS) && (v < 0 || v > g.KSMax)) v = static_cast<int32_t>(e.invalid);
    g.*(*f) = v;
  } else if (auto f = std::get_if<double Globals::*>(&e.field)) {
    double v;
    if (!realOf(text, v)) {
      // Only text that does not parse keeps the old value. A number that parses goes on to the
      // range check like any other.
      if (e.flags & KeepOnInvalid) return;
      v = e.invalid;
    }
    if ((e.flags & NonNeg) && v < 0) v = e.invalid;
    g.*(*f) = v;
  } else if (auto f = std::get_if<QString Globals::*>(&e.field)) {
    // An unchanged password keeps its sealed text; a new one is sealed when
    // the settings are written.
    if ((e.flags & Sealed) && text == openedText(g.*(*f))) return;
    // Trimming comes before the cut, so blanks at the start do not use up the 255 characters.
    g.*(*f) = ((e.flags & Trim) ? text.trimmed() : text).left(255);
  } else if (auto c = std::get_if<cfg::CodeList>(&e.field)) {
    c->fromStr(text);
  }
}

void OptTakeBool(const OptEntry& e, bool on) {
  // An entry that is not bound to a bool is ignored, so a call for the wrong kind of entry changes
  // nothing.
  if (auto f = std::get_if<bool Globals::*>(&e.field)) globals().*(*f) = on;
}

void OptTakeIndex(const OptEntry& e, int index) {
  // Row 1 gives true; any other row, also -1 for no selection, gives false.
  if (e.flags & BoolIndex) return OptTakeBool(e, index == 1);
  // A negative row, meaning no selection, is taken as the first one: with offset 1, row -1 is
  // stored as 0 + 1 = 1, never as 0.
  if (auto f = std::get_if<int32_t Globals::*>(&e.field)) globals().*(*f) = (index < 0 ? 0 : index) + e.indexOffset;
}

// A hook shared through the returned reference. It is empty until it is set, so test it before
// calling it with a size.
std::function<void(int size)>& printFontSizeChanged() {
  static std::function<void(int)> f;
  return f;
}

// The size is padded with blanks on the left to four characters: size 10 adds two blanks and "10".
// The number is put into its own short text before joining, so a "%1" inside a font name is left
// alone.
QString FontLabel(const QString& name, int size) { return name + QStringLiteral("%1").arg(size, 4); }

// The wording follows the settings at the moment of the call, so it must be asked again after they
// change. Mip2 is tested first and wins when UsePV is set as well.
QString UseMip2Caption() {
  const Globals& g = globals();
  if (g.Mip2) return QStringLiteral("Использование 2-й МП");
  if (g.UsePV) return QStringLiteral("Использование % выхода ГП");
  return QStringLiteral("Веса единицы товара");
}

}  // namespace lmw::shell
