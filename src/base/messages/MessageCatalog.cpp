#include "base/messages/MessageCatalog.h"

#include <algorithm>

namespace lmw {

namespace {

constexpr const char16_t* kCapMsg = u"Сообщение !";
constexpr const char16_t* kCapErr = u"Ошибка !";

// clang-format off
constexpr MessageEntry kCatalog[] = {
    {10, u"Приход на склад отменен.", kCapMsg, MsgIcon::Information},
    {11, u"Сделан приход на склад.", kCapMsg, MsgIcon::Information},
    {14, u"Приходная накладная не записана.", kCapMsg, MsgIcon::Error},
    {15, u"В приходной накладной ошибки.", kCapMsg, MsgIcon::Error},
    {20, u"Расход со склада отменен.", kCapMsg, MsgIcon::Information},
    {21, u"Сделан расход со склада.", kCapMsg, MsgIcon::Information},
    {23, u"Операция не возможна. Подумайте над своими действиями !!!", kCapErr, MsgIcon::Error},
    {24, u"Расходная накладная не записана.", kCapMsg, MsgIcon::Error},
    {25, u"В расходной накладной ошибки.", kCapMsg, MsgIcon::Error},
    {26, u"Резервирование необходимо отменить перед тем как сделать расход.", kCapMsg, MsgIcon::Error},
    {27, u"Заказ необходимо отменить перед тем как сделать расход.", kCapMsg, MsgIcon::Error},
    {28, u"Оплата накладной записана в кассу.", kCapMsg, MsgIcon::Information},
    {29, u"Оплата накладной удалена из кассы.", kCapMsg, MsgIcon::Information},
    {30, u"Перемещение товара отменено.", kCapMsg, MsgIcon::Information},
    {31, u"Сделано перемещение товара.", kCapMsg, MsgIcon::Information},
    {34, u"Внутренняя накладная не записана.", kCapMsg, MsgIcon::Error},
    {35, u"Во внутренней накладной ошибки.", kCapMsg, MsgIcon::Error},
    {40, u"Отменена переоценка товаров.", kCapMsg, MsgIcon::Information},
    {41, u"Сделана переоценка товаров.", kCapMsg, MsgIcon::Information},
    {44, u"Акт переоценки не записан.", kCapMsg, MsgIcon::Error},
    {45, u"В акте переоценки ошибки.", kCapMsg, MsgIcon::Error},
    {50, u"Резервирование товаров отменено.", kCapMsg, MsgIcon::Information},
    {51, u"Товары зарезервированы.", kCapMsg, MsgIcon::Information},
    {54, u"Документ не записан.", kCapMsg, MsgIcon::Error},
    {55, u"В документе ошибки.", kCapMsg, MsgIcon::Error},
    {56, u"Проданный товар нельзя зарезервировать.", kCapMsg, MsgIcon::Error},
    {57, u"Заказанный товар нельзя зарезервировать.", kCapMsg, MsgIcon::Error},
    {58, u"Документов удовлетворяющих условиям поиска НЕТ.", kCapMsg, MsgIcon::Information},
    {60, u"Заказ отменен.", kCapMsg, MsgIcon::Information},
    {61, u"Заказ принят.", kCapMsg, MsgIcon::Information},
    {64, u"Документ не записан.", kCapMsg, MsgIcon::Error},
    {65, u"В документе ошибки.", kCapMsg, MsgIcon::Error},
    {66, u"Проданный товар нельзя заказать.", kCapMsg, MsgIcon::Error},
    {67, u"Зарезервированный товар нельзя заказать.", kCapMsg, MsgIcon::Error},
    {68, u"Недостаточно сырья для изготовления продукции.", kCapMsg, MsgIcon::Error},
    {75, u"Максимальный период 200 дней.", kCapMsg, MsgIcon::Error},
    {80, u"Приемо-сдача товара отменена.", kCapMsg, MsgIcon::Information},
    {81, u"Сделана приемо-сдача товара.", kCapMsg, MsgIcon::Information},
    {84, u"Приемо-сдаточный акт не записан.", kCapMsg, MsgIcon::Error},
    {85, u"В приемо-сдаточном акте ошибки.", kCapMsg, MsgIcon::Error},
    {90, u"Операция успешно завершена.", kCapMsg, MsgIcon::Information},
    {91, u"Статус документа успешно изменен.", kCapMsg, MsgIcon::Information},
    {92, u"Информация отправлена на КПК.", kCapMsg, MsgIcon::Information},
    {93, u"Информация с КПК получена.", kCapMsg, MsgIcon::Information},
    {94, u"Информация для получения отсутствует.", kCapMsg, MsgIcon::Information},
    {95, u"Информация подготовлена к отправке на сервер.", kCapMsg, MsgIcon::Information},
    {100, u"Документ отправлен на печать.", kCapMsg, MsgIcon::Information},
    {201, u"У Вас отсутствуют права доступа.", kCapMsg, MsgIcon::Error},
    {202, u"Редактирование неотмененных документов запрещено.", kCapMsg, MsgIcon::Error},
    {203, u"Пароль задан неверно.", kCapMsg, MsgIcon::Error},
    {204, u"Тип накладной не совпадает. Печать запрещена.", kCapMsg, MsgIcon::Error},
    {205, u"Товары из секции номер 5 должны выписываться отдельной накладной.", kCapMsg, MsgIcon::Error},
    {206, u"Товары из секции номер 5 должны выписываться товарным чеком.", kCapMsg, MsgIcon::Error},
    {207, u"Код клиента изменен на 1001.", kCapMsg, MsgIcon::Error},
    {208, u"Расходная накладная с указанным номером отсутствует.", kCapMsg, MsgIcon::Error},
    {210, u"В выбранной папке нет даннах для импорта.", kCapMsg, MsgIcon::Error},
    {211, u"Остаток денег в кассе меньше нуля.", kCapMsg, MsgIcon::Information},
    {212, u"Подготовка экспорта завершена.", kCapMsg, MsgIcon::Information},
    {214, u"Экспорт документа завершен.", kCapMsg, MsgIcon::Information},
    {215, u"Экспорт документа в 1С завершен.", kCapMsg, MsgIcon::Information},
    {216, u"Подготовка экспорта в 1С завершена.", kCapMsg, MsgIcon::Information},
    {217, u"Выбранный клиент занесен в \"черный список\"!\r\nОтпуск товара и выплаты ЗАПРЕЩЕНЫ !", kCapMsg, MsgIcon::Error},
    {218, u"Отсутствует информация о формате базы данных !", kCapErr, MsgIcon::Error},
    {219, u"Формат базы данных не совпадает !", kCapErr, MsgIcon::Error},
    {220, u"Системный сбой при записи документа ! Необходима контрольная проверка текущих остатков !", kCapErr, MsgIcon::Error},
    {221, u"Системная ошибка при записи документа !", kCapErr, MsgIcon::Error},
    {222, u"Ошибка контроля количества !", kCapErr, MsgIcon::Error},
    {223, u"Количество строк больше максимально возможного !", kCapErr, MsgIcon::Error},
    {230, u"Печать не записанной накладной !", kCapErr, MsgIcon::Error},
    {231, u"Прайс-лист с указанным именем уже существует !", kCapErr, MsgIcon::Error},
    {232, u"Свободные номера для записи документа отсутствуют !", kCapErr, MsgIcon::Error},
    {233, u"Удаление не возможно !", kCapErr, MsgIcon::Error},
    {234, u"Печать запрещена !\r\nДокумент должен быть записан и проведен.", kCapErr, MsgIcon::Error},
    {235, u"Операция ЗАПРЕЩЕНА !", kCapErr, MsgIcon::Error},
    {236, u"Большой документ. Просмотр печатного вида не возможен.", kCapErr, MsgIcon::Error},
    {237, u"Системный сбой при печати документа ! Необходимо повторить печать !", kCapErr, MsgIcon::Error},
    {238, u"Операция с товарной группой запрещена !", kCapErr, MsgIcon::Error},
    {239, u"Неправильный штрих-код. !", kCapErr, MsgIcon::Error},
    {240, u"Выбрано дробное количество !", kCapErr, MsgIcon::Error},
    {241, u"Выбрано неполное количество упаковок !", kCapErr, MsgIcon::Error},
    {242, u"Экспорт заказов завершен.", kCapMsg, MsgIcon::Information},
    {243, u"Импорт заказов завершен.", kCapMsg, MsgIcon::Information},
    {244, u"Экспорт итогов продаж завершен.", kCapMsg, MsgIcon::Information},
    {249, u"Ошибка при очистке КПК !", kCapErr, MsgIcon::Error},
    {250, u"Не возможно создать папку !", kCapErr, MsgIcon::Error},
    {251, u"Ошибка !", kCapErr, MsgIcon::Error},
    {300, u"В данной версии программы операция не поддерживается !", kCapMsg, MsgIcon::Information},
};
// clang-format on

int32_t dialogResult(MsgResult r) {
  switch (r) {
    case MsgResult::Ok: return 1;
    case MsgResult::Cancel: return 2;
    case MsgResult::Yes: return 6;
    case MsgResult::No: return 7;
  }
  return 1;
}

bool ask(const QString& text, MsgIcon icon, MsgResult defaultButton) {
  return ShowMessage({QStringLiteral("Вопрос"), text, icon, MsgButtons::YesNo, defaultButton}) == MsgResult::Yes;
}

}  // namespace

std::span<const MessageEntry> MessageCatalog() { return kCatalog; }

const MessageEntry* FindMessage(int32_t code) {
  const auto* end = std::end(kCatalog);
  const auto* it =
      std::lower_bound(std::begin(kCatalog), end, code, [](const MessageEntry& e, int32_t c) { return e.code < c; });
  return it != end && it->code == code ? it : nullptr;
}

bool MesQuestion(const QString& text) { return ask(text, MsgIcon::Question, MsgResult::Yes); }

bool MesQuestionWarn(const QString& text) { return ask(text, MsgIcon::Warning, MsgResult::No); }

void MesInfo(const QString& text) { ShowMessage({QStringLiteral("Сообщение"), text, MsgIcon::Information}); }

void MesError(const QString& text) { ShowMessage({QStringLiteral("Сообщение"), text, MsgIcon::Error}); }

int32_t ShowMessCode(int32_t code) {
  MsgRequest r{QString::fromUtf16(kCapMsg), QString(), MsgIcon::None};
  if (const MessageEntry* e = FindMessage(code)) {
    r.caption = QString::fromUtf16(e->caption);
    r.text = QString::fromUtf16(e->text);
    r.icon = e->icon;
  }
  return dialogResult(ShowMessage(r));
}

}  // namespace lmw
