/*
 * Asks for a sales invoice number and runs the return window that needs it. The window hands its
 * core a callback, and when the core calls it, a modal TFormDNumRN opens and returns the parsed
 * answer with a flag for acceptance. Both windows are also registered by name.
 */
#include "docs/cash/ui/FormNaklRet.h"

#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include "base/Globals.h"
#include "base/SmallProcs.h"
#include "common/ui/grids/StGGrid.h"
#include "shell/WindowRegistry.h"

namespace lmw {

TFormDNumRN::TFormDNumRN(QWidget* parent) : TFormFundament(parent) {
  setObjectName(QStringLiteral("FormDNumRN"));
  setWindowTitle(QStringLiteral("Вопрос"));
  auto* l = new QVBoxLayout(this);
  Lab1 = new QLabel(globals().ConfigCode == QStringLiteral("Kamvel")
                        ? QStringLiteral("Номера расходных накладных через точку с запятой")
                        : QStringLiteral("Номер расходной накладной"),
                    this);
  EdNum = new QLineEdit(this);
  EdNum->setFixedWidth(458);
  ButSave = new QPushButton(QStringLiteral("Записать"), this);
  ButSave->setDefault(true);
  l->addWidget(Lab1);
  l->addWidget(EdNum);
  l->addWidget(ButSave);
  connect(ButSave, &QPushButton::clicked, this, [this] { accept(); });
  // The finished signal comes for acceptance and rejection alike, and before exec() returns, so
  // Answer is already set when Ask() reads it.
  connect(this, &QDialog::finished, this, [this] { FormCloseQuery(); });
  // The return window creates this dialog on the stack, and Ask() reads Answer after closing;
  // deletion on close would break both.
  setAttribute(Qt::WA_DeleteOnClose, false);
  FormCreate();
}

void TFormDNumRN::FormCloseQuery() {
  // The text goes through a local variable and back to the field, so the field shows it as
  // DNumAnswerOf left it.
  QString text = EdNum->text();
  Answer = DNumAnswerOf(text);
  EdNum->setText(text);
}

TDNumAnswer TFormDNumRN::Ask() {
  const bool ok = exec() == QDialog::Accepted;
  // Answer is filled even after a rejection, so callers have to look at the flag before they use
  // the number.
  return {Answer, ok};
}

namespace {
std::unique_ptr<TNakl> formNaklRetMakeRet(const QString& name, TStGCollect* baza, TStGCollect* body) {
  return std::make_unique<TNaklNalRet>(name, baza, body);
}
}  // namespace

TFormNaklNalRet::TFormNaklNalRet(QWidget* parent) : TFormNaklNal(parent, QStringLiteral("FormNaklNalRet"), formNaklRetMakeRet) {
  setWindowTitle(ModeCaption(QStringLiteral("Накладная на возврат товаров от покупателя")));
  if (CBoxOst) CBoxOst->setVisible(false);
  TNaklNalRet* ret = &Ret();
  StGBaza->AsStringXE = [ret](TStGCollect*, int c, int r) { return ret->StGBazaAsStringRet(c, r); };
  // The core asks through this callback and needs no knowledge of widgets. It captures the window,
  // which must still exist whenever the core calls it.
  Ret().askNumber = [this] {
    TFormDNumRN d(this);
    return d.Ask();
  };
}

void registerReturnWindows(shell::WindowRegistry& r) {
  r.add(QStringLiteral("TFormNaklNalRet"), 12, [](QObject* owner, const QVariantList&) -> QObject* {
    auto* w = new TFormNaklNalRet(qobject_cast<QWidget*>(owner));
    // A window opened through the registry frees itself on closing.
    w->setAttribute(Qt::WA_DeleteOnClose, true);
    return w;
  });
  r.add(QStringLiteral("TFormDNumRN"), 12,
        [](QObject* owner, const QVariantList&) -> QObject* { return new TFormDNumRN(qobject_cast<QWidget*>(owner)); });
}

}  // namespace lmw
