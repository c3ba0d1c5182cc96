/*
 * Drives the settlement report windows as a user would: opens one from the menu, picks a client or
 * a group where needed, runs the report, takes the printed text and leaves with "Выход".
 * OpenSettleReport and RunSettleReport hold the common steps, and OpenClientCard adds the client
 * picker for the two functions that use the card window. The text is copied out before the window
 * is left, and a window that does not open gives an empty text.
 */
#include "acceptance/WalkSettle.h"

#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QCheckBox>
#include <QFileInfo>
#include <QProcess>
#include <QLabel>
#include <QPlainTextEdit>
#include <QTableWidget>

#include "acceptance/Walk.h"
#include "acceptance/WalkSteps.h"
#include "base/messages/FileDialog.h"
#include "shell/ui/main/MainF.h"

namespace lmw::test {

namespace {

bool settleIsDirectory(QWidget* w) { return w->objectName() == QLatin1String("FormKlient") && w->isVisible(); }

// The message string is a temporary that lives to the end of the full expression, so the pointer
// from c_str() stays valid for the whole call.
QWidget* OpenSettleReport(shell::TMainF& m, const char* item, const QString& cls) {
  return OpenFromMenu(m, item, cls, ("the report window " + cls.toStdString()).c_str());
}

// Takes two pictures, for example "settlement-card-conditions" before the run and
// "settlement-card" after it. A missing view is recorded as a failure and gives an empty text.
QString RunSettleReport(Walk& walk, QWidget* w, const QString& shot) {
  Shot(w, shot + QStringLiteral("-conditions"));
  RunReport(walk, w);
  Shot(w, shot);
  auto* memo = Child<QPlainTextEdit>(w, QStringLiteral("MemoPrint"));
  EXPECT_TRUE(memo && memo->isVisible()) << "the printed view is not shown";
  return memo ? memo->toPlainText() : QString();
}

// The settlement card's window with the client chosen through its picker.
QWidget* OpenClientCard(Walk& walk, shell::TMainF& m, const QString& group, const QString& client) {
  QWidget* w = OpenSettleReport(m, "MenuMoveKl", QStringLiteral("TFormMoveKl"));
  if (!w) return nullptr;
  // The handler holds group and client by reference, so the click that opens the picker has to
  // come before this function returns.
  walk.onModal({QStringLiteral("the client picker"), settleIsDirectory,
                [&](QWidget* dir) { PickClient(dir, group, client); }});
  Click(w, QStringLiteral("BKl"));
  EXPECT_EQ(Child<QLabel>(w, QStringLiteral("LabKl"))->text().trimmed(), client);
  return w;
}

}  // namespace

// The grid's rows are appended to `rows`, which is not cleared first.
QString SettlementCard(Walk& walk, shell::TMainF& m, const QString& group, const QString& client, QStringList& rows) {
  QWidget* w = OpenClientCard(walk, m, group, client);
  if (!w) return {};
  const QString text = RunSettleReport(walk, w, QStringLiteral("settlement-card"));
  if (auto* g = Child<QTableWidget>(w, QStringLiteral("StGrid")))
    for (int r = 1; r < g->rowCount(); ++r) {
      // A missing cell becomes an empty field, so the five fields keep their places. Column 2 is
      // left out, and the loop starts at row 1.
      QStringList cells;
      for (int c : {0, 1, 3, 4, 5}) cells << (g->item(r, c) ? g->item(r, c)->text().trimmed() : QString());
      rows << cells.join(QLatin1Char('|'));
    }
  Click(w, QStringLiteral("Выход"));
  return text;
}

QString ReconciliationAct(Walk& walk, shell::TMainF& m, const QString& group, const QString& client, const QString& pdf,
                          QString& pdfText) {
  QWidget* w = OpenClientCard(walk, m, group, client);
  if (!w) return {};
  auto* act = Child<QCheckBox>(w, QStringLiteral("CBoxA"));
  if (act) act->setChecked(true);
  const QString text = RunSettleReport(walk, w, QStringLiteral("reconciliation-act"));
  // The answer is registered before the print click, because the question comes up during that
  // click.
  walk.boxes().answer(QStringLiteral("Принтер не установлен. Сохранить документ в файл PDF ?"), MsgResult::Yes, 1);
  {
    // The recorder and its queued file live only to the end of this block, so the print click has
    // to be inside it.
    ScopedFileDialogRecorder files;
    files.rec.queueFile(pdf);
    Click(w, QStringLiteral("ButtonPrint"));
    EXPECT_EQ(files.rec.journal.size(), 1) << "the file to save the act in was not asked for";
  }
  // The window keeps its conditions: the next card is a card again.
  if (act) act->setChecked(false);
  Click(w, QStringLiteral("Выход"));
  if (QFileInfo::exists(pdf)) {
    QProcess p;
    // The last "-" sends the text to standard output, where it is read below, and "-layout" keeps
    // the columns of the page. The wait ends after 30 seconds at the latest.
    p.start(QStringLiteral("pdftotext"), {QStringLiteral("-layout"), pdf, QStringLiteral("-")});
    p.waitForFinished(30000);
    pdfText = QString::fromUtf8(p.readAllStandardOutput());
  } else {
    ADD_FAILURE() << "the act was not printed to " << pdf.toStdString();
  }
  return text;
}

QString ClientDebts(Walk& walk, shell::TMainF& m, const QString& group, const std::function<void(QWidget*)>& look) {
  QWidget* w = OpenSettleReport(m, "MenuDolgKl", QStringLiteral("TFormDolgKl"));
  if (!w) return {};
  walk.onModal({QStringLiteral("the group picker"), settleIsDirectory, [&](QWidget* dir) {
                  if (QAbstractButton* up = Child<QAbstractButton>(dir, QStringLiteral("ButtonExp2"));
                      up && up->isVisible() && up->isEnabled())
                    up->click();
                  auto* list = Child<QTableWidget>(dir, QStringLiteral("StGVideo"));
                  int row = -1;
                  // The first row with a cell containing the name is taken. Containing is enough
                  // because a group's row may carry marks: "<< Shops >>" is found by "Shops".
                  for (int r = 0; list && r < list->rowCount() && row < 0; ++r)
                    for (int c = 0; c < list->columnCount(); ++c)
                      if (list->item(r, c) && list->item(r, c)->text().contains(group)) row = r;
                  ASSERT_GE(row, 0) << "no group " << group.toStdString();
                  list->setCurrentCell(row, 1);
                  Click(dir, QStringLiteral("ButtonSelect"));
                }});
  Click(w, QStringLiteral("BKl"));
  EXPECT_EQ(Child<QLabel>(w, QStringLiteral("LabKl"))->text().trimmed(), group);
  const QString text = RunSettleReport(walk, w, QStringLiteral("client-debts"));
  if (look) look(w);
  Click(w, QStringLiteral("Выход"));
  return text;
}

// Picks no client and changes no condition, so the run uses what the window holds when it opens.
// The sales book step uses it too.
QString SettlementSheet(Walk& walk, shell::TMainF& m, const char* item, const QString& cls, const QString& shot) {
  QWidget* w = OpenSettleReport(m, item, cls);
  if (!w) return {};
  const QString text = RunSettleReport(walk, w, shot);
  Click(w, QStringLiteral("Выход"));
  return text;
}

}  // namespace lmw::test
