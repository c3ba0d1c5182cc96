#include <gtest/gtest.h>

#include <QApplication>
#include <QMessageBox>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <set>

#include "base/messages/MessageCatalog.h"
#include "base/ui/QtMessagePresenter.h"

using namespace lmw;

namespace {

struct CodeCase {
  int32_t code;
  const char16_t* text;
  const char16_t* caption;
  MsgIcon icon;
};

}  // namespace

TEST(MessageCatalog, ShowMessCodeShowsTheEntry) {
  const CodeCase cases[] = {
      {58, u"Документов удовлетворяющих условиям поиска НЕТ.", u"Сообщение !", MsgIcon::Information},
      {218, u"Отсутствует информация о формате базы данных !", u"Ошибка !", MsgIcon::Error},
      {251, u"Ошибка !", u"Ошибка !", MsgIcon::Error},
      {14, u"Приходная накладная не записана.", u"Сообщение !", MsgIcon::Error},
      {300, u"В данной версии программы операция не поддерживается !", u"Сообщение !", MsgIcon::Information},
      {210, u"В выбранной папке нет даннах для импорта.", u"Сообщение !", MsgIcon::Error},
      {23, u"Операция не возможна. Подумайте над своими действиями !!!", u"Ошибка !", MsgIcon::Error},
      // Codes without an entry: an empty box without an icon.
      {12, u"", u"Сообщение !", MsgIcon::None},
      {209, u"", u"Сообщение !", MsgIcon::None},
      {301, u"", u"Сообщение !", MsgIcon::None},
      {9, u"", u"Сообщение !", MsgIcon::None},
      {-1, u"", u"Сообщение !", MsgIcon::None},
  };
  for (const CodeCase& c : cases) {
    ScopedRecordingPresenter p;
    EXPECT_EQ(ShowMessCode(c.code), 1) << c.code;
    ASSERT_EQ(p.rec.journal.size(), 1);
    const MsgRequest& r = p.rec.journal[0];
    EXPECT_EQ(r.text, QString::fromUtf16(c.text)) << c.code;
    EXPECT_EQ(r.caption, QString::fromUtf16(c.caption)) << c.code;
    EXPECT_EQ(r.icon, c.icon) << c.code;
    EXPECT_EQ(r.buttons, MsgButtons::Ok) << c.code;
  }
}

TEST(MessageCatalog, TwoLineTexts) {
  ScopedRecordingPresenter p;
  ShowMessCode(217);
  ShowMessCode(234);
  ASSERT_EQ(p.rec.journal.size(), 2);
  const QStringList lines = p.rec.journal[0].text.split(QStringLiteral("\r\n"));
  ASSERT_EQ(lines.size(), 2);
  EXPECT_EQ(lines[0], QStringLiteral("Выбранный клиент занесен в \"черный список\"!"));
  EXPECT_EQ(lines[1], QStringLiteral("Отпуск товара и выплаты ЗАПРЕЩЕНЫ !"));
  EXPECT_EQ(p.rec.journal[0].icon, MsgIcon::Error);
  EXPECT_EQ(p.rec.journal[1].text, QStringLiteral("Печать запрещена !\r\nДокумент должен быть записан и проведен."));
}

TEST(MessageCatalog, CatalogueShape) {
  const auto cat = MessageCatalog();
  EXPECT_EQ(cat.size(), 87u);
  std::set<int32_t> codes;
  for (size_t i = 0; i < cat.size(); ++i) {
    const MessageEntry& e = cat[i];
    EXPECT_GE(e.code, 10);
    EXPECT_LE(e.code, 300);
    if (i > 0) {
      EXPECT_LT(cat[i - 1].code, e.code) << "order at " << e.code;
    }
    codes.insert(e.code);
    const QString cap = QString::fromUtf16(e.caption);
    EXPECT_TRUE(cap == QStringLiteral("Сообщение !") || cap == QStringLiteral("Ошибка !")) << e.code;
    EXPECT_TRUE(e.icon == MsgIcon::Information || e.icon == MsgIcon::Error) << e.code;
    EXPECT_FALSE(QString::fromUtf16(e.text).isEmpty()) << e.code;
    EXPECT_EQ(FindMessage(e.code), &e);
  }
  EXPECT_EQ(codes.size(), 87u);
  // 54/64 and 55/65 share their texts.
  EXPECT_EQ(QString::fromUtf16(FindMessage(54)->text), QString::fromUtf16(FindMessage(64)->text));
  EXPECT_EQ(QString::fromUtf16(FindMessage(55)->text), QString::fromUtf16(FindMessage(65)->text));
  EXPECT_EQ(FindMessage(12), nullptr);
  EXPECT_EQ(FindMessage(301), nullptr);
}

TEST(MessageCatalog, QuestionsAndBoxes) {
  ScopedRecordingPresenter p;
  // With no answer queued the recorder presses the default button, as Enter does.
  EXPECT_TRUE(MesQuestion(QStringLiteral("Записать ?")));
  EXPECT_FALSE(MesQuestionWarn(QStringLiteral("Удалить ?")));
  p.rec.queueAnswer(MsgResult::No);
  EXPECT_FALSE(MesQuestion(QStringLiteral("Записать ?")));
  p.rec.queueAnswer(MsgResult::Yes);
  EXPECT_TRUE(MesQuestionWarn(QStringLiteral("Удалить ?")));
  MesInfo(QStringLiteral("Готово"));
  MesError(QStringLiteral("Сбой"));
  ASSERT_EQ(p.rec.journal.size(), 6);
  const MsgRequest& q = p.rec.journal[0];
  EXPECT_EQ(q.caption, QStringLiteral("Вопрос"));
  EXPECT_EQ(q.icon, MsgIcon::Question);
  EXPECT_EQ(q.buttons, MsgButtons::YesNo);
  EXPECT_EQ(q.defaultButton, MsgResult::Yes);
  const MsgRequest& w = p.rec.journal[1];
  EXPECT_EQ(w.caption, QStringLiteral("Вопрос"));
  EXPECT_EQ(w.icon, MsgIcon::Warning);
  EXPECT_EQ(w.defaultButton, MsgResult::No);
  EXPECT_EQ(p.rec.journal[4].caption, QStringLiteral("Сообщение"));
  EXPECT_EQ(p.rec.journal[4].icon, MsgIcon::Information);
  EXPECT_EQ(p.rec.journal[4].buttons, MsgButtons::Ok);
  EXPECT_EQ(p.rec.journal[5].caption, QStringLiteral("Сообщение"));
  EXPECT_EQ(p.rec.journal[5].icon, MsgIcon::Error);
}

namespace {

// Presses a key in the modal box as soon as it is up, and reports what the
// box showed.
struct KeyPresser {
  Qt::Key key;
  QString seenCaption;
  QString seenDefault;
  void arm() {
    QTimer::singleShot(0, [this] {
      auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
      if (!box) return arm();
      seenCaption = box->windowTitle();
      if (box->defaultButton()) seenDefault = box->defaultButton()->text();
      QTest::keyClick(box, key);
    });
  }
};

}  // namespace

TEST(MessageCatalog, RealBoxEnterPressesTheDefault) {
  QtMessagePresenter qt;
  MessagePresenter* prev = &messagePresenter();
  setMessagePresenter(&qt);
  KeyPresser enter{Qt::Key_Return, {}, {}};
  enter.arm();
  const bool warn = MesQuestionWarn(QStringLiteral("Удалить документ ?"));
  enter.arm();
  const bool plain = MesQuestion(QStringLiteral("Записать документ ?"));
  setMessagePresenter(prev);
  EXPECT_FALSE(warn);
  EXPECT_TRUE(plain);
  EXPECT_EQ(enter.seenCaption, QStringLiteral("Вопрос"));
}
