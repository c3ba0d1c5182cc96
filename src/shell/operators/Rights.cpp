#include "shell/operators/Rights.h"

#include <QFileInfo>
#include <cstdlib>

#include "base/Globals.h"
#include "db/dm/Options.h"
#include "model/journals/OperList.h"
#include "shell/ShellStorageSides.h"
#include "store/FileTable.h"
#include "store/lock/FlatStoreLock.h"
#include "store/records/RecordFields.h"
#include "store/TypedFile.h"

namespace lmw::shell {

namespace {

template <size_t N>
struct FlagRec : StoreRecord<static_cast<int>(N)> {};

template <size_t N>
std::array<uint8_t, N> allSet() {
  std::array<uint8_t, N> a;
  a.fill(1);
  return a;
}

// The file holds at least one record per entry of the operator list.
template <size_t N>
void testFile(const QString& path) {
  const qint64 want = operList().Count();
  if (!QFileInfo::exists(path)) {
    FlatStoreLocker lock(FlatLockWrite);
    TypedFile<FlagRec<N>> f(path);
    f.rewrite();
    f.close();
  }
  qint64 have = 0;
  {
    FlatStoreLocker lock(FlatLockRead);
    TypedFile<FlagRec<N>> f(path);
    f.open();
    have = f.count();
    f.close();
  }
  if (have >= want) return;
  FlatStoreLocker lock(FlatLockWrite);
  TypedFile<FlagRec<N>> f(path);
  f.open();
  FlagRec<N> def;
  std::fill(def.data(), def.data() + N, uint8_t(1));
  for (qint64 n = f.count(); n < want; ++n) f.write(n, def);
  f.file().sync();
  f.close();
}

int32_t sourceCode(int32_t Kod, int32_t Gr) {
  const int32_t kod = std::abs(Kod), gr = std::abs(Gr);
  return gr > 0 && gr != kod ? gr : kod;
}

template <size_t N>
std::array<uint8_t, N> readFile(const QString& path, int32_t Kod, int32_t Gr) {
  testFile<N>(path);
  std::array<uint8_t, N> out = allSet<N>();
  FlatStoreLocker lock(FlatLockRead);
  TypedFile<FlagRec<N>> f(path);
  f.open();
  const qint64 count = f.count(), src = sourceCode(Kod, Gr);
  if (std::abs(Kod) < count && src < count) {
    const FlagRec<N> r = f.read(src);
    std::copy(r.data(), r.data() + N, out.begin());
  }
  f.close();
  return out;
}

template <size_t N>
void writeFile(const QString& path, int32_t Kod, const std::array<uint8_t, N>& flags) {
  testFile<N>(path);
  FlatStoreLocker lock(FlatLockWrite);
  TypedFile<FlagRec<N>> f(path);
  f.open();
  if (std::abs(Kod) < f.count()) {
    FlagRec<N> r;
    std::copy(flags.begin(), flags.end(), r.data());
    f.write(std::abs(Kod), r);
    f.file().sync();
  }
  f.close();
}

std::function<QString(int)>& deliveryNames() {
  static std::function<QString(int)> f;
  return f;
}

using C = RightCond;
constexpr RightCode kCodes[] = {
      {u"Администрирование", 0, C::Always},
      {u"Права администратора", 17, C::Always},
      {u"Изменение имен и паролей", 97, C::Always},
      {u"Документы", 0, C::Always},
      {u"Приходные накладные, полный доступ", 1, C::Always},
      {u"Приходные накладные, только просмотр", 41, C::Always},
      {u"Расходные накладные, полный доступ", 2, C::Always},
      {u"Расходные накладные, только просмотр", 42, C::Always},
      {u"Расходные накладные тип 1,2,4", 29, C::OptNkl},
      {u"Расходные накладные тип 3", 30, C::OptNkl},
      {u"Расходные накладные тип 1-5", 29, C::UseFastOpt},
      {u"Внутренние накладные, полный доступ", 3, C::Always},
      {u"Внутренние накладные, только просмотр", 43, C::Always},
      {u"Акты переоценки по поставщику, полный доступ", 4, C::Always},
      {u"Акты переоценки по поставщику, только просмотр", 44, C::Always},
      {u"Приемо-сдаточные акты, полный доступ", 5, C::UseWork},
      {u"Приемо-сдаточные акты, только просмотр", 45, C::UseWork},
      {u"Расходные накладные по калькуляции", 60, C::UseNklFood},
      {u"Расходные накладные по калькуляции, только просмотр", 61, C::UseNklFood},
      {u"Журнал операций с деньгами, полный доступ", 6, C::Always},
      {u"Журнал операций с деньгами, только просмотр", 46, C::Always},
      {u"Журнал операций с деньгами, полная видимость", 76, C::Always},
      {u"Журналы первичных документов", 12, C::Always},
      {u"Доступ к документам и отчетам из режима \"магазин\"", 87, C::Always},
      {u"\"Листание\" и поиск документов", 109, C::Always},
      {u"Редактирование", 0, C::Always},
      {u"Список товаров", 8, C::Always},
      {u"Характеристики товаров", 9, C::Always},
      {u"Редактирование сертификатов", 14, C::Always},
      {u"Начальный долг клиентов", 10, C::Always},
      {u"Скидки для покупателей", 50, C::Always},
      {u"Валютный курс", 11, C::UseVal},
      {u"Управление", 0, C::Always},
      {u"Управление", 91, C::Always},
      {u"Журнал расчетов с клиентами", 54, C::Always},
      {u"Журналы обработки накладных", 77, C::Always},
      {u"Журнал плановых операций с деньгами, полный доступ", 7, C::Always},
      {u"Журнал плановых операций с деньгами, только просмотр", 47, C::Always},
      {u"Журнал планирования продаж", 85, C::Always},
      {u"Маршруты торговых представителей, полный доступ", 127, C::Always},
      {u"Отчеты и аналитика", 0, C::Always},
      {u"Остатки товаров на учетных счетах", 13, C::Always},
      {u"Информация о товарах", 15, C::Always},
      {u"Отчеты по перемещению товаров", 16, C::Always},
      {u"Отчеты по расчетам с клиентами", 18, C::Always},
      {u"Основные отчеты по расчетам с клиентами", 118, C::Always},
      {u"Отчеты по учетным счетам", 19, C::Always},
      {u"Отчеты по первичным документам", 108, C::Always},
      {u"Отчеты по заказам", 20, C::UseZakaz},
      {u"Специальные отчеты (1)", 21, C::Always},
      {u"Специальные отчеты (2)", 56, C::Always},
      {u"Специальные отчеты (4)", 65, C::Always},
      {u"Специальные отчеты (5)", 78, C::Always},
      {u"Специальные отчеты (6)", 79, C::Always},
      {u"Специальные отчеты (7)", 80, C::Always},
      {u"Специальные отчеты (8)", 84, C::Always},
      {u"Специальные отчеты (9)", 89, C::Always},
      {u"Отчет по доставке (1)", 125, C::Tarin},
      {u"Отчет по доставке (2)", 126, C::Tarin},
      {u"Аналитические отчеты", 0, C::Always},
      {u"Аналитика (все отчеты)", 22, C::Always},
      {u"Аналитика (часть 1)", 102, C::Always},
      {u"Аналитика (часть 2)", 103, C::Always},
      {u"Аналитика (часть 3)", 104, C::Always},
      {u"Аналитика (часть 4)", 105, C::Always},
      {u"Аналитика (часть 5)", 106, C::Always},
      {u"Аналитика / Разное", 107, C::Always},
      {u"Настройка и сервис", 0, C::Always},
      {u"Сервис", 92, C::Always},
      {u"Настройка списков", 23, C::Always},
      {u"\"Белый/черный список\" клиентов", 101, C::Always},
      {u"Настройка конфигурации", 24, C::Always},
      {u"Настройка бланков и типовых операций с деньгами", 25, C::Always},
      {u"Резервное копирование базы данных", 58, C::Always},
      {u"Оптимизация базы данных", 26, C::Always},
      {u"Экспорт и импорт первичных документов", 51, C::UseWeb},
      {u"Восстановление текущих остатков", 57, C::Always},
      {u"Удаление данных", 27, C::Always},
      {u"Общие права", 0, C::Always},
      {u"Отмена операций (накладные)", 28, C::Always},
      {u"Отмена операций (деньги)", 59, C::Always},
      {u"Изменение документов за прошлый месяц", 71, C::Always},
      {u"Изменение операций с деньгами за прошлый месяц", 72, C::Always},
      {u"Изменение документов за прошлый день", 73, C::Always},
      {u"Изменение документов после печати", 117, C::Always},
      {u"Изменение операций с деньгами за прошлый день", 74, C::Always},
      {u"Перезапись документов", 62, C::Always},
      {u"Доступ к закупочным ценам в отчетах", 31, C::Always},
      {u"Доступ к закупочным ценам в первичных документах", 32, C::Always},
      {u"Изменение цен в расходных накладных", 40, C::Always},
      {u"Продажа товаров ниже закупочной цены", 63, C::Always},
      {u"Продажа товаров ниже учетной цены", 66, C::Always},
      {u"Продажа товаров наценкой меньше минимальной", 88, C::Always},
      {u"Продажа товаров со скидкой больше максимальной", 93, C::Always},
      {u"Ввод отрицательного количества товаров", 64, C::Always},
      {u"Редактирование и сохранение на дискету отчетов", 52, C::Always},
      {u"Редактирование и сохранение на дискету прайс-листов", 55, C::Always},
      {u"Редактирование и сохранение на дискету документов", 82, C::Always},
      {u"Использование меню \"Избранное\"", 53, C::Always},
      {u"Экспорт с закупочными ценами", 81, C::Always},
      {u"Изменение прайс-листов", 112, C::Always},
      {u"Продажа заблокированным клиентам", 110, C::SqlMode},
      {u"Печать документов (стандарт)", 111, C::Always},
      {u"Повторная печать документов (стандарт)", 121, C::Always},
      {u"Контроль отрицательного количества", 122, C::Always},
      {u"Отключить контроль отрицательного количества в приходных накладных", 123, C::Always},
      {u"Бонусы для продавцов", 115, C::Always},
      {u"Изменение условий доставки", 124, C::Always},
      {u"Разрешение и запрет возвратов", 116, C::SqlMode},
      {u"Редактирование дисконтных карт", 120, C::Brosk},
      {u"Привязка продаж к дисконтным картам", 128, C::Brosk},
      {u"Общие права (работа с клиентами)", 0, C::Always},
      {u"Добавление новых клиентов", 70, C::Always},
      {u"Изменение группы для клиентов", 86, C::Always},
      {u"Изменение срока оплаты у клиентов", 83, C::Always},
      {u"Доступ к реквизитам и свойствам", 90, C::Always},
      {u"Списание бонусов", 114, C::Always},
      {u"Доступ к учетным счетам и клиентам", 0, C::Always},
      {u"Группа доступа 1", 201, C::Always},
      {u"Группа доступа 2", 202, C::Always},
      {u"Группа доступа 3", 203, C::Always},
      {u"Группа доступа 4", 204, C::Always},
      {u"Группа доступа 5", 205, C::Always},
      {u"Группа доступа 6 (отчеты)", 206, C::Always},
      {u"Группа доступа 7 (отчеты)", 207, C::Always},

};

}  // namespace

void TestUserRGTFile() { testFile<201>(fileTable().fuserrgt.path); }
void TestUserRTimeFile() { testFile<169>(fileTable().fuserrtm.path); }

RgtFlags ReadUserRGT(int32_t Kod, int32_t Gr) { return shellStorage().ReadUserRGT(Kod, Gr); }
void WriteUserRGT(int32_t Kod, const RgtFlags& flags) { shellStorage().WriteUserRGT(Kod, flags); }
RTimeFlags ReadUserRTime(int32_t Kod, int32_t Gr) { return shellStorage().ReadUserRTime(Kod, Gr); }
void WriteUserRTime(int32_t Kod, const RTimeFlags& flags) { shellStorage().WriteUserRTime(Kod, flags); }

RgtFlags FileShellStorage::ReadUserRGT(int32_t Kod, int32_t Gr) {
  return readFile<201>(fileTable().fuserrgt.path, Kod, Gr);
}

RgtFlags SqlShellStorage::ReadUserRGT(int32_t Kod, int32_t Gr) {
  RgtFlags out = allSet<201>();
  const QString text = DataModOptions().SelectOperRGT(sourceCode(Kod, Gr));
  // A shorter text (the column's default included) leaves every group allowed.
  if (text.size() >= 201)
    for (int k = 0; k < 201; ++k) out[size_t(k)] = text[k] == QLatin1Char('1') ? 1 : 0;
  return out;
}

void FileShellStorage::WriteUserRGT(int32_t Kod, const RgtFlags& flags) {
  writeFile<201>(fileTable().fuserrgt.path, Kod, flags);
}

void SqlShellStorage::WriteUserRGT(int32_t Kod, const RgtFlags& flags) {
  QString text(201, QLatin1Char('0'));
  for (int k = 0; k < 201; ++k)
    if (flags[size_t(k)]) text[k] = QLatin1Char('1');
  DataModOptions().UpdateOperRGT(std::abs(Kod), text);
}

// The database keeps no working hours: every hour is allowed.
RTimeFlags SqlShellStorage::ReadUserRTime(int32_t, int32_t) { return allSet<169>(); }
void SqlShellStorage::WriteUserRTime(int32_t, const RTimeFlags&) {}

RTimeFlags FileShellStorage::ReadUserRTime(int32_t Kod, int32_t Gr) {
  return readFile<169>(fileTable().fuserrtm.path, Kod, Gr);
}

void FileShellStorage::WriteUserRTime(int32_t Kod, const RTimeFlags& flags) {
  writeFile<169>(fileTable().fuserrtm.path, Kod, flags);
}

std::span<const RightCode> RightCodes() { return kCodes; }

bool RightListed(RightCond c) {
  const Globals& g = globals();
  switch (c) {
    case C::Always: return true;
    case C::OptNkl: return g.OptNkl;
    case C::UseFastOpt: return g.FlagUseFastOpt;
    case C::UseWork: return g.UseWork;
    case C::UseNklFood: return g.UseNklFood;
    case C::UseVal: return g.FlagUseVal;
    case C::UseZakaz: return g.UseZakaz;
    case C::UseWeb: return g.UseWeb || g.UseWeb1C;
    case C::SqlMode: return g.FlagSQL;
    case C::Tarin: return g.ConfigCode == QLatin1String("Tarin");
    case C::Brosk: return g.ConfigCode == QLatin1String("Brosk");
  }
  return false;
}

QString RightItemText(const RightCode& r) {
  QString caption = QString::fromUtf16(r.caption);
  if (r.code == 0) return caption;
  if (r.code == 125 || r.code == 126) {
    const QString name = deliveryNames() ? deliveryNames()(r.code - 124) : QString();
    caption += QStringLiteral(" (") + name + QLatin1Char(')');
  }
  return caption.leftJustified(80, QLatin1Char(' ')) + QLatin1Char('=') +
         QStringLiteral("%1").arg(r.code, 3, 10, QLatin1Char('0'));
}

void setDeliveryReportNames(std::function<QString(int n)> f) { deliveryNames() = std::move(f); }

}  // namespace lmw::shell
