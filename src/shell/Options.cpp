#include "shell/Options.h"

#include <cmath>

#include "base/Globals.h"
#include "base/StrUtils.h"
#include "common/CodeSets.h"
#include "model/clients/KlientLookup.h"
#include "platform/fs/Path.h"
#include "platform/sys/SecretBox.h"

namespace lmw::shell {

namespace {

using G = Globals;

// Every member named, so that no entry leaves one to chance.
OptEntry entry(const char* group, const char* caption, const char* name, cfg::Field f, OptType type = OptType::Check,
               double invalid = 0, unsigned flags = 0) {
  return {group, QString::fromUtf8(caption), name, std::move(f), type, invalid, flags, {}, 0, nullptr};
}

OptEntry chk(const char* group, const char* caption, const char* name, bool G::*f) {
  return entry(group, caption, name, f);
}
OptEntry num(const char* group, const char* caption, const char* name, int32_t G::*f, double invalid,
             unsigned flags = 0, const char* beside = nullptr) {
  OptEntry e = entry(group, caption, name, f, OptType::Int, invalid, flags | FocusBack);
  e.beside = beside;
  return e;
}
OptEntry real(const char* group, const char* caption, const char* name, double G::*f, double invalid,
              unsigned flags = 0, const char* beside = nullptr) {
  OptEntry e = entry(group, caption, name, f, OptType::Real, invalid, flags);
  e.beside = beside;
  return e;
}
OptEntry txt(const char* group, const char* caption, const char* name, QString G::*f, unsigned flags = 0) {
  return entry(group, caption, name, f, OptType::Text, 0, flags);
}
OptEntry idx(const char* group, const char* caption, const char* name, int32_t G::*f, QStringList items,
             int offset = 0) {
  OptEntry e = entry(group, caption, name, f, OptType::Index);
  e.items = std::move(items);
  e.indexOffset = offset;
  return e;
}
OptEntry codes(const char* group, const char* caption, const char* name, void (*from)(const QString&),
               QString (*to)()) {
  return entry(group, caption, name, cfg::CodeList{from, to}, OptType::Codes);
}
QStringList L(std::initializer_list<const char*> items) {
  QStringList out;
  for (const char* s : items) out << QString::fromUtf8(s);
  return out;
}

const char* const kDocs = "Интерфейс первичных документов";
const char* const kTime = "Выделять цветом товары со сроком реализации менее ";

std::vector<OptPage> buildOptions() {
  std::vector<OptPage> p;
  p.push_back({"SheetRkv", QStringLiteral("Реквизиты организации"),
               {txt("", "Наименование", "EditName", &G::FirmName), txt("", "Адрес", "EditAdres", &G::FirmAdress),
                txt("", "Телефон", "EditTel", &G::FirmTelefon), txt("", "КПП", "EditGorod", &G::FirmGorod),
                txt("", "Банк", "EditBank", &G::FirmBank), txt("", "Расчетный счет", "EditRs", &G::FirmRS),
                txt("", "Кор.счет", "EditKrs", &G::FirmRKS), txt("", "БИК", "EditBik", &G::FirmBIK),
                txt("", "ИНН", "EditInn", &G::FirmINN), txt("", "*", "EditKod01", &G::FirmOKKod01),
                txt("", "*", "EditKod02", &G::FirmOKKod02)}});
  OptPage docs{"SheetDoc", QStringLiteral("Интерфейс документов"),
               {chk(kDocs, "Наличие товара на уч.счете получателя", "VideoKolShP", &G::VideoKolShP),
                chk(kDocs, "Дробная часть МП в основных единицах", "UseMPDiv", &G::UseMPDiv),
                chk(kDocs, "Пересчет остатков по дате документа", "UseBazaTemp", &G::UseBazaTemp),
                chk(kDocs, "Выбор кол-ва в МП", "UseDefMP", &G::UseDefMP),
                chk(kDocs, "Остаток с учетом расхода", "VideoMinusOst", &G::VideoMinusOst),
                chk(kDocs, "Визуальный сигнал ошибки", "MesError", &G::FlagMesError),
                idx(kDocs, "Перевод указателя", "IndShift", &G::IndShift,
                    L({"нет", "колонка влево", "колонка вправо", "строка вниз", "строка вверх"})),
                chk(kDocs, "Показывать долг покупателя", "UseInfoDolg", &G::UseInfoDolg),
                chk(kDocs, kTime, "UseColorTime", &G::UseColorTime),
                num(kDocs, "дней", "ColorTime", &G::ColorTime, 10, 0, "UseColorTime"),
                chk(kDocs, kTime, "UseColorTimeProc", &G::UseColorTimeProc),
                num(kDocs, "процентов", "ColorTimeProc", &G::ColorTimeProc, 25, 0, "UseColorTimeProc"),
                chk(kDocs, "Выделять цветом товары с пропущенным сроком реализации", "UseColorTimeEnd",
                    &G::UseColorTimeEnd),
                chk(kDocs, "Выделять цветом принаценке вне диапазона (%) от", "UseColorProc", &G::UseColorProc),
                num(kDocs, "", "ColorProcMin", &G::ColorProcMin, 0, 0, "UseColorProc"),
                num(kDocs, "до", "ColorProcMax", &G::ColorProcMax, 100, 0, "UseColorProc"),
                chk(kDocs, "Показывать наименования товарных групп", "VideoGrupName", &G::OptVideoGrupName),
                chk(kDocs, "Доп. колонки в приход. наклад.", "AddCol", &G::AddCol),
                chk(kDocs, "Показывать цены на уч.счете получателя", "VideoCP", &G::VideoCP),
                chk(kDocs, "Пересчет цен при выборе в МП", "UseCenMP", &G::UseCenMP),
                chk(kDocs, "Показывать коды производителя", "CodePr", &G::OptCodePr),
                chk(kDocs, "Голосовые сообщения", "MesSAPI", &G::MesSAPI),
                chk(kDocs, "Использовать организацию из карточки клиента", "UseOrg", &G::UseOrg),
                chk(kDocs, "Сортировка организаций по алфавиту в списке выбора", "UseSortOrg", &G::UseSortOrg)}};
  p.push_back(std::move(docs));
  p.push_back({"SheetPolitic", QStringLiteral("Учетная политика"),
               {chk("Разделение товаров", "По поставщикам", "DivPost", &G::DivPost),
                chk("Разделение товаров", "По дате реализации", "DivDateReal", &G::DivDateReal),
                chk("Разделение товаров", "По дате прихода", "DivDate", &G::DivDate),
                chk("Разделение товаров", "По размеру", "DivSC", &G::OptDivSC),
                chk("Контроль", "Учетных цен и наценки", "CONTROL", &G::FlagControl),
                chk("Контроль", "Отрицательного количества", "ControlKol", &G::ControlKol),
                chk("Контроль", "Наценки при продаже", "ControlNac", &G::ControlNac),
                chk("Контроль", "не применять в приходных накладных ", "NotControlKol", &G::NotControlKol),
                chk("Контроль", "Контроль отрицательного кол-ва в правах пользователя", "ControlKolUser",
                    &G::ControlKolUser),
                codes("Контроль", "Секции без контроля кол-ва и дат прихода", "SetSekNCK", SetSekNCKFromStr,
                      SetSekNCKToStr),
                chk("Резервирование", "Блокировать резерв", "ControlRez", &G::ControlRez),
                chk("Резервирование", "Использовать на", "VideoRez", &G::VideoRez),
                num("Резервирование", "банковских дней", "DayOfRez", &G::DayOfRez, 3, 0, "VideoRez"),
                chk("Резервирование", "Показывать отчет", "InfoRez", &G::InfoRez),
                chk("Налоги", "Использовать общий НДС", "FComNDS", &G::FComNDS),
                real("Налоги", "%", "NDS", &G::ComNDS, 0, KeepOnInvalid, "FComNDS"),
                codes("Налоги", "Типы док-тов со счет-фактурой", "SetSF", SetSFFromStr, SetSFToStr),
                codes("Налоги", "Организации со счет-фактурой", "SetOrgSF", SetOrgSFFromStr, SetOrgSFToStr)}});
  const char* const srv = "Сервис";
  const char* const fine = "Штрафные санкции";
  p.push_back({"SheetMisc", QStringLiteral("Разное"),
               {chk(srv, "Минимизация количества строк в списке для выбора", "MinRow", &G::MinRow),
                chk(srv, "Автоматическая операция по складу при записи", "AUTO", &G::FlagAuto),
                chk(srv, "Автоматическая запись документов через", "AutoSave", &G::AutoSave),
                num(srv, "секунд", "IntAutoSave", &G::IntAutoSave, 0, NonNeg, "AutoSave"),
                chk(srv, "\"Экономное\" округление при скидках", "Econom", &G::FlagEconom),
                chk(srv, "\"Суперэкономное\" округление", "SuperEconom", &G::FlagSuperEconom),
                chk(srv, "Запись оплаты при продаже", "AutoBl", &G::AutoBl),
                chk(srv, "Вопрос на запись оплаты", "AutoBQ", &G::AutoBQ),
                chk(srv, "Запись оплаты при печати расходной накладной", "PrintPlata", &G::PrintPlata),
                chk(srv, "Запись оплаты накладных за наличный расчет", "AutoBlAsFlag", &G::AutoBlAsFlag),
                chk(srv, "\"Прыгающие\" поля ввода", "Jamp", &G::Jamp),
                chk(srv, "Запрет \"листать\" документы", "NotPage", &G::NotPage),
                chk(srv, "Присваивать штрих-коды вместе с кодами", "AutoBarCode", &G::FlagAutoBarCode),
                real(fine, "Процент за день просрочки", "ProcFine", &G::ProcFine, 0, Decimals1 | FocusBack),
                num(fine, "Код получателя", "KodFine", &G::KodFine, 0),
                txt(fine, "Бланк счет-фактуры", "FileOfSF", &G::FileOfSF),
                num(fine, "Размер обложки, мм (Ш*B)", "WAlbom", &G::WAlbom, 0),
                num(fine, "*", "HAlbom", &G::HAlbom, 0)}});
  const char* const sec = "Безопасность";
  p.push_back({"SheetSystem", QStringLiteral("Система"),
               {txt("", "Надпись в главном окне", "MainCaption", &G::MainCaption),
                chk("", "Полная блокировка предыдущего месяца", "FullBlock", &G::FullBlock),
                chk("", "Полная блокировка документов через", "DayBlock", &G::DayBlock),
                num("", "дней", "BlockDay", &G::BlockDay, 0, 0, "DayBlock"),
                chk("", "Не применять полную блокировку документов к администраторам", "BlockAdmin", &G::BlockAdmin),
                chk("", "Блокировка будущих дат через", "FutDayBlock", &G::FutDayBlock),
                num("", "дней", "BlockFutDay", &G::BlockFutDay, 0, 0, "FutDayBlock"),
                chk("", "Полная блокировка операций с деньгами через", "DayBlockMoney", &G::DayBlockMoney),
                num("", "дней", "BlockDayMoney", &G::BlockDayMoney, 0, 0, "DayBlockMoney"),
                chk("", "Не применять полную блокировку операций с деньгами к администраторам", "BlockAdminMoney",
                    &G::BlockAdminMoney),
                chk(sec, "Вход в программу по паролю", "PROTECT", &G::FlagProtect),
                chk(sec, "Разделение пользователей", "VideoS", &G::FlagVideoS),
                chk(sec, "Разделение клиентской базы", "ProtectKl", &G::ProtectKl),
                chk("Сеть и КПК", "Работа в сети", "NetWork", &G::FlagNetWork),
                chk("Сеть и КПК", "Работа с КПК", "WorkPPC", &G::WorkPPC),
                chk("Сеть и КПК", "Использование предварительной блокировки", "UsePreBlock", &G::FlagUsePreBlock),
                chk("Резервное копирование", "Резервное копирование каждый день", "CopyEveryDay", &G::CopyEveryDay),
                num("Резервное копирование", "Удалять копии старше (дней)", "DelCopyInt", &G::DelCopyInt, 0),
                txt("Резервное копирование", "Папка для копий", "DirCopyEveryDay", &G::DirCopyEveryDay),
                chk("Резервное копирование", "Не делать копию на этом рабочем месте", "CopyEveryDayNot",
                    &G::CopyEveryDayNot)}});
  p.push_back({"SheetDirs", QStringLiteral("Папки"),
               {chk("Копия базы данных", "Делать копию каждый день (для всех рабочих мест)", "DayCopy", &G::DayCopy),
                chk("Копия базы данных", "Не делать копию на этом рабочем месте", "DayCopyNot", &G::DayCopyNot)}});
  const char* const sale = "Скидки";
  const char* const sort = "Сортировка";
  const char* const ch = "Дополнительные характеристики товаров";
  const char* const other = "Прочие возможности";
  p.push_back({"SheetExtra", QStringLiteral("Дополнительные возможности"),
               {chk(sale, "По сумме накладной", "UseSysSale", &G::UseSysSale),
                chk(sale, "Система скидок по клиентам", "UseKlSale", &G::UseKlSale),
                chk(sale, "Накопительная система", "UseSysSaleBank", &G::UseSysSaleBank),
                chk(sale, "Скидки только на мин. партии", "SaleMP", &G::SaleMP),
                chk(sale, "Система наценок на зак.цену для клиентов", "UseKlNac", &G::UseKlNac),
                codes(sale, "Скидки по сумме только для групп", "SetSaleGr", SetSaleGrFromStr, SetSaleGrToStr),
                real(sale, "Макс.скидка(%)", "MaxSaleProc", &G::MaxSaleProc, 0, Decimals1),
                chk(sort, "По номерам", "UseSortN", &G::UseSortN),
                chk(sort, "По товарным группам", "UseSortGrup", &G::UseSortGrup),
                chk(sort, "По товарным группам в документах", "UseSortGrupDoc", &G::UseSortGrupDoc),
                chk(sort, "По секциям в документах", "UseSortSek", &G::UseSortSek),
                chk(sort, "По кодам производителя", "UseSpecSort", &G::UseSpecSort),
                chk(sort, "По порядку выбора в документах", "UseSortReal", &G::UseSortReal),
                chk(ch, "Cекции", "UseSek", &G::UseSek), chk(ch, "Вес единицы", "UseMip2", &G::UseMip2),
                chk(ch, "Универсальные коды", "UseMD", &G::UseMD), chk(ch, "Товарные группы", "DivGrup", &G::DivGrup),
                chk(ch, "Коды товаров", "UseCode", &G::UseCode), chk(ch, "Даты реализации", "VideoDate", &G::VideoDate),
                chk(other, "Информационная таблица", "UseInfoTab", &G::FlagUseInfoTab),
                chk(other, "Доска объявлений", "InfoDesk", &G::InfoDesk),
                chk(other, "Информация о скидках", "InfoSale", &G::OptInfoSale),
                chk(other, "Дополнительные поля в карточке товара", "DopInfoTov", &G::DopInfoTov)}});
  const char* const def = "Коды учетных счетов и клиентов";
  p.push_back({"SheetDefault", QStringLiteral("Значения по умолчанию"),
               {num(def, "Код покупателя в расходной накладной", "DefKodPl", &G::DefKodPl, 1001, Strict | ClientCode),
                num(def, "Учетный счет кассы", "DefShMoney", &G::DefShMoney, 100, Strict | Account100),
                chk(def, "показывать в информации", "Video100", &G::Video100),
                num(def, "Учетный счет основного склада", "DefShSkl", &G::DefShSkl, 0, Strict | AccountKS),
                num(def, "Учетный счет второго склада", "DefShSkl2", &G::DefShSkl2, 0, Strict | AccountKS),
                num(def, "Код поставщика в приходной накладной", "DefKodPst", &G::DefKodPst, 1002, Strict | ClientCode),
                txt(def, "Денежные учетные счета", "SetMoney", &G::MoneyKSList),
                num(def, "Код группы удаленных клиентов", "KodDelGrK", &G::KodDelGrK, -1, EmptyBelowZero),
                num(def, "Код организации", "DefOrgCode", &G::DefOrgCode, -1, EmptyBelowZero),
                num(def, "Учетный плановой счет кассы", "DefShMoneyPlan", &G::DefShMoneyPlan, -1, EmptyBelowZero),
                real("Характеристики нового товара", "Ставка НДС", "DefNDS", &G::DefNDS, 0, Strict),
                txt("Характеристики нового товара", "Страна происхождения", "DefName3", &G::DefName3)}});
  const char* const fonts = "Шрифты и бумага";
  const char* const prn = "Дополнительные возможности при печати";
  OptEntry land = idx(fonts, "Ориентация бумаги", "PrintLand", nullptr, L({"портрет", "альбом"}));
  land.field = &G::PrintLand;
  land.flags = BoolIndex;
  p.push_back({"SheetPrint", QStringLiteral("Печать"),
               {land, chk(prn, "Включить доп.возможности", "StandartPrint", &G::StandartPrint),
                num(prn, "Кол-во строк в листе", "StCount", &G::StCount, 0, 0, "StandartPrint"),
                chk("", "Вопрос перед печатью", "PrintQ", &G::PrintQ),
                chk("", "Автоматическая печать накладных при записи", "AutoPrint", &G::AutoPrint),
                chk("", "Запрет печати не проведенных документов", "StopPrint", &G::StopPrint),
                chk("", "Запрет печати не записанных документов", "StopPrint2", &G::StopPrint2),
                chk("", "Печать бланка накладной", "AutoPrintBlank", &G::AutoPrintBlank),
                chk("", "Отметка о печати", "PrintFlag", &G::PrintFlag),
                chk("", "Организация из документа", "OrgOfDoc", &G::OrgOfDoc)}});
  const char* const bd = "Блокировки в документах";
  const char* const bk = "Блокировки по клиентам";
  const char* const wr = "Предупреждения";
  p.push_back(
      {"SheetBlock", QStringLiteral("Блокировки и запреты"),
       {chk(bd, "Запрет редактирования неотмененных  документов", "StopEdit", &G::StopEdit),
        chk(bd, "Блокировка старых документов", "BlockOldDate", &G::BlockOldDate),
        chk(bd, "Блокировка дробного количества и неполных МП", "BlockDK", &G::BlockDK),
        chk(bd, "Запрет измения продажных цен", "BlockRC", &G::BlockRC),
        chk(bd, "Блокировка старых операций с деньгами", "BlockOldDateM", &G::BlockOldDateM),
        chk(bk, "При долге больше чем", "BlockSaleSum", &G::BlockSaleSum),
        num(bk, "", "MaxDolg", &G::MaxDolg, 0, NonNeg, "BlockSaleSum"),
        chk(bk, "При долге более (дней)", "BlockSaleDays", &G::BlockSaleDays),
        num(bk, "", "MaxDays", &G::MaxDays, 0, NonNeg, "BlockSaleDays"),
        chk(bk, "При долге более (накладных)", "BlockSaleDoc", &G::BlockSaleDoc),
        num(bk, "", "MaxDoc", &G::MaxDoc, 0, NonNeg, "BlockSaleDoc"),
        chk(bk, "При не оплате накладной более (дней)", "FBlockDocDay", &G::FBlockDocDay),
        num(bk, "", "BlockDocDay", &G::BlockDocDay, 0, NonNeg, "FBlockDocDay"),
        chk(bk, "При задержке оплаты, если не указано, то (дней)", "BlockOldDolg", &G::BlockOldDolg),
        num(bk, "", "DefDayCred", &G::DefDayCred, 0, NonNeg, "BlockOldDolg"),
        chk(bk, "\"Мягкая\" блокировка", "SoftBlock", &G::SoftBlock),
        chk(bk, "Блокировка по дате договора", "BlockDD", &G::BlockDD),
        chk(bk, "Блокировка по дню развоза", "BlockDayR", &G::BlockDayR),
        chk(wr, "Продажа с наценкой менее (%)", "FWarnProc", &G::FWarnProc),
        real(wr, "", "WarnProc", &G::WarnProc, 0, NonNeg | Decimals1 | FocusBack, "FWarnProc"),
        chk(wr, "Продажа со скидкой более (%)", "FWarnProcSale", &G::FWarnProcSale),
        real(wr, "", "WarnProcSale", &G::WarnProcSale, 0, NonNeg | Decimals1 | FocusBack, "FWarnProcSale")}});
  const char* const pc = "Принтер чеков";
  const char* const fr = "Фискальный регистратор ФЗ-54";
  p.push_back(
      {"SheetKKM", QStringLiteral("ККМ"),
       {chk(pc, "Использовать принтер чеков", "UsePrintC", &G::UsePrintC),
        chk(pc, "Записывать оплату без вопроса", "SaveMoneyNQ", &G::SaveMoneyNQ),
        idx(fr, "Модель регистратора", "ModelFR", &G::ModelFR,
            L({"(нет)", "Штрих-М", "Атол (вер.8)", "Атол Web (вер.10)", "Атол (вер.10)"})),
        txt(fr, "Адрес", "HostFR", &G::HostFR, Trim), chk(fr, "Web API 2.0", "UseAtol_web_2", &G::UseAtol_web_2),
        chk(fr, "Автоматическая печать чека", "AutoPrintCheck", &G::AutoPrintCheck),
        chk(fr, "Использовать протокол ФФД 1.05", "UseAtol_v3", &G::UseAtol_v3),
        chk(fr, "Использовать признак БЕЗ НАЛОГА для НДС 0%", "UseAtol_tax_4", &G::UseAtol_tax_4),
        chk(fr, "Округлять цены и суммы до копеек", "UseAtol_round", &G::UseAtol_round),
        chk(fr, "Расчет НДС в драйвере фискального регистратора", "UseAtol_not_nds", &G::UseAtol_not_nds),
        chk(fr, "Передавать информацию о системе налогообложения", "UseAtolTaxSys", &G::UseAtolTaxSys),
        idx(fr, "", "TaxSysIndex", &G::TaxSysIndex,
            L({"Общая", "Упрощенная Доход", "Упрощенная Доход минус Расход", "Единый налог на вмененный доход",
               "Единый сельскохозяйственный налог", "Патентная система налогообложения"})),
        chk(fr, "Использовать чеки аванса и кредита", "UseAvans", &G::UseAvans),
        idx(fr, "Ставка НДС для аванса и кредита", "CodeAvansNDS", &G::CodeAvansNDS,
            L({"НДС 0%", "НДС 10%", "НДС 20%", "НДС не облагается", "НДС расч. 10/110", "НДС расч. 20/120"}), 1)}});
  const char* const std = "Показывать в стандартном печатном виде документов";
  p.push_back({"SheetInterface", QStringLiteral("Интерфейс"),
               {num("", "Знаков после запятой в цене", "DigCen", &G::DigCen, 2),
                num("", "Знаков после запятой в количестве", "DigKol", &G::DigitsKol, 2),
                txt("", "Денежная единица", "StRub", &G::StRub), txt("", "*", "StKop", &G::StKop),
                chk("", "Выделять цветом группы клиентов", "ColorKlGr", &G::ColorKlGr),
                chk(std, "Минимальные партии", "PRINTMP", &G::FlagPrintMP),
                chk(std, "Примечания(сертификаты)", "PRINTCOM", &G::FlagPrintCom),
                chk(std, "Время печати и записи", "TIME", &G::FlagTime),
                chk(std, "Даты реализации", "DocDatR", &G::DocDatR),
                txt("", "Внешний редактор", "ExtEditName", &G::ExtEditName)}});
  const char* const mail = "Почтовый сервер";
  const char* const ftp = "FTP сервер";
  const char* const disc = "Сервер дисконтных карт";
  p.push_back({"SheetInternet", QStringLiteral("Интернет"),
               {txt(mail, "Сервер SMTP", "MailSMTP", &G::MailSMTP), txt(mail, "Порт", "MailPort", &G::MailPort),
                txt(mail, "Пользователь", "MailUser", &G::MailUser), txt(mail, "Пароль", "MailPas", &G::MailPas, Masked | Sealed),
                txt(mail, "Обратный адрес", "MailAdres", &G::MailAdres),
                txt(ftp, "Сервер FTP", "FTPServer", &G::FTPServer), txt(ftp, "Пользователь", "FTPUser", &G::FTPUser),
                txt(ftp, "Пароль", "FTPPas", &G::FTPPas, Masked | Sealed), txt(ftp, "Папка", "FTPDir", &G::FTPDir),
                chk(ftp, "Использовать пассивный режим", "FTPPassive", &G::FTPPassive),
                txt(disc, "Сервер", "DiscountServer", &G::DiscountServer),
                txt(disc, "Резервный сервер", "DiscountServerR", &G::DiscountServerR),
                txt(disc, "Код магазина", "ShopCode", &G::DiscountShopCode, Trim),
                txt("Облако", "Сервер", "HubServer", &G::HubServer, Trim)}});
  return p;
}

std::vector<OptPage> buildSpec() {
  const char* const inc = "Не совместимые параметры";
  const char* const nv = "Параметры не для всех версий";
  std::vector<OptPage> p;
  p.push_back({"SheetModific", QStringLiteral("Модификации"),
               {chk(inc, "Дополнительные цены", "VideoAddCen", &G::VideoAddCen),
                chk(inc, "Стандартная наценка", "VideoSN", &G::VideoSN),
                chk(inc, "Максимальный процент скидки", "UseMaxSale", &G::FlagUseMaxSale),
                chk(inc, "Оптовые цены", "UseOptCen", &G::UseOptCen),
                chk(inc, "Дополнительные налоги", "UseDopNal", &G::UseDopNal),
                chk(inc, "Оптовая форма накладной", "UseFastOpt", &G::FlagUseFastOpt),
                chk(inc, "Накладная дополнительной формы", "OptNkl", &G::OptNkl),
                chk(inc, "Накладная с наличным расчетом", "UseNal", &G::UseNal),
                chk(inc, "Доп.цены с процентами", "UseVarCen", &G::FlagUseVarCen),
                chk(inc, "Валютная форма накладной", "UseNkVal", &G::UseNkVal),
                chk(inc, "Игровые автоматы", "UseNaklAG", &G::UseNaklAG),
                chk(inc, "Накладная с наличным расчетом (4)", "UseNal4", &G::UseNal4),
                chk(inc, "Разбивка оплаты", "UseDivA", &G::UseDivA),
                chk(inc, "Украинский приход", "UseUkrPr", &G::FlagUseUkrPr),
                chk(inc, "Сетевой маркетинг", "UseMLM", &G::UseMLM),
                chk(nv, "Использование % скидки", "PROC", &G::FlagProc),
                chk(nv, "Накладная на реализацию", "NReal", &G::NReal),
                chk(nv, "Сортировка по датам реализации", "UseSortDatReal", &G::UseSortDatReal),
                chk(nv, "Матрица", "UseMatr", &G::UseMatr),
                chk(nv, "Цены по умолчанию во внутр. накл.", "UseDefCen", &G::UseDefCen)}});
  p.push_back({"SheetExtra", QStringLiteral("Дополнительные возможности"),
               {chk("", "Импорт/экспорт документов", "UseWeb", &G::UseWeb),
                chk("", "Журнал плановых операций с деньгами", "UseFut", &G::UseFut),
                chk("", "Экспорт в 1С", "UseWeb1C", &G::UseWeb1C),
                chk("", "Расходные накладные по калькуляции", "UseNklFood", &G::UseNklFood),
                chk("", "Приемо-сдаточные акты", "UseWork", &G::UseWork),
                chk("", "Инспектор действий", "UseInsp", &G::UseInsp),
                chk("", "Жесткий инспектор действий", "UseInspHard", &G::UseInspHard),
                chk("", "Заказы", "UseZakaz", &G::UseZakaz), chk("", "Книги покупок и продаж", "UseBook", &G::UseBook),
                chk("", "Дерево клиентов", "UseTreeK", &G::UseTreeK),
                chk("", "Срок хранения (код производителя)", "Keep", &G::Keep),
                chk("", "Печать типа документа", "StPrint3T", &G::StPrint3T),
                chk("", "Отчеты FIFO", "RepFIFO", &G::RepFIFO),
                chk("", "Одна цена (зак.цен.=учет.цена.)", "FOneCen", &G::FOneCen),
                chk("", "Реклама", "Public", &G::Public),
                chk("", "Стандартная печать (тип 2)", "StPrint2", &G::StPrint2),
                chk("", "Стандартная печать в три колонки", "StPrint3", &G::StPrint3),
                chk("", "Стандартная печать (тип 4)", "StPrint4", &G::StPrint4),
                chk("", "Специальная сортировка", "SpecSort", &G::FlagSpecSort),
                chk("", "Разделение пользователей в отчетах", "UserRep", &G::UserRep),
                chk("", "Расходные накладные (комплектация)", "UseComplect", &G::OptUseComplect),
                num("", "Кол-во знаков после запятой в ПСА", "WDigit", &G::DigitsWeight, 5),
                num("", "Кол-во знаков после запятой в МП", "MPDigit", &G::MPDigit, 2),
                codes("", "Секции с максимальным приоритером", "SetPrvSek", SetPrvSekFromStr, SetPrvSekToStr),
                txt("", "Бланк уведомления", "FileSend", &G::FileSend)}});
  p.push_back({"SheetVal", QStringLiteral("Валюта, тара, бух,цены, разное"),
               {chk("", "Валютный курс", "UseVal", &G::FlagUseVal), chk("", "Валютный курс 2", "UseVal2", &G::FlagUseVal2),
                chk("", "Основная валюта - рубль", "UseRub", &G::UseRub),
                chk("", "Использование тары", "VideoBox", &G::VideoBox),
                chk("", "Индивидуальная тара с ценой", "VideoBut", &G::VideoBut),
                chk("", "Использование бух. цен", "UseBuhCen", &G::UseBuhCen),
                chk("", "Скидка для вал. курса в расход. наклад.", "SaleVK", &G::SaleVK),
                chk("", "Напоминание о валютном курсе", "ValutInfo", &G::ValutInfo),
                chk("", "Акт сверки в долгах клиентов", "DopPrintForm", &G::DopPrintForm),
                chk("", "Процент выхода готовой продукции", "UsePV", &G::UsePV),
                chk("", "Вторая минимальная партия", "Mip2", &G::Mip2),
                chk("", "Калькулятор для стекла", "GlassCalc", &G::GlassCalc),
                chk("", "Примечание -> актеры", "SpecPrim", &G::SpecPrim),
                chk("", "Редактирование наименований в ценниках", "RedName", &G::RedName),
                chk("", "Контроль остатков на уч.счете", "ControlDopSh", &G::ControlDopSh),
                num("", "", "DopControlSh", &G::DopControlSh, -2, EmptyBelowZero, "ControlDopSh"),
                txt("", "Индекс базы данных", "BaseName", &G::BaseName),
                num("", "Тип штрафных санкций", "DefT2", &G::DefT2, 3),
                chk("", "Виртуальный склад", "IsVirtual", &G::IsVirtual)}});
  // The feature switches enable nothing beside them.
  for (OptPage& pg : p)
    for (OptEntry& e : pg.entries) e.beside = e.name == std::string("DopControlSh") ? "ControlDopSh" : nullptr;
  return p;
}

// A whole number as the dialogs read it: blanks around it allowed.
bool wholeOf(const QString& text, int32_t& out) {
  bool ok = false;
  out = text.trimmed().toInt(&ok);
  return ok;
}
bool realOf(const QString& text, double& out) {
  const double a = StrToFloatDefDot(text, 0), b = StrToFloatDefDot(text, 1);
  out = a;
  return a == b;
}

// A sealed password as the field shows it (masked). One that cannot be
// opened shows its stored text, so saving the page unchanged keeps it.
QString openedText(const QString& stored) {
  try {
    return sys::SecretBox::forInstallation(fs::resolveNoCase(globals().DirCommon)).open(stored);
  } catch (const sys::SecretError&) {
    return stored;
  }
}

}  // namespace

const std::vector<OptPage>& OptionsPages() {
  static const std::vector<OptPage> p = buildOptions();
  return p;
}
const std::vector<OptPage>& OptionsSpecPages() {
  static const std::vector<OptPage> p = buildSpec();
  return p;
}

const OptEntry* FindOptEntry(const std::vector<OptPage>& pages, const QString& name) {
  for (const OptPage& p : pages)
    for (const OptEntry& e : p.entries)
      if (QLatin1String(e.name) == name) return &e;
  return nullptr;
}

QString OptShowText(const OptEntry& e) {
  Globals& g = globals();
  if (auto f = std::get_if<int32_t Globals::*>(&e.field)) {
    const int32_t v = g.*(*f);
    return (e.flags & EmptyBelowZero) && v < 0 ? QString() : QString::number(v);
  }
  if (auto f = std::get_if<double Globals::*>(&e.field)) {
    const double v = g.*(*f);
    return (e.flags & Decimals1) ? QString::number(v, 'f', 1) : QString::number(v, 'g', 15);
  }
  if (auto f = std::get_if<QString Globals::*>(&e.field)) {
    if (e.flags & Sealed) return openedText(g.*(*f));
    return (e.flags & Trim) ? (g.*(*f)).trimmed() : g.*(*f);
  }
  if (auto c = std::get_if<cfg::CodeList>(&e.field)) return c->toStr();
  return {};
}

bool OptShowBool(const OptEntry& e) {
  auto f = std::get_if<bool Globals::*>(&e.field);
  return f && globals().*(*f);
}

int OptShowIndex(const OptEntry& e) {
  if (e.flags & BoolIndex) return OptShowBool(e) ? 1 : 0;
  auto f = std::get_if<int32_t Globals::*>(&e.field);
  return f ? globals().*(*f) - e.indexOffset : 0;
}

bool OptTextValid(const OptEntry& e, const QString& text) {
  int32_t i;
  double d;
  if (e.type == OptType::Int) return wholeOf(text, i);
  if (e.type == OptType::Real) return realOf(text, d);
  return true;
}

bool TestKlCode(int code) {
  if (code < 1001) return false;
  const QString name = NameKl(code, true);
  return !name.isEmpty() && name != QStringLiteral("Все");
}

void OptTakeText(const OptEntry& e, const QString& text) {
  Globals& g = globals();
  if (auto f = std::get_if<int32_t Globals::*>(&e.field)) {
    int32_t v;
    if (!wholeOf(text, v)) v = static_cast<int32_t>(e.invalid);
    if ((e.flags & NonNeg) && v < 0) v = static_cast<int32_t>(e.invalid);
    if ((e.flags & ClientCode) && !TestKlCode(v)) v = static_cast<int32_t>(e.invalid);
    if ((e.flags & Account100) && (v < 0 || v > 100)) v = static_cast<int32_t>(e.invalid);
    if ((e.flags & AccountKS) && (v < 0 || v > g.KSMax)) v = static_cast<int32_t>(e.invalid);
    g.*(*f) = v;
  } else if (auto f = std::get_if<double Globals::*>(&e.field)) {
    double v;
    if (!realOf(text, v)) {
      if (e.flags & KeepOnInvalid) return;
      v = e.invalid;
    }
    if ((e.flags & NonNeg) && v < 0) v = e.invalid;
    g.*(*f) = v;
  } else if (auto f = std::get_if<QString Globals::*>(&e.field)) {
    // An unchanged password keeps its sealed text; a new one is sealed when
    // the settings are written.
    if ((e.flags & Sealed) && text == openedText(g.*(*f))) return;
    g.*(*f) = ((e.flags & Trim) ? text.trimmed() : text).left(255);
  } else if (auto c = std::get_if<cfg::CodeList>(&e.field)) {
    c->fromStr(text);
  }
}

void OptTakeBool(const OptEntry& e, bool on) {
  if (auto f = std::get_if<bool Globals::*>(&e.field)) globals().*(*f) = on;
}

void OptTakeIndex(const OptEntry& e, int index) {
  if (e.flags & BoolIndex) return OptTakeBool(e, index == 1);
  if (auto f = std::get_if<int32_t Globals::*>(&e.field)) globals().*(*f) = (index < 0 ? 0 : index) + e.indexOffset;
}

std::function<void(int size)>& printFontSizeChanged() {
  static std::function<void(int)> f;
  return f;
}

QString FontLabel(const QString& name, int size) { return name + QStringLiteral("%1").arg(size, 4); }

QString UseMip2Caption() {
  const Globals& g = globals();
  if (g.Mip2) return QStringLiteral("Использование 2-й МП");
  if (g.UsePV) return QStringLiteral("Использование % выхода ГП");
  return QStringLiteral("Веса единицы товара");
}

}  // namespace lmw::shell
