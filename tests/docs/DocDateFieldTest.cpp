// The date field of the document editors: a date that does not exist is
// refused with a message naming the field, the field shows the document's
// date again and the document keeps it; a real date goes into the document.
// Each editor is opened from its menu item and a new document typed in.
#include <QApplication>
#include <QLineEdit>
#include <QTabWidget>
#include <QTest>

#include "EditorWindows.h"
#include "common/ui/fields/DateField.h"
#include "docs/invoices/ui/FormNakl.h"
#include "docs/receipts/ui/FormPrh.h"
#include "docs/repr/ui/FormRePr.h"
#include "docs/transfers/ui/FormVNkl.h"

namespace lmw::test {

TEST(DateField, OnlyCalendarDatesAreRead) {
  struct Case {
    const char* text;
    int y, m, d;  // 0: no date
  };
  const Case cases[] = {
      {"28.02.26", 2026, 2, 28}, {"29.02.24", 2024, 2, 29}, {"29.02.00", 2000, 2, 29}, {"31.12.90", 2090, 12, 31},
      {"01.01.91", 1991, 1, 1},  {" 5. 3.24", 2024, 3, 5},   {"15.03.2024", 2024, 3, 15}, {"31.02.26", 0, 0, 0},
      {"29.02.25", 0, 0, 0},     {"00.01.24", 0, 0, 0},     {"12.13.24", 0, 0, 0},      {"..", 0, 0, 0},
      {"", 0, 0, 0},             {"1a.02.24", 0, 0, 0},     {"15.03.2", 0, 0, 0},
  };
  for (const Case& c : cases) {
    const std::optional<QDate> d = ReadFieldDate(QString::fromUtf8(c.text));
    if (c.y == 0) {
      EXPECT_FALSE(d.has_value()) << c.text;
    } else {
      ASSERT_TRUE(d.has_value()) << c.text;
      EXPECT_EQ(*d, QDate(c.y, c.m, c.d)) << c.text;
    }
  }
  EXPECT_EQ(DateFieldErrorText(QStringLiteral("Дата"), QStringLiteral("31.02.26")),
            QStringLiteral("В поле «Дата» неверная дата «31.02.26»: такой даты нет. Введите дату в виде ДД.ММ.ГГ."));
  EXPECT_EQ(DateFieldErrorText(QStringLiteral("Дата оплаты"), QStringLiteral("..")),
            QStringLiteral("В поле «Дата оплаты» не указана дата. Введите дату в виде ДД.ММ.ГГ."));
}

class DocDateField : public EditorWindows {
 protected:
  // Types the text over the field as an operator does, and goes on to the
  // next field.
  static void type(QLineEdit* e, const QString& digits, bool leave = true) {
    e->setFocus();
    e->selectAll();
    e->setCursorPosition(0);
    QTest::keyClicks(e, digits);
    if (leave) QTest::keyClick(e, Qt::Key_Tab);
  }
};

TEST_F(DocDateField, ADateThatDoesNotExistIsRefusedInEveryEditor) {
  struct Editor {
    const char* item;
    const char* caption;
    std::function<QString(QWidget*)> stored;  // the document's date as "dd.mm.yy"
  };
  auto dmy = [](int d, int m, int y) {
    return QStringLiteral("%1.%2.%3").arg(d, 2, 10, QLatin1Char('0')).arg(m, 2, 10, QLatin1Char('0')).arg(y, 2, 10, QLatin1Char('0'));
  };
  const Editor editors[] = {
      {"MenuNaklad", "Расходные накладные",
       [&](QWidget* w) {
         const auto& z = static_cast<TFormNakl*>(w)->Nakl().zn;
         return dmy(z.d(), z.m(), z.g());
       }},
      {"MenuPrh", "Приходные накладные",
       [&](QWidget* w) {
         const auto& z = static_cast<TFormPrh*>(w)->Prh().zp;
         return dmy(z.d(), z.m(), z.g());
       }},
      {"MenuVNklad", "Внутренние накладные и акты переоценки",
       [&](QWidget* w) {
         const auto& z = static_cast<TFormVNkl*>(w)->VNkl().zv;
         return dmy(z.d(), z.m(), z.g());
       }},
      {"MenuRePr", "Акты переоценки по поставщику",
       [&](QWidget* w) {
         const auto& z = static_cast<TFormRePr*>(w)->RePr().za;
         return dmy(z.d(), z.m(), z.g());
       }},
  };
  for (const Editor& e : editors) {
    SCOPED_TRACE(e.item);
    TFormDocStandart* w = openNew(e.item, e.caption);
    ASSERT_NE(w, nullptr);
    ASSERT_TRUE(w->MaskEditData->isEnabled());
    const QString today = w->MaskEditData->text();
    ASSERT_EQ(e.stored(w), today);

    boxes.rec.clear();
    type(w->MaskEditData, QStringLiteral("310226"));
    ASSERT_EQ(boxes.rec.journal.size(), 1);
    EXPECT_EQ(boxes.rec.journal[0].caption, QStringLiteral("Внимание !"));
    EXPECT_EQ(boxes.rec.journal[0].text, DateFieldErrorText(QStringLiteral("Дата"), QStringLiteral("31.02.26")));
    EXPECT_EQ(w->MaskEditData->text(), today);
    EXPECT_EQ(e.stored(w), today);
    // Going to another page with a date that does not exist keeps the
    // document's date too.
    boxes.rec.clear();
    type(w->MaskEditData, QStringLiteral("300226"), false);
    w->PCDoc->setCurrentWidget(w->BazaSheet);
    EXPECT_FALSE(boxes.rec.journal.isEmpty());
    EXPECT_EQ(e.stored(w), today);
    w->PCDoc->setCurrentWidget(w->ZagSheet);

    boxes.rec.clear();
    type(w->MaskEditData, QStringLiteral("280226"));
    EXPECT_TRUE(boxes.rec.journal.isEmpty());
    EXPECT_EQ(e.stored(w), QStringLiteral("28.02.26"));
    EXPECT_EQ(w->MaskEditData->text(), QStringLiteral("28.02.26"));
    // The accepted date is what a later refused one gives way to.
    type(w->MaskEditData, QStringLiteral("290226"));
    EXPECT_EQ(w->MaskEditData->text(), QStringLiteral("28.02.26"));
    EXPECT_EQ(e.stored(w), QStringLiteral("28.02.26"));
    boxes.rec.queueAnswer(MsgResult::Yes);  // leave without saving
    w->close();
  }
}

}  // namespace lmw::test
