/*
 * Walks an invoice through the export of its transfer document twice: once while required details
 * are missing, which must end in one error box and no file, and once after they are filled in,
 * which must write the file. In between, the firm's card, the buyer's card and the signer are
 * entered through the program's own windows while the invoice window stays open. The order
 * matters, because the refusal can only be seen before the details exist. The folder passed in
 * must hold no XML files at the start, since the result is found by listing it.
 */
#include "acceptance/WalkEdoc.h"

#include <gtest/gtest.h>

#include <QAction>
#include <QDir>
#include <QMenu>
#include <QPushButton>

#include <QLineEdit>
#include <QTableWidget>
#include <utility>
#include <vector>

#include "acceptance/Walk.h"
#include "base/messages/FileDialog.h"
#include "docs/cash/ui/FormNaklNal.h"
#include "model/clients/KlientLookup.h"
#include "shell/ui/main/MainF.h"
#include "store/records/RecordsClient.h"

namespace lmw::test {

namespace {

// The own organisations and the buyers open in a window of the same object name, so this test fits
// both; which step gets which window depends on the order they are queued and triggered.
bool isCards(QWidget* w) { return w->objectName() == QLatin1String("FormKlient") && w->isVisible(); }

// Gives the first row with a cell of that text, or -1, also for a null grid. The << and >> marks
// are stripped from a copy of the text, so "<<Shops>>" is found as "Shops" and the grid stays
// unchanged.
int rowOf(QTableWidget* grid, const QString& text) {
  for (int r = 0; grid && r < grid->rowCount(); ++r)
    for (int c = 0; c < grid->columnCount(); ++c)
      if (grid->item(r, c) && grid->item(r, c)->text().remove(QStringLiteral("<<")).remove(QStringLiteral(">>")).trimmed() ==
                                  text)
        return r;
  return -1;
}

// The card in editing gets the fields' texts and is saved.
void typeCard(QWidget* dir, const std::vector<std::pair<const char*, QString>>& fields) {
  for (const auto& [name, text] : fields) {
    auto* e = Child<QLineEdit>(dir, QString::fromLatin1(name));
    ASSERT_NE(e, nullptr) << name;
    // A failed check leaves only this function: the card is not saved, and the calling handler
    // goes on to press the exit button.
    ASSERT_TRUE(e->isEnabled()) << "the card is not in editing: " << name;
    e->setText(text);
  }
  Click(dir, QStringLiteral("ButtonSave"));
}

// What no transfer document goes without, filled in as a person does after
// the export said what is missing: the firm as its first own organisation
// (with INN and KPP), the buyer's INN on its card, the signer in the
// operator's settings of the invoice window.
void completeTheDetails(Walk& walk, shell::TMainF& m, QWidget* invoiceWindow, int32_t buyerCode) {
  // Both questions belong to adding the organisation; each rule serves once, so later boxes with
  // such a text are not answered by it.
  walk.boxes().answer(QStringLiteral("Добавить новую СВОЮ организацию в список ?"), MsgResult::Yes, 1);
  walk.boxes().answer(QStringLiteral("по добавлению новой СВОЕЙ организации"), MsgResult::Yes, 1);
  walk.onModal({QStringLiteral("the own organisations"), isCards, [](QWidget* dir) {
                  Click(dir, QStringLiteral("ButtonAdd"));
                  typeCard(dir, {{"EditName", QStringLiteral("Ромашка")},
                                 {"EditFullName", QStringLiteral("ООО \"Ромашка\"")},
                                 {"EditInn", QStringLiteral("3664000001")},
                                 {"EditKpp", QStringLiteral("366401001")},
                                 {"EditAdres", QStringLiteral("Воронеж, ул. Мира, 1")}});
                  Shot(dir, QStringLiteral("organisation"));
                  Click(dir, QStringLiteral("ButtonExit"));
                }});
  Trigger(m, "MenuOrg");
  // The directory is searched by name, but the invoice knows only the buyer's code: the code gives
  // the buyer, and the buyer's group code gives the group.
  Pk buyer = Pk::empty(), group = Pk::empty();
  AttrKS(buyerCode, buyer);
  AttrKS(buyer.GrKod(), group);
  // The handler refers to the local buyer and group, so it has to run within the trigger below,
  // while they exist.
  walk.onModal({QStringLiteral("the buyer's card"), isCards, [&](QWidget* dir) {
                  auto* grid = dir->findChild<QTableWidget*>(QStringLiteral("StGVideo"));
                  const int g = rowOf(grid, group.name().trimmed());
                  ASSERT_GE(g, 0) << "no group " << group.name().toStdString();
                  // The directory is entered by its groups: the group's row is made current and
                  // opened first, and only then is the client looked for in the same grid, whose
                  // rows have changed.
                  grid->setCurrentCell(g, 1);
                  Click(dir, QStringLiteral("ButtonExp"));
                  const int row = rowOf(grid, buyer.name().trimmed());
                  ASSERT_GE(row, 0) << "no client " << buyer.name().toStdString();
                  grid->setCurrentCell(row, 1);
                  Click(dir, QStringLiteral("ButtonEdit"));
                  typeCard(dir, {{"EditInn", QStringLiteral("7701000002")}});
                  Click(dir, QStringLiteral("ButtonExit"));
                }});
  Trigger(m, "MenuKl");
  QAction* options = invoiceWindow->findChild<QAction*>(QStringLiteral("MenuOptions"));
  ASSERT_NE(options, nullptr) << "no item of the operator's settings";
  options->trigger();
  QWidget* opt = nullptr;
  // The settings are not handled as a modal step: the trigger returns and the window is waited for
  // here.
  Walk::until([&] { return (opt = TopWindow(QStringLiteral("TFormSBISOptionsTobacco"))) != nullptr; }, 500);
  ASSERT_NE(opt, nullptr) << "the operator's settings did not open";
  Type(opt, QStringLiteral("Должность"), QStringLiteral("Директор"));
  Type(opt, QStringLiteral("Фамилия"), QStringLiteral("Петров"));
  Type(opt, QStringLiteral("Имя"), QStringLiteral("Пётр"));
  Click(opt, QStringLiteral("ButSave"));
  Shot(opt, QStringLiteral("edoc-settings"));
  opt->close();
}

}  // namespace

QString TransferDocument(Walk& walk, shell::TMainF& m, int invoice, const QString& folder) {
  Trigger(m, "MenuNaklad");
  QWidget* w = nullptr;
  Walk::until([&] { return (w = TopWindow(QStringLiteral("Расходные накладные"))) != nullptr; }, 500);
  // The cast gives null both when no window came and when the sales invoices opened in another
  // form.
  auto* nal = dynamic_cast<TFormNaklNal*>(w);
  if (!nal) {
    ADD_FAILURE() << "the sales invoices did not open in the cash-sale form";
    return {};
  }
  // At most 20 steps back, so a number that is not there ends in the failure below: from invoice 5
  // to invoice 3 takes two clicks.
  for (int i = 0; i < 20 && nal->Nal().zn.n() != invoice; ++i) Click(w, QStringLiteral("BitBtnPrev"));
  EXPECT_EQ(nal->Nal().zn.n(), invoice) << "the invoice was not reached";
  auto* xml = w->findChild<QMenu*>(QStringLiteral("MenuExportXMLGroup"));
  QAction* upd = w->findChild<QAction*>(QStringLiteral("MunuExpXMLUPD"));
  EXPECT_TRUE(xml && upd && xml->actions().contains(upd)) << "no item of the transfer document";
  if (!upd) return {};
  QDir().mkpath(folder);
  // A first day's folder has no card of the firm, no INN on the buyer's card
  // and no signer: the export says so and writes nothing.
  int before = walk.boxes().shown.size();
  {
    // The recorder lives only in this block, so it is gone before the second one is set up; its
    // empty journal shows that the refusal came before any folder was asked for.
    ScopedFileDialogRecorder none;
    upd->trigger();
    EXPECT_TRUE(none.rec.journal.isEmpty()) << "the folder was asked for a document that cannot be written";
  }
  const QStringList refused = walk.boxes().errorsSince(before);
  // One box must name all three gaps together; three separate boxes would fail here.
  EXPECT_EQ(refused.size(), 1);
  EXPECT_TRUE(!refused.isEmpty() && refused[0].contains(QStringLiteral("в карточке организации")) &&
              refused[0].contains(QStringLiteral("Не заполнен ИНН покупателя")) &&
              refused[0].contains(QStringLiteral("подписанта")))
      << refused.join(QLatin1Char('|')).toStdString();
  EXPECT_TRUE(QDir(folder).entryList({QStringLiteral("*.xml")}, QDir::Files).isEmpty());
  completeTheDetails(walk, m, w, nal->Nal().zn.kod());
  // The mark is moved past the expected refusal, so that it does not count as an error of the
  // second attempt.
  before = walk.boxes().shown.size();
  ScopedFileDialogRecorder files;
  // The folder is queued before the trigger, as the dialog is answered while the export runs.
  files.rec.queueFile(folder);
  upd->trigger();
  EXPECT_EQ(files.rec.journal.size(), 1) << "the folder was not asked for";
  EXPECT_EQ(walk.boxes().errorsSince(before), QStringList{});
  const QStringList written = QDir(folder).entryList({QStringLiteral("*.xml")}, QDir::Files);
  Shot(w, QStringLiteral("invoice-edoc"));
  w->close();
  // A path is returned only for exactly one file; with none or several the caller gets an empty
  // text.
  return written.size() == 1 ? QDir(folder).filePath(written[0]) : QString();
}

}  // namespace lmw::test
