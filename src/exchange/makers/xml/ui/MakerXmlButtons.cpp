// The buttons of the XML sets beside the frame's own, and what they run.
#include <QHBoxLayout>
#include <QPlainTextEdit>
#include <QPushButton>

#include "base/messages/MessageBox.h"
#include "common/logs/MenuLog.h"
#include "exchange/makers/engine/ui/FormMakerReport.h"
#include "exchange/makers/xml/FtpOutbox.h"
#include "exchange/makers/xml/XmlSets.h"

namespace lmw::maker {

// Gives the form at most one extra button, chosen by row_.set; a set with no case here gets none.
// ButSet keeps pointing at the button made, and box, as its Qt parent, deletes it.
void TFormMakerReport::addSetButtons(QHBoxLayout* buttons, QWidget* box) {
  auto add = [&](const QString& text, const char* name, void (TFormMakerReport::*fn)()) {
    ButSet = new QPushButton(text, box);
    ButSet->setObjectName(QString::fromLatin1(name));
    buttons->addWidget(ButSet);
    // fn is captured by value because add has returned long before a click. Passing this as the
    // context object drops the connection when the form is destroyed.
    connect(ButSet, &QPushButton::clicked, this, [this, fn] { (this->*fn)(); });
  };
  switch (row_.set) {
    case MakerSet::Livmor:
      add(QStringLiteral("Запрос справочника"), "ButGetCatalog", &TFormMakerReport::ButGetCatalogClick);
      break;
    case MakerSet::Qlx:
      add(QStringLiteral("Отправить на FTP"), "ButSendFtp", &TFormMakerReport::SendRepToFTP);
      break;
    case MakerSet::Vestali:
      add(QStringLiteral("Отправить"), "ButSendRep", &TFormMakerReport::SendResultReport);
      break;
    default:
      break;
  }
}

void TFormMakerReport::ButGetCatalogClick() {
  const MakerSettings s = settings();
  MakerRun run;
  run.row = &row_;
  run.component = objectName();
  try {
    // A standard exception is passed to failed(), and the memo is then cleared and LoadPrintFile
    // called just as after a successful write.
    WriteMakerPrintFile(run.PrintPath(), LivmorCatalogue(s));
  } catch (const std::exception& e) {
    failed(QString::fromUtf8(e.what()));
  }
  MemoPrint->clear();
  LoadPrintFile();
}

void TFormMakerReport::SendRepToFTP() {
  const MakerSettings s = settings();
  const FtpOutboxResult r = SendFtpOutbox(s.value("Dir"), QStringLiteral("*.zip"), s.value("Server"), s.value("User"),
                                          s.value("Password"), false, s.isUnreadable("Password"));
  // An automatic run shows no message box: a failure goes to the log under the window title, a
  // success leaves no line here.
  if (FlagAutoRep) {
    if (r.failed) LogInfoLine(windowTitle() + QStringLiteral(": ") + FtpOutboxText(r));
    return;
  }
  ShowMessage({QStringLiteral("Сообщение."), FtpOutboxText(r), MsgIcon::Information});
}

void TFormMakerReport::SendResultReport() {
  try {
    // A false result sets exitCode_ to 1; a standard exception goes to failed() instead.
    if (!SendVestaliResult(settings(), FlagAutoRep)) exitCode_ = 1;
  } catch (const std::exception& e) {
    failed(QString::fromUtf8(e.what()));
  }
}

}  // namespace lmw::maker
