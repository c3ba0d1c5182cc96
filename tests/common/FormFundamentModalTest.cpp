// A window on the common base run modally: one its caller holds on the stack
// lives until the caller's scope ends, however it was closed, and one made
// with new frees itself when its run ends.
#include <gtest/gtest.h>

#include <QApplication>
#include <QCoreApplication>
#include <QEvent>
#include <QLineEdit>
#include <QPointer>
#include <QTimer>

#include "common/ui/FormFundament.h"

using namespace lmw;

namespace {

class EntryForm : public TFormFundament {
 public:
  EntryForm() {
    Ed = new QLineEdit(this);
    FormCreate();
  }
  QLineEdit* Ed;
};

enum class Close { Accept, Reject, CloseBox };

// Types into the modal window once its loop runs, then closes it that way.
void closeWhenShown(Close how) {
  QTimer::singleShot(0, [how] {
    auto* w = dynamic_cast<EntryForm*>(QApplication::activeModalWidget());
    ASSERT_NE(w, nullptr);
    w->Ed->setText(QStringLiteral("123"));
    if (how == Close::Accept) w->accept();
    if (how == Close::Reject) w->reject();
    if (how == Close::CloseBox) w->close();
  });
}

}  // namespace

TEST(FormFundamentModal, AWindowOnTheCallersStackOutlivesItsModalRun) {
  for (Close how : {Close::Accept, Close::Reject, Close::CloseBox}) {
    SCOPED_TRACE(int(how));
    QString typed;
    int rc = -1;
    {
      EntryForm w;
      EXPECT_TRUE(w.testAttribute(Qt::WA_DeleteOnClose));
      closeWhenShown(how);
      rc = w.ShowModal();
      typed = w.Ed->text();  // still there
      QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
    EXPECT_EQ(rc, how == Close::Accept ? QDialog::Accepted : QDialog::Rejected);
    EXPECT_EQ(typed, QStringLiteral("123"));
  }
}

TEST(FormFundamentModal, AWindowMadeWithNewFreesItselfWhenItsRunEnds) {
  QPointer<EntryForm> w = new EntryForm;
  closeWhenShown(Close::Accept);
  EXPECT_EQ(w->exec(), QDialog::Accepted);
  QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  EXPECT_TRUE(w.isNull());
}

// A window that is kept for the run (it clears the attribute) is not freed.
TEST(FormFundamentModal, AKeptWindowStaysAfterItsModalRun) {
  auto* w = new EntryForm;
  w->setAttribute(Qt::WA_DeleteOnClose, false);
  QPointer<EntryForm> alive(w);
  closeWhenShown(Close::Reject);
  w->exec();
  QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  EXPECT_FALSE(alive.isNull());
  delete w;
}
